#pragma once
// Writes a scene project file: the whole text is built from the model on every save.
// Deleted objects are never written and every number counts live objects only.
#include <string>

#include "model/ModelFwd.h"

namespace pelio {

class CPelioSceneDoc;
class CXmlDoc;

class CProjectWriter {
 public:
  // folder: where the file goes, which decides how media paths are written.
  CProjectWriter(const CPelioSceneDoc& doc, std::string folder) : doc_(doc), folder_(std::move(folder)) {}

  // The whole project text into xml; false when the model is closed or xml refused a part.
  bool Write(CXmlDoc& xml) const;

 private:
  static bool WriteSceneInfo(CXmlDoc& xml, const CSceneInfo& info);
  bool WriteLibrary(CXmlDoc& xml, const CElementsLibrary& library) const;
  bool WriteElement(CXmlDoc& xml, const CElement& element) const;
  bool WriteContainer(CXmlDoc& xml, const CSceneContainer& container) const;
  bool WriteBackground(CXmlDoc& xml, const CBackground& background) const;
  bool WriteActionList(CXmlDoc& xml, const CActionList& list) const;
  bool WriteAction(CXmlDoc& xml, const CAction& action) const;
  bool WriteImage(CXmlDoc& xml, const CSceneImage& image) const;
  static bool WriteKeyFrame(CXmlDoc& xml, const CKeyFrame& frame);

  // The path text for element's file: the text it was read with while that still leads
  // to it from folder_, else the file name.
  std::string FileTextOf(const CElement& element) const;

  const CPelioSceneDoc& doc_;
  std::string folder_;
};

}  // namespace pelio
