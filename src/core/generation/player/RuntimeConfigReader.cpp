#include "generation/player/RuntimeConfigReader.h"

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

// Number of children of that name after the current element (from the first child when
// the cursor has just entered the container).
int CountFollowing(CXmlDoc& doc, const char* name) {
  int n = 0;
  while (doc.FindElement(name)) ++n;
  return n;
}

RuntimeImage ReadImage(const CXmlDoc& doc) {
  RuntimeImage img;
  img.id = doc.GetAttribute("id");
  img.visible = doc.GetAttributeBool("visible", false);
  img.left = doc.GetAttributeInt("left", 0);
  img.top = doc.GetAttributeInt("top", 0);
  img.width = doc.GetAttributeInt("width", 0);
  img.height = doc.GetAttributeInt("height", 0);
  return img;
}

// The JPG and GIF children of the container at path, in file order. The cursor can only
// look for one element name at a time, so the two kinds are read separately and merged:
// the number of GIF elements after each JPG element tells where that JPG stands.
void ReadImages(CXmlDoc& doc, std::vector<Step> container, std::vector<RuntimeImage>& out) {
  std::vector<RuntimeImage> jpgs, gifs;
  if (!GoTo(doc, container) || !doc.EnterElement()) return;
  while (doc.FindElement("JPG")) jpgs.push_back(ReadImage(doc));
  GoTo(doc, container);
  doc.EnterElement();
  while (doc.FindElement("GIF")) gifs.push_back(ReadImage(doc));

  std::vector<int> gifsBefore(jpgs.size());
  container.push_back({"JPG", 0});
  for (size_t j = 0; j < jpgs.size(); ++j) {
    container.back().occurrence = static_cast<int>(j);
    GoTo(doc, container);
    gifsBefore[j] = static_cast<int>(gifs.size()) - CountFollowing(doc, "GIF");
  }
  size_t g = 0;
  for (size_t j = 0; j < jpgs.size(); ++j) {
    while (g < static_cast<size_t>(gifsBefore[j])) out.push_back(std::move(gifs[g++]));
    out.push_back(std::move(jpgs[j]));
  }
  while (g < gifs.size()) out.push_back(std::move(gifs[g++]));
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
  // Without a Normal element the scene simply has no background images.
  ReadImages(doc, {{"theme", 0}, {"Scene", 0}, {"Normal", 0}}, cfg.images);
  GoTo(doc, {{"theme", 0}, {"Scene", 0}});
  doc.EnterElement();
  cfg.actionCount = CountFollowing(doc, "Action");
  for (int a = 0; a < cfg.actionCount; ++a)
    ReadImages(doc, {{"theme", 0}, {"Scene", 0}, {"Action", a}, {"ActionData", 0}}, cfg.images);
  return cfg;
}

std::optional<RuntimeConfig> CRuntimeConfigReader::ReadFile(const std::string& path, std::string& error) {
  auto text = ReadSceneFileText(path, error);
  if (!text) return std::nullopt;
  return Parse(std::move(*text), path, error);
}

}  // namespace pelio
