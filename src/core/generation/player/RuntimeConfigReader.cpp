#include "generation/player/RuntimeConfigReader.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "env/StringUtil.h"
#include "generation/player/SceneFileText.h"
#include "res/Strings.h"
#include "xml/XmlDoc.h"

namespace pelio {

namespace {

// One step of a path from the top of the document: the occurrence-th element of that name
// among its siblings (0 = the first).
struct Step {
  const char* name;
  int occurrence;
};

// Moves the cursor onto the element at the end of path; false when it is not there.
bool GoTo(CXmlDoc& doc, const std::vector<Step>& path) {
  doc.ResetCursor();
  for (size_t s = 0; s < path.size(); ++s) {
    if (s > 0 && !doc.EnterElement()) return false;
    for (int k = 0; k <= path[s].occurrence; ++k)
      if (!doc.FindElement(path[s].name)) return false;
  }
  return true;
}

RuntimeImage ReadImage(const CXmlDoc& doc) {
  RuntimeImage img;
  img.id = doc.GetAttribute("id");
  img.visible = doc.GetAttributeBool("visible", false);
  img.left = doc.GetAttributeInt("left", 0);
  img.top = doc.GetAttributeInt("top", 0);
  img.width = doc.GetAttributeInt("width", 0);
  img.height = doc.GetAttributeInt("height", 0);
  img.zIndex = doc.GetAttributeInt("zIndex", 0);
  img.tile = doc.GetAttributeBool("tile", false);
  img.source = doc.GetAttribute("SourcePath");
  return img;
}

// An image with its element record; records of a parsed document are numbered in file
// order, which is what puts JPG and GIF elements back in their places.
using Found = std::vector<std::pair<std::int32_t, RuntimeImage>>;

// The elements of that name in the container the cursor has just entered.
void Collect(CXmlDoc& doc, const char* kind, Found& out) {
  while (doc.FindElement(kind)) out.emplace_back(doc.GetCursor().currentIndex, ReadImage(doc));
}

// The cursor can only look for one element name at a time, so each kind is collected on
// its own walk and the two are merged by file order.
void Merge(Found& found, std::vector<RuntimeImage>& out) {
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& f : found) out.push_back(std::move(f.second));
}

// Every walk goes once over the elements: a hostile file with many images or actions
// costs time in proportion to its size, never its square.
void ReadActions(CXmlDoc& doc, std::vector<Found>& actions) {
  for (const char* kind : {"JPG", "GIF"}) {
    GoTo(doc, {{"theme", 0}, {"Scene", 0}});
    doc.EnterElement();
    for (size_t a = 0; doc.FindElement("Action"); ++a) {
      if (a == actions.size()) actions.emplace_back();
      doc.EnterElement();
      if (doc.FindElement("ActionData")) {
        doc.EnterElement();
        Collect(doc, kind, actions[a]);
        doc.LeaveElement();
      }
      doc.LeaveElement();
    }
  }
}

// "#RRGGBB" as 0xRRGGBB; anything else leaves def.
std::uint32_t ParseColor(const std::string& text, std::uint32_t def) {
  if (text.size() != 7 || text[0] != '#') return def;
  std::uint32_t v = 0;
  for (size_t k = 1; k < text.size(); ++k) {
    const char c = text[k];
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return def;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  return v;
}

}  // namespace

std::optional<RuntimeConfig> CRuntimeConfigReader::Parse(std::string text, const std::string& name,
                                                         std::string& error) {
  error.clear();
  CXmlDoc doc;
  if (!doc.SetDocText(std::move(text)) || !GoTo(doc, {{"theme", 0}, {"Scene", 0}})) {
    error = FillIn(str::PlayConfigInvalid, name);
    return std::nullopt;
  }
  RuntimeConfig cfg;
  cfg.backColor = ParseColor(doc.GetAttribute("BackGroupColor"), cfg.backColor);
  // Without a Normal element the scene simply has no background images.
  Found normal;
  for (const char* kind : {"JPG", "GIF"}) {
    if (GoTo(doc, {{"theme", 0}, {"Scene", 0}, {"Normal", 0}}) && doc.EnterElement())
      Collect(doc, kind, normal);
  }
  Merge(normal, cfg.images);
  std::vector<Found> actions;
  ReadActions(doc, actions);
  cfg.actionCount = static_cast<int>(actions.size());  // texts stop well before 2 GiB
  for (Found& a : actions) Merge(a, cfg.images);
  return cfg;
}

std::optional<RuntimeConfig> CRuntimeConfigReader::ReadFile(const std::string& path, std::string& error) {
  auto text = ReadSceneFileText(path, error);
  if (!text) return std::nullopt;
  return Parse(std::move(*text), path, error);
}

}  // namespace pelio
