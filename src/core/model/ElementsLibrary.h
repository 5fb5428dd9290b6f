#pragma once
// The media files of a project, in import order. Deleted elements keep their place.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "imaging/ReadAheadThreads.h"
#include "model/Element.h"
#include "model/LiveList.h"

namespace pelio {

class CGdipImage;
class ISceneHost;
class ISoundPlayer;

class CElementsLibrary {
 public:
  // The program's bitmap shown for sound elements.
  static constexpr int kSoundPictureId = 140;

  explicit CElementsLibrary(ISceneHost* host);
  ~CElementsLibrary();
  CElementsLibrary(const CElementsLibrary&) = delete;
  CElementsLibrary& operator=(const CElementsLibrary&) = delete;

  ISceneHost* GetHost() const { return host_; }

  // Appends an element made for this library and records its addition (ElementAdded).
  CElement* Add(std::unique_ptr<CElement> element);

  // Whether Import takes the file for a sound (by its extension).
  static bool IsSoundPath(const std::string& path);

  // First non-deleted element whose file name is path (the platform's path equality).
  // Found through an index by path, so that opening a project of many images is linear.
  CElement* FindByFileName(const std::string& path) const;
  // An indexed element's file name changed: the index is made again on the next look-up.
  bool IsPathIndexed(const CElement& element) const { return element.indexedIn_ == indexRound_; }
  void ForgetPathIndex() const {
    pathIndex_.clear();
    indexed_ = 0;
    ++indexRound_;
  }

  // Which pictures an import takes: a user's import only those the client can show, so
  // that no scene gets an image its client cannot draw; a project's own library every
  // picture it already holds, so that older files still open.
  enum class PictureRule { ClientFormats, AnyDecodable };
  // A file already in the library is reloaded and returned; a new one is loaded (a sound
  // for .mp3 and .wav, a picture otherwise), appended and recorded. None when it does not
  // load or the rule refuses its picture format. A picture, new or reloaded, takes decoded,
  // when given, as what loading path gave (a reader that decoded it ahead) instead of
  // loading it again.
  CElement* Import(const std::string& path, PictureRule rule = PictureRule::ClientFormats,
                   std::shared_ptr<CGdipImage> decoded = nullptr);
  // Whether a user's import takes the file by its name alone: a sound, or a picture the
  // client can show.
  static bool IsImportableName(const std::string& path);
  // Marks the element deleted unless something live uses it (then tells the user).
  bool Delete(CElement* element);
  // Takes the element out of the list and destroys it; no undo.
  void Remove(CElement* element);
  // Every live element loaded again, in turn, as Reload does; the pictures decode ahead on at
  // most pictureThreads other threads (kReadAheadAutomatic: as the processors allow).
  void ReloadAll(int pictureThreads = kReadAheadAutomatic);
  // Every live element gets a fresh runtime identifier, in visible order.
  void RenumberRuntimeIds();

  // Over non-deleted elements.
  int ElementCount() const { return elements_.LiveCount(); }
  CElement* ElementAt(int visibleIndex) const { return elements_.LiveAt(visibleIndex); }
  int IndexOfElement(const CElement* element) const { return elements_.LiveIndexOf(element); }

  // Raw positions, deleted elements included.
  int RawElementCount() const { return elements_.RawCount(); }
  CElement* RawElementAt(int index) const { return elements_.RawAt(index); }
  int RawIndexOf(const CElement* element) const { return elements_.RawIndexOf(element); }

  // Selected element := element; ElementSelected when it is one (nothing for none).
  void Select(CElement* element);
  CElement* GetSelected() const { return selected_; }
  CElement* GetSelectedSound() const;

  // Playback through the sound player (not owned; none plays nothing).
  void SetSoundPlayer(ISoundPlayer* player) { player_ = player; }
  ISoundPlayer* GetSoundPlayer() const { return player_; }
  // Stops any playback and starts the element's file.
  bool Play(CElement* sound);
  bool Stop();
  bool IsPlaying() const;
  CElement* GetPlayingElement() const { return playing_; }
  void SetPlayingElement(CElement* element) { playing_ = element; }

  // The picture the library view shows for sound elements; none when it did not load.
  const CGdipImage* GetSoundPicture() const { return soundPicture_.get(); }

 private:
  ISceneHost* host_;
  CLiveList<CElement> elements_;
  // Every entry, deleted ones too, by SamePathKey of its file name, in list order; the
  // entries from indexed_ on are added at the next look-up. Where paths compare as bytes,
  // the key is a view of the element's own file name, which the index is forgotten before
  // it changes; a path mostly has one element, kept without a list of its own.
#ifdef _WIN32
  using PathKey = std::string;
#else
  using PathKey = std::string_view;
#endif
  struct PathEntry {
    CElement* first = nullptr;
    std::vector<CElement*> more;
  };
  mutable std::unordered_map<PathKey, PathEntry> pathIndex_;
  mutable size_t indexed_ = 0;
  mutable unsigned long long indexRound_ = 1;
  CElement* selected_ = nullptr;
  CElement* playing_ = nullptr;
  ISoundPlayer* player_ = nullptr;
  std::shared_ptr<CGdipImage> soundPicture_;
};

}  // namespace pelio
