#pragma once
// Helpers that make an open project in memory with library elements of a given size, for
// tests of the model, the history and the files.
#include <memory>
#include <string>

#include "document/PelioSceneDoc.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SoundElement.h"

namespace pelio::test {

// A picture element with a name, a path and a nominal picture size, added to the library
// (its addition is recorded like an import).
inline CImageElement* AddPicture(CPelioSceneDoc& doc, const std::string& name, int width, int height,
                                 const std::string& path = {}) {
  CElementsLibrary* library = doc.GetElementsLibrary();
  auto element = std::make_unique<CImageElement>(&doc, library);
  element->AssignName(name);
  element->SetFileName(path.empty() ? "/media/" + name + ".gif" : path);
  element->SetPictureSize(width, height);
  return static_cast<CImageElement*>(library->Add(std::move(element)));
}

inline CSoundElement* AddSound(CPelioSceneDoc& doc, const std::string& name, const std::string& path = {}) {
  CElementsLibrary* library = doc.GetElementsLibrary();
  auto element = std::make_unique<CSoundElement>(&doc, library);
  element->AssignName(name);
  element->SetFileName(path.empty() ? "/media/" + name + ".wav" : path);
  return static_cast<CSoundElement*>(library->Add(std::move(element)));
}

// An open empty project whose history starts empty and whose modified flag is clear.
inline std::unique_ptr<CPelioSceneDoc> MakeOpenDoc() {
  auto doc = std::make_unique<CPelioSceneDoc>();
  doc->OpenEmptyProject();
  return doc;
}

}  // namespace pelio::test
