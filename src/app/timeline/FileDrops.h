#pragma once
// Files dropped from the desktop on a timeline pane go to the document's file drop, as on
// the canvas.
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <string>
#include <vector>

#include "document/PelioSceneDoc.h"

namespace pelio::timeline {

inline std::vector<std::string> DroppedFiles(const QMimeData* data) {
  std::vector<std::string> files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.push_back(QDir::toNativeSeparators(url.toLocalFile()).toStdString());
  return files;
}

// Accepts a drag of files while a project is open.
inline void AcceptFiles(const CPelioSceneDoc* doc, QDropEvent* e) {
  if (doc && doc->IsOpen() && !DroppedFiles(e->mimeData()).empty())
    e->acceptProposedAction();
  else
    e->ignore();
}

inline void DropFiles(CPelioSceneDoc* doc, QDropEvent* e) {
  if (!doc || !doc->IsOpen()) return;
  const std::vector<std::string> files = DroppedFiles(e->mimeData());
  if (files.empty()) return;
  e->acceptProposedAction();
  doc->DropFilesOnScene(files);
}

}  // namespace pelio::timeline
