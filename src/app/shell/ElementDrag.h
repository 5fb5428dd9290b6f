#pragma once
// A library element carried by Qt's drag and drop from the library view to the view
// under the pointer. The data names the element by its place in the library of this
// process's document; a drop in another program, or in another editor, finds nothing.
#include <QString>
#include <memory>

class QMimeData;

namespace pelio {

class CElement;
class CPelioSceneDoc;

class CElementDrag {
 public:
  static QString MimeType();
  static std::unique_ptr<QMimeData> MakeMimeData(const CPelioSceneDoc& doc, const CElement& element);
  // The live element of the open project that the data names, or none.
  static CElement* ElementOf(const QMimeData* data, const CPelioSceneDoc& doc);
  // What a view that takes elements says to an entering or moving drag.
  static bool CanDrop(const QMimeData* data, const CPelioSceneDoc* doc);
  // The drop on the design area: the element becomes the library's selection and goes
  // into the current container as one undo step. False when the data names no element.
  static bool DropOnCurrentContainer(CPelioSceneDoc& doc, const QMimeData* data);
};

}  // namespace pelio
