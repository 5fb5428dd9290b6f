/*
 * Packs an element into drag data as text and finds it again at the drop. MakeMimeData writes the
 * owner and the element's raw index; ElementOf accepts them only if the owner matches the document
 * asked. CanDrop and DropOnCurrentContainer both build on that lookup.
 */
#include "shell/ElementDrag.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QStringList>

#include "document/PelioSceneDoc.h"
#include "model/ElementsLibrary.h"
#include "shell/DocCommands.h"

namespace pelio {

namespace {

// The library's address tells two projects of one run apart.
QString Owner(const CPelioSceneDoc& doc) {
  // Process 4321 with its library at 0x5f0 gives "4321:5f0". It has no blank, so the one before
  // the index splits the data into exactly two parts.
  return QStringLiteral("%1:%2")
      .arg(QCoreApplication::applicationPid())
      .arg(reinterpret_cast<quintptr>(doc.GetElementsLibrary()), 0, 16);
}

}  // namespace

QString CElementDrag::MimeType() {
  return QStringLiteral("application/x-pelio-element");
}

std::unique_ptr<QMimeData> CElementDrag::MakeMimeData(const CPelioSceneDoc& doc, const CElement& element) {
  auto data = std::make_unique<QMimeData>();
  const CElementsLibrary* library = doc.GetElementsLibrary();
  const int index = library ? library->RawIndexOf(&element) : -1;
  data->setData(MimeType(), (Owner(doc) + QLatin1Char(' ') + QString::number(index)).toLatin1());
  return data;
}

CElement* CElementDrag::ElementOf(const QMimeData* data, const CPelioSceneDoc& doc) {
  const CElementsLibrary* library = doc.GetElementsLibrary();
  if (!data || !doc.IsOpen() || !library || !data->hasFormat(MimeType())) return nullptr;
  const QStringList parts = QString::fromLatin1(data->data(MimeType())).split(QLatin1Char(' '));
  if (parts.size() != 2 || parts[0] != Owner(doc)) return nullptr;
  bool ok = false;
  const int index = parts[1].toInt(&ok);
  CElement* element = ok ? library->RawElementAt(index) : nullptr;
  // The element may have been deleted since the drag began, so the index alone is not enough.
  return element && !element->IsDeleted() ? element : nullptr;
}

bool CElementDrag::CanDrop(const QMimeData* data, const CPelioSceneDoc* doc) {
  return doc && ElementOf(data, *doc) && !CDocCommands::IsPreviewRunning(*doc);
}

bool CElementDrag::DropOnCurrentContainer(CPelioSceneDoc& doc, const QMimeData* data) {
  if (!CanDrop(data, &doc)) return false;
  // CanDrop has just resolved the same data, so the element is not null here. AddSelectedElement
  // works on the selection, which must be set first.
  doc.GetElementsLibrary()->Select(ElementOf(data, doc));
  doc.AddSelectedElement();
  return true;
}

}  // namespace pelio
