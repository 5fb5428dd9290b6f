#pragma once
// Writes a scene project file: the whole text is built from the model on every save.
// Deleted objects are never written and every number counts live objects only.
#include "model/ModelFwd.h"

namespace pelio {

class CPelioSceneDoc;
class CXmlDoc;

class CProjectWriter {
 public:
  explicit CProjectWriter(const CPelioSceneDoc& doc) : doc_(doc) {}

  // The whole project text into xml; false when the model is closed or xml refused a part.
  bool Write(CXmlDoc& xml) const;

 private:
  static bool WriteSceneInfo(CXmlDoc& xml, const CSceneInfo& info);
  static bool WriteLibrary(CXmlDoc& xml, const CElementsLibrary& library);
  static bool WriteElement(CXmlDoc& xml, const CElement& element);
  static bool WriteContainer(CXmlDoc& xml, const CSceneContainer& container);
  static bool WriteBackground(CXmlDoc& xml, const CBackground& background);
  static bool WriteActionList(CXmlDoc& xml, const CActionList& list);
  static bool WriteAction(CXmlDoc& xml, const CAction& action);
  static bool WriteImage(CXmlDoc& xml, const CSceneImage& image);
  static bool WriteKeyFrame(CXmlDoc& xml, const CKeyFrame& frame);

  const CPelioSceneDoc& doc_;
};

}  // namespace pelio
