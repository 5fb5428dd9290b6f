#pragma once
// The media files of a project, in import order. Deleted elements keep their place.
#include <memory>
#include <string>
#include <vector>

#include "model/Element.h"

namespace pelio {

class CPelioSceneDoc;

class CElementsLibrary {
 public:
  explicit CElementsLibrary(CPelioSceneDoc* document);
  ~CElementsLibrary();
  CElementsLibrary(const CElementsLibrary&) = delete;
  CElementsLibrary& operator=(const CElementsLibrary&) = delete;

  CPelioSceneDoc* GetDocument() const { return document_; }

  // Appends an element made for this library and records its addition (hint 151).
  CElement* Add(std::unique_ptr<CElement> element);

  // First non-deleted element whose file name is path.
  CElement* FindByFileName(const std::string& path) const;

  // Over non-deleted elements.
  int ElementCount() const;
  CElement* ElementAt(int visibleIndex) const;
  int IndexOfElement(const CElement* element) const;

  // Raw positions, deleted elements included.
  int RawElementCount() const { return static_cast<int>(elements_.size()); }
  CElement* RawElementAt(int index) const;
  int RawIndexOf(const CElement* element) const;

  // Selected element := element; hint 150 when it is one (nothing for none).
  void Select(CElement* element);
  CElement* GetSelected() const { return selected_; }
  CElement* GetSelectedSound() const;

  // Playback: the sound player comes with the sound preview; the library keeps which
  // element is playing so that model edits can stop it.
  bool IsPlaying() const { return playing_ != nullptr; }
  CElement* GetPlayingElement() const { return playing_; }
  void SetPlayingElement(CElement* element) { playing_ = element; }
  bool Stop();

 private:
  CPelioSceneDoc* document_;
  std::vector<std::unique_ptr<CElement>> elements_;
  CElement* selected_ = nullptr;
  CElement* playing_ = nullptr;
};

}  // namespace pelio
