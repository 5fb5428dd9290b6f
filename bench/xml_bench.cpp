// Our XML engine against pugixml on a document shaped like a large scene project: parsing
// the whole text, and building the document element by element plus saving it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "xml/XmlDoc.h"

namespace {

// About 20 MB: a library of elements, a background with a few images, and many actions of
// images with keyframes.
constexpr int kElements = 2000;
constexpr int kBackgroundImages = 8;
constexpr int kActions = 200;
constexpr int kImagesPerAction = 10;
constexpr int kFramesPerImage = 100;

const char kDecl[] = "<?xml version=\"1.0\" encoding=\"gb2312\"?>";

// The same build order and attribute values for both engines: a small adapter per engine.
template <class Writer>
void BuildScene(Writer& w) {
  w.Root("Scene");
  w.Attr("Name", "Benchmark scene");
  w.Attr("Author", "bench");
  w.Attr("Mail", "bench@example.com");
  w.Attr("Homepage", "http://example.com/");
  w.Child("Designer");
  w.Attr("Width", 310);
  w.Attr("Height", 230);
  w.Up();
  w.Child("ElementsLibrary");
  for (int e = 0; e < kElements; ++e) {
    w.Child(("Element" + std::to_string(e)).c_str());
    w.Attr("Name", ("picture " + std::to_string(e)).c_str());
    w.Attr("FileName", ("C:\\Scenes\\Media\\picture" + std::to_string(e) + ".gif").c_str());
    w.Up();
  }
  w.Up();
  const auto images = [&w](int count, int frames) {
    for (int i = 0; i < count; ++i) {
      w.Child(("Image" + std::to_string(i)).c_str());
      w.Attr("Name", ("picture " + std::to_string(i)).c_str());
      w.Attr("FileName", ("C:\\Scenes\\Media\\picture" + std::to_string(i) + ".gif").c_str());
      w.Attr("Width", 120);
      w.Attr("Height", 90);
      w.Attr("IsHoriStretch", "false");
      w.Attr("IsVertStretch", "false");
      w.Attr("Align", 1);
      for (int f = 0; f < frames; ++f) {
        w.Child(("Frame" + std::to_string(f)).c_str());
        w.Attr("Time", f * 6);
        w.Attr("Visible", 1);
        w.Attr("Left", 10 + f);
        w.Attr("Top", 200 - f);
        w.Attr("Animate", 1);
        w.Attr("HoriStretch", 0);
        w.Attr("VertStretch", 1);
        w.Up();
      }
      w.Up();
    }
  };
  w.Child("Background");
  w.Attr("Name", "Background");
  w.Attr("Type", 3);
  w.Attr("LoopSound", 0);
  w.Attr("BKColor", 16777215);
  w.Attr("MinWidth", 310);
  w.Attr("MinHeight", 230);
  w.Attr("PreviewColor", "false");
  images(kBackgroundImages, 1);
  w.Up();
  w.Child("ActionList");
  for (int a = 0; a < kActions; ++a) {
    w.Child(("Action" + std::to_string(a)).c_str());
    w.Attr("Name", ("action " + std::to_string(a)).c_str());
    w.Attr("Type", 2);
    w.Attr("LoopSound", 0);
    w.Attr("LoopAnimation", 1);
    w.Attr("UseBKSound", 0);
    w.Attr("AnimationInterval", 100);
    images(kImagesPerAction, kFramesPerImage);
    w.Up();
  }
  w.Up();
}

// Children are added through the cursor exactly as the project writer does: add, set the
// attributes, enter for children, leave.
struct PelioWriter {
  pelio::CXmlDoc doc;
  void Root(const char* name) {
    doc.SetDocText(kDecl);
    doc.AddElement(name);
  }
  void Child(const char* name) {
    doc.EnterElement();
    doc.AddElement(name);
  }
  void Up() { doc.LeaveElement(); }
  void Attr(const char* name, const char* value) { doc.SetAttribute(name, value); }
  void Attr(const char* name, int value) { doc.SetAttributeInt(name, value); }
};

struct PugiWriter {
  pugi::xml_document doc;
  pugi::xml_node node;
  void Root(const char* name) {
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "gb2312";
    node = doc.append_child(name);
  }
  void Child(const char* name) { node = node.append_child(name); }
  void Up() { node = node.parent(); }
  void Attr(const char* name, const char* value) { node.append_attribute(name) = value; }
  void Attr(const char* name, int value) { node.append_attribute(name) = value; }
};

const std::string& SceneText() {
  static const std::string text = [] {
    PelioWriter w;
    BuildScene(w);
    return w.doc.GetDocText();
  }();
  return text;
}

std::string TempFile(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

void BM_Parse_Pelio(benchmark::State& state) {
  const std::string& text = SceneText();
  for (auto _ : state) {
    pelio::CXmlDoc doc;
    bool ok = doc.SetDocText(text);
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError("parse failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_Parse_Pugi(benchmark::State& state) {
  const std::string& text = SceneText();
  for (auto _ : state) {
    try {
      pugi::xml_document doc;
      pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
      benchmark::DoNotOptimize(r);
      if (!r) state.SkipWithError("parse failed");
    } catch (...) {
      state.SkipWithError("pugixml threw");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_BuildSave_Pelio(benchmark::State& state) {
  const std::string path = TempFile("pelio_xml_bench_ours.xml");
  for (auto _ : state) {
    PelioWriter w;
    BuildScene(w);
    if (!w.doc.SaveToFile(path)) state.SkipWithError("save failed");
  }
  std::filesystem::remove(path);
}

void BM_BuildSave_Pugi(benchmark::State& state) {
  const std::string path = TempFile("pelio_xml_bench_pugi.xml");
  for (auto _ : state) {
    try {
      PugiWriter w;
      BuildScene(w);
      // Raw output: no indentation, as ours.
      if (!w.doc.save_file(path.c_str(), "", pugi::format_raw)) state.SkipWithError("save failed");
    } catch (...) {
      state.SkipWithError("pugixml threw");
    }
  }
  std::filesystem::remove(path);
}

// One parent receiving n children one by one, each with an attribute: linear in n when
// appending at the end shifts only the ancestors.
void BM_AppendFlat_Pelio(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    pelio::CXmlDoc doc;
    doc.SetDocText(kDecl);
    doc.AddElement("Scene");
    doc.EnterElement();
    doc.AddElement("ElementsLibrary");
    for (int i = 0; i < n; ++i) {
      doc.EnterElement();
      doc.AddElement("Element");
      doc.SetAttributeInt("Index", i);
      doc.LeaveElement();
    }
    benchmark::DoNotOptimize(doc.GetDocText().size());
  }
  state.SetComplexityN(n);
}

BENCHMARK(BM_AppendFlat_Pelio)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Pelio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Pugi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSave_Pelio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSave_Pugi)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
