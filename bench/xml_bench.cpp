// Our XML engine against pugixml on a document shaped like a large scene project: parsing
// the whole text, parsing it and reading every attribute of every element (our parse alone
// indexes the elements and leaves the attributes to be read, pugixml's reads them all), and
// building the document element by element plus saving it. The ratios of the parse with the
// reading, and of the parse alone, are printed at the end (min / median / max of the runs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "CaseTimes.h"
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

// Every attribute of every element read as a reader of the file reads them: the elements
// found by their numbered names, each tag's attributes looked up at once by the names the
// scene writes, the value of each in hand (its bytes and size).
using pelio::CXmlDoc;
constexpr CXmlDoc::NameList kSceneNames({"Name", "Author", "Mail", "Homepage"});
constexpr CXmlDoc::NameList kDesignerNames({"Width", "Height"});
constexpr CXmlDoc::NameList kElementNames({"Name", "FileName"});
constexpr CXmlDoc::NameList kBackgroundNames(
    {"Name", "Type", "LoopSound", "BKColor", "MinWidth", "MinHeight", "PreviewColor"});
constexpr CXmlDoc::NameList kActionNames(
    {"Name", "Type", "LoopSound", "LoopAnimation", "UseBKSound", "AnimationInterval"});
constexpr CXmlDoc::NameList kImageNames(
    {"Name", "FileName", "Width", "Height", "IsHoriStretch", "IsVertStretch", "Align"});
constexpr CXmlDoc::NameList kFrameNames({"Time", "Visible", "Left", "Top", "Animate", "HoriStretch", "VertStretch"});

// What a walk read: how many attributes and how many bytes of their values, the same for both
// engines when each has read everything.
struct Read {
  std::size_t attributes = 0;
  std::size_t valueBytes = 0;
  Read& operator+=(const Read& other) {
    attributes += other.attributes;
    valueBytes += other.valueBytes;
    return *this;
  }
  bool operator==(const Read&) const = default;
};

template <std::size_t N>
Read ReadValues(const CXmlDoc& doc, const CXmlDoc::NameList<N>& names) {
  std::string_view raw[N];
  const std::uint32_t found = doc.FindRawValues(names, raw);
  Read read;
  for (std::size_t i = 0; i < N; ++i) {
    if ((found >> i & 1u) == 0) continue;
    ++read.attributes;
    read.valueBytes += raw[i].size();
  }
  return read;
}

Read ReadImages(CXmlDoc& doc) {
  Read sum;
  doc.EnterElement();
  for (std::uint32_t i = 0; doc.FindElementNumbered("Image", i); ++i) {
    sum += ReadValues(doc, kImageNames);
    doc.EnterElement();
    for (std::uint32_t f = 0; doc.FindElementNumbered("Frame", f); ++f) sum += ReadValues(doc, kFrameNames);
    doc.LeaveElement();
  }
  doc.LeaveElement();
  return sum;
}

Read ReadEveryAttribute(CXmlDoc& doc) {
  Read sum;
  doc.ResetCursor();
  if (!doc.FindElement("Scene")) return sum;
  sum += ReadValues(doc, kSceneNames);
  doc.EnterElement();
  if (doc.FindElement("Designer")) sum += ReadValues(doc, kDesignerNames);
  if (doc.FindElement("ElementsLibrary")) {
    doc.EnterElement();
    for (std::uint32_t e = 0; doc.FindElementNumbered("Element", e); ++e) sum += ReadValues(doc, kElementNames);
    doc.LeaveElement();
  }
  if (doc.FindElement("Background")) {
    sum += ReadValues(doc, kBackgroundNames);
    sum += ReadImages(doc);
  }
  if (doc.FindElement("ActionList")) {
    doc.EnterElement();
    for (std::uint32_t a = 0; doc.FindElementNumbered("Action", a); ++a) {
      sum += ReadValues(doc, kActionNames);
      sum += ReadImages(doc);
    }
    doc.LeaveElement();
  }
  return sum;
}

// pugixml's document walked in order, every attribute's name and value read through.
Read ReadEveryAttribute(const pugi::xml_document& doc) {
  Read sum;
  std::size_t nameBytes = 0;
  for (pugi::xml_node n = doc.first_child(); n;) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      nameBytes += std::strlen(a.name());
      sum += Read{1, std::strlen(a.value())};
    }
    if (pugi::xml_node child = n.first_child()) {
      n = child;
      continue;
    }
    while (n && !n.next_sibling()) n = n.parent();
    if (n) n = n.next_sibling();
  }
  benchmark::DoNotOptimize(nameBytes);
  return sum;
}

// Both walks read the same attributes and values, or the comparison says nothing.
bool SameReading(const std::string& text) {
  pelio::CXmlDoc ours;
  pugi::xml_document theirs;
  return ours.SetDocText(text) && theirs.load_buffer(text.data(), text.size()) &&
         ReadEveryAttribute(ours) == ReadEveryAttribute(theirs);
}

void BM_ParseRead_Pelio(benchmark::State& state) {
  const std::string& text = SceneText();
  if (!SameReading(text)) return state.SkipWithError("the walks read different attributes");
  for (auto _ : state) {
    pelio::CXmlDoc doc;
    if (!doc.SetDocText(text)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(ReadEveryAttribute(doc));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ParseRead_Pugi(benchmark::State& state) {
  const std::string& text = SceneText();
  for (auto _ : state) {
    try {
      pugi::xml_document doc;
      if (!doc.load_buffer(text.data(), text.size())) state.SkipWithError("parse failed");
      benchmark::DoNotOptimize(ReadEveryAttribute(doc));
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
BENCHMARK(BM_ParseRead_Pelio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseRead_Pugi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSave_Pelio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSave_Pugi)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::CaseTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Each run of ours against the run of pugixml's made in the same round.
  const auto ratio = [&](const char* what, const char* ours, const char* theirs) {
    bench::PrintRatio(std::string(what) + ", ours / pugixml", reporter.times[std::string(ours) + "/"],
                      reporter.times[std::string(theirs) + "/"], "");
  };
  ratio("parse and read every attribute", "BM_ParseRead_Pelio", "BM_ParseRead_Pugi");
  ratio("parse alone (ours indexes the elements, pugixml reads every attribute)", "BM_Parse_Pelio", "BM_Parse_Pugi");
  return 0;
}
