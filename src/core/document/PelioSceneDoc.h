#pragma once
// The one document of the editor: owner of the scene model, the undo history and the
// counters, keeper of the current selection, and the only channel by which model changes
// reach the views.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "document/DocView.h"
#include "env/Geometry.h"
#include "imaging/ReadAheadThreads.h"
#include "document/MediaLocator.h"
#include "model/ModelFwd.h"
#include "model/SceneHost.h"

namespace pelio {

class IUserPrompt;
class CUndoManager;
class CXmlDoc;

class CPelioSceneDoc : public ISceneHost {
 public:
  CPelioSceneDoc();
  ~CPelioSceneDoc() override;
  CPelioSceneDoc(const CPelioSceneDoc&) = delete;
  CPelioSceneDoc& operator=(const CPelioSceneDoc&) = delete;

  // The user-prompt seam the document and its commands report through (not owned).
  void SetUserPrompt(IUserPrompt* prompt) { prompt_ = prompt; }
  IUserPrompt* GetUserPrompt() const override { return prompt_; }
  // The sound player every new elements library plays through (not owned).
  void SetSoundPlayer(ISoundPlayer* player);
  ISoundPlayer* GetSoundPlayer() const { return soundPlayer_; }

  // Views. Registering and unregistering are safe during a broadcast: a view removed
  // then hears nothing more, a view added hears from the next broadcast on.
  void AddView(IDocView* view);
  void RemoveView(IDocView* view);
  // Sends (sender, hint, object) to every registered view but the sender.
  void UpdateAllViews(IDocView* sender, Hint hint, CSceneObject* object = nullptr);
  // The tracking hints (ImageTracking, DesignAreaTracking) with a tentative rectangle.
  void UpdateAllViews(IDocView* sender, Hint hint, const Rect& rect);
  // What the model broadcasts through: nothing while loading.
  void NotifyViews(Hint hint, CSceneObject* object) override;

  // State.
  bool IsOpen() const { return isOpen_; }
  bool IsLoading() const override { return loading_; }
  void SetLoading(bool loading) { loading_ = loading; }
  bool IsUntitled() const { return untitled_; }
  void SetUntitled(bool untitled) { untitled_ = untitled; }
  const std::string& GetTitle() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }
  const std::string& GetPathName() const { return pathName_; }
  void SetPathName(const std::string& path) { pathName_ = path; }
  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  // The model and the history; none while closed.
  CSceneInfo* GetSceneInfo() const override { return sceneInfo_.get(); }
  CElementsLibrary* GetElementsLibrary() const override { return library_.get(); }
  CBackground* GetBackground() const { return background_.get(); }
  CActionList* GetActionList() const { return actionList_.get(); }
  CUndoManager* GetUndoManager() const { return undo_.get(); }
  // Hands a change to the history (no-op without one).
  void RecordUndo(UndoKind kind, CSceneObject* object) override;
  void BeginUndoGroup() override;
  void EndUndoGroup() override;

  // Design area.
  int GetDesignWidth() const override { return designWidth_; }
  int GetDesignHeight() const override { return designHeight_; }
  // An undoable edit (DesignSizeChanged); nothing unless a project is open and the size differs.
  void SetDesignSize(int width, int height) override;
  // Raw size for the project reader and the history.
  void AssignDesignSize(int width, int height) {
    designWidth_ = width;
    designHeight_ = height;
  }
  void SetDesignOrigin(int x, int y) { origin_ = Point{x, y}; }
  Point GetDesignOrigin() const override { return origin_; }
  // Fits a newly placed image that is larger than the design area into it.
  void FitToDesignArea(CSceneImage* image);
  // Repositions every image (deleted ones included) after the canvas found the design
  // area resized; not undoable.
  void OnDesignAreaResized(int oldWidth, int oldHeight, int newWidth, int newHeight);

  // Counters.
  std::string NextRuntimeId() override;
  int NextZIndex() { return ++zIndexCounter_; }
  // The runtime description numbers its images from 1 every time it is written.
  void ResetZIndexCounter() { zIndexCounter_ = 0; }
  int GetRuntimeIdCounter() const { return runtimeIdCounter_; }
  int GetZIndexCounter() const { return zIndexCounter_; }

  // Whether anything live shows or plays the element.
  bool IsElementInUse(const CElement* element) const override;
  // The elements IsElementInUse is true for, found in one walk over the scene: for
  // callers that ask of every element.
  std::unordered_set<const CElement*> ElementsInUse() const;
  // An untitled project takes the scene's name as its title.
  void OnSceneRenamed(const std::string& name) override;

  // Selection.
  CSceneObject* GetCurrentObject() const override { return currentObject_; }
  void SelectObject(CSceneObject* object) override;
  CSceneContainer* GetCurrentContainer() const;
  CAction* GetCurrentAction() const;
  void DeleteCurrent();
  bool BringToFront();
  bool MoveForward();
  bool MoveBackward();
  bool SendToBack();

  // Undo and redo commands: offered while the history allows and no preview of the
  // current action runs; the step, then the general refresh (Refresh).
  bool CanUndoNow() const;
  bool CanRedoNow() const;
  void UndoStep();
  void RedoStep();

  // Project files (CProjectWriter, CProjectReader). WriteProject builds the whole text
  // from the model; ReadProject builds the model (already created empty, loading set) from
  // a parsed text and tells the user what is missing or bad.
  // Media paths that a relative text names are written back as read while they still
  // lead to the same file from folder (the project's own folder when empty).
  bool WriteProject(CXmlDoc& xml, const std::string& folder = {}) const;
  bool ReadProject(CXmlDoc& xml);

  // Media of the project being opened that are not where the file says: found beside it
  // (always used, and the project is marked modified so a save records them), or missing.
  // Missing ones are asked about one by one, or skipped and reported for the caller to
  // show once.
  enum class MissingMedia { Ask, SkipAndReport };
  void SetMissingMediaPolicy(MissingMedia policy) { missingMedia_ = policy; }
  MissingMedia GetMissingMediaPolicy() const { return missingMedia_; }
  // How many threads besides the caller's decode a project's pictures while it is read
  // (kReadAheadAutomatic: as the processors allow; 0: the caller decodes them all).
  void SetPictureThreads(int threads) { pictureThreads_ = threads; }
  int GetPictureThreads() const { return pictureThreads_; }
  const MediaReport& GetMediaReport() const { return mediaReport_; }
  MediaReport& MediaReportForReading() { return mediaReport_; }
  // Files the user picked for paths the project names (written text -> file); used by
  // the next open.
  void SetMediaSubstitutes(std::map<std::string, std::string> substitutes) { substitutes_ = std::move(substitutes); }
  const std::map<std::string, std::string>& GetMediaSubstitutes() const { return substitutes_; }

  // Life cycle.
  // Asks to save changes first; then reads the built-in template into a new project.
  bool NewProject();
  // Opens the project file at path; on any failure the document ends closed.
  bool OnOpenDocument(const std::string& path);
  // The same for the file at path already read and parsed (the shell checks that a file is
  // a markup document before it touches the document), without reading it again.
  bool OnOpenDocument(const std::string& path, CXmlDoc&& parsed);
  // Writes the project to path atomically; on failure returns false and stays modified.
  bool SaveProject(const std::string& path);
  // The bytes of a project file to be read from folder: media paths written relative stay
  // so while they lead to the same files from there; with an empty folder every media
  // path is written in full (a recovery copy, read from somewhere else). Nothing when the
  // text cannot be encoded.
  std::optional<std::string> ProjectFileBytes(const std::string& folder) const;
  // Opens a recovery copy as the project at projectPath (empty for one never saved),
  // titled title and marked modified, so that saving writes the user's own file.
  bool OpenRecoveryCopy(const std::string& copyPath, const std::string& projectPath,
                        const std::string& title);
  // Asks to save changes, then closes; false when the user cancelled.
  bool CloseProject();
  // The open command: asks to save changes, then OnOpenDocument.
  bool OpenProject(const std::string& path);
  // The platform's save-modified prompt: true when the caller may go on (nothing to save,
  // saved, or discarded), false when the user cancelled or the save failed.
  bool SaveModified();
  // The save command: the current path, or a chosen one while untitled.
  bool DoFileSave();
  // SaveProject, telling the user when it fails.
  bool SaveOrSay(const std::string& path);
  // The save-as command: a chosen path.
  bool DoSaveAs();

  // Media import commands, each one undo step (CMediaCommands).
  void AddSound();
  void AddImages();
  void AddImagesOrSounds();
  void ImportToLibrary(bool allKinds);
  void DropFilesOnScene(const std::vector<std::string>& files);
  void DropFilesOnLibrary(const std::vector<std::string>& files);
  // The library's selected element into the current container, or into the background.
  void AddSelectedElement();
  void AddSelectedElementToBackground();

  // Frees the whole model and history, returns every field to its default and
  // broadcasts ContentsDeleted.
  virtual void DeleteContents();
  // The platform's new-document step: deleted contents, no path, title "空".
  bool OnNewDocument();
  // Creates the empty model and history a read project starts from (no broadcast).
  void CreateEmptyModel();
  // Makes the created model the open project: current selection the scene information,
  // ProjectOpened, the scene information selected, loading cleared.
  void FinishOpening(bool untitled);
  // The two halves of an open around the reading of the text: the model made empty for
  // path, then what the reading gave (ok) settled.
  void BeginReading(const std::string& path);
  bool FinishReading(const std::string& path, bool ok);
  // An open, empty, unmodified project in memory: what reading a minimal template gives
  // (scene information, background, empty action list and library, empty history).
  void OpenEmptyProject();

 private:
  IUserPrompt* prompt_ = nullptr;
  ISoundPlayer* soundPlayer_ = nullptr;
  std::vector<IDocView*> views_;

  Point origin_;
  int designWidth_ = kDefaultDesignWidth;
  int designHeight_ = kDefaultDesignHeight;
  bool isOpen_ = false;
  bool loading_ = false;
  bool untitled_ = true;
  bool modified_ = false;
  std::string title_;
  std::string pathName_;
  CSceneObject* currentObject_ = nullptr;
  std::unique_ptr<CElementsLibrary> library_;
  std::unique_ptr<CSceneInfo> sceneInfo_;
  std::unique_ptr<CActionList> actionList_;
  std::unique_ptr<CUndoManager> undo_;
  std::unique_ptr<CBackground> background_;
  int runtimeIdCounter_ = 0;
  int zIndexCounter_ = 0;
  MissingMedia missingMedia_ = MissingMedia::Ask;
  int pictureThreads_ = kReadAheadAutomatic;
  MediaReport mediaReport_;
  std::map<std::string, std::string> substitutes_;
};

}  // namespace pelio
