#pragma once
// Reads a scene project file into the document's new, empty model. The document's
// loading flag is set throughout, so nothing recorded or broadcast; fields go in through
// the model's raw loaders. A missing required element or a "No" to a question about a
// bad library entry makes the whole read fail; the caller then discards what was built.
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <string>
#include <string_view>

#include "document/MediaLocator.h"
#include "model/ModelFwd.h"

namespace pelio {

class CPelioSceneDoc;
class CXmlDoc;

class CProjectReader {
 public:
  explicit CProjectReader(CPelioSceneDoc& doc);

  // The parsed project text into the document's model (created empty, loading set);
  // tells the user what is missing or bad.
  bool Read(CXmlDoc& xml);

 private:
  void ReadSceneInfo(CXmlDoc& xml, CSceneInfo& info);
  bool ReadLibrary(CXmlDoc& xml, CElementsLibrary& library);
  void ReadElement(CXmlDoc& xml, CElement& element);
  void ReadContainer(CXmlDoc& xml, CSceneContainer& container);
  void ReadBackground(CXmlDoc& xml, CBackground& background);
  bool ReadActionList(CXmlDoc& xml, CActionList& list);
  void ReadAction(CXmlDoc& xml, CAction& action);
  // values: the image's attributes, looked up in one walk of its tag (ProjectReader.cpp).
  template <class Values>
  void ReadImage(CXmlDoc& xml, const Values& values, CSceneImage& image);
  template <class Values>
  static void ReadKeyFrame(const Values& values, CKeyFrame& frame);

  // Finds the required element name at this level, or tells the user text and fails.
  bool Require(CXmlDoc& xml, std::string_view name, std::string_view text);
  // Yes skips the bad entry; No (also the answer when nobody can be asked) fails the read.
  bool AskToGoOn(const std::string& text);
  // A name with a control character would cut paths short and break the files it is
  // written into: the first one is shown legibly and the whole read fails.
  bool AcceptName(const std::string& name);

  // The library's element for a path as a container or image names it.
  CElement* FindElement(const std::string& written) const;
  // The same for the path's bytes as the file has them, still escaped.
  CElement* FindElementRaw(std::string_view raw) const;

  CPelioSceneDoc& doc_;
  CMediaLocator locator_;
  // Elements by the path text their library entry was written with.
  struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, CElement*, PathHash, std::equal_to<>> byWrittenPath_;
  bool refused_ = false;
};

}  // namespace pelio
