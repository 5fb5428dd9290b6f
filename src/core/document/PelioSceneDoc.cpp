/*
 * Holds one project at a time: it owns the undo history, the library, the scene info, the actions
 * and the background, and informs registered views through hints. An open empties the document,
 * builds an empty model, lets the reader fill it and then publishes it; loading_ mutes NotifyViews
 * until that is done. Creating, opening and closing on the user's behalf first pass SaveModified,
 * which can stop them. Editing commands act on the container derived from the current object, with
 * the background as fallback.
 */
#include "document/PelioSceneDoc.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "document/DesignSizeCommand.h"
#include "document/MediaCommands.h"
#include "document/ProjectReader.h"
#include "document/ProjectWriter.h"
#include "document/UndoManager.h"
#include "env/AtomicFile.h"
#include "env/FileOps.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/TextEncoding.h"
#include "env/UserPrompt.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "model/SoundElement.h"
#include "res/Strings.h"
#include "res/Templates.h"
#include "xml/XmlDoc.h"

namespace pelio {

namespace {

void Complain(IUserPrompt* prompt, const std::string& text) {
  if (prompt) prompt->ShowMessage(text, MsgIcon::Exclamation, MsgButtons::Ok);
}

// Project files are in the system code page on disk and UTF-8 inside the program; a text
// whose bytes do not decode is refused, never altered.
bool ParseProjectText(std::string&& bytes, CXmlDoc& xml) {
  // False covers both a text that does not decode and one the XML parser refuses. The caller's
  // bytes are moved from and must not be used afterwards.
  std::optional<std::string> text = DecodeOwnedFileText(std::move(bytes));
  if (!text) return false;
  return xml.SetDocText(std::move(*text));
}

}  // namespace

CPelioSceneDoc::CPelioSceneDoc() : title_(str::TitleNoProject) {}

CPelioSceneDoc::~CPelioSceneDoc() {
  // The history refers to model objects; let it go first.
  undo_.reset();
}

// Null and repeated registrations are ignored, so a view is told once per update and a single
// RemoveView takes it out.
void CPelioSceneDoc::AddView(IDocView* view) {
  if (view && std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void CPelioSceneDoc::RemoveView(IDocView* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

void CPelioSceneDoc::UpdateAllViews(IDocView* sender, Hint hint, CSceneObject* object) {
  // A view may register or unregister views while it handles the hint: walk a copy and
  // skip the ones that left meanwhile.
  const std::vector<IDocView*> views = views_;
  for (IDocView* view : views) {
    if (view == sender) continue;
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) continue;
    view->OnUpdate(sender, hint, object);
  }
}

// Walks a copy for the same reason as the object form above, but hands the rectangle to OnTrack.
void CPelioSceneDoc::UpdateAllViews(IDocView* sender, Hint hint, const Rect& rect) {
  const std::vector<IDocView*> views = views_;
  for (IDocView* view : views) {
    if (view == sender) continue;
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) continue;
    view->OnTrack(sender, hint, rect);
  }
}

// Muted while a project loads. Direct calls of UpdateAllViews still go out, which FinishOpening
// needs because loading_ is still set when it announces the project.
void CPelioSceneDoc::NotifyViews(Hint hint, CSceneObject* object) {
  if (!loading_) UpdateAllViews(nullptr, hint, object);
}

// With no project there is no history, and the record is dropped.
void CPelioSceneDoc::RecordUndo(UndoKind kind, CSceneObject* object) {
  if (undo_) undo_->Record(kind, object);
}

// A group must begin and end on the same history, so it has to be closed before anything replaces
// undo_.
void CPelioSceneDoc::BeginUndoGroup() {
  if (undo_) undo_->BeginGroup();
}

void CPelioSceneDoc::EndUndoGroup() {
  if (undo_) undo_->EndGroup();
}

// The command receives the old size, so it is made before the fields change. An unchanged size
// leaves neither an undo entry nor a notice.
void CPelioSceneDoc::SetDesignSize(int width, int height) {
  if (!isOpen_ || (width == designWidth_ && height == designHeight_)) return;
  if (undo_) undo_->AddCommand(std::make_unique<CDesignSizeCommand>(this, designWidth_, designHeight_));
  designWidth_ = width;
  designHeight_ = height;
  NotifyViews(Hint::DesignSizeChanged, nullptr);
}

// Shrinks an image to the design area, keeping its proportions and centring it. In an 800x600 area
// at origin 0,0 a 1600x1000 image has width ratio 2 and height 500, giving the rectangle 0, 50,
// 800, 500. A 1000x1200 image would be 960 high at full width, so the height rules instead: ratio
// 2, width 500, rectangle 150, 0, 500, 600.
void CPelioSceneDoc::FitToDesignArea(CSceneImage* image) {
  if (!image) return;
  int w = image->GetWidth();
  int h = image->GetHeight();
  int areaW = designWidth_;
  int areaH = designHeight_;
  // An image that already fits both ways keeps its size; nothing is ever enlarged.
  if (w <= areaW && h <= areaH) return;
  // Guards the divisions below against an empty area.
  if (areaW <= 0 || areaH <= 0) return;
  // SetRect takes view coordinates.
  int ox = origin_.x;
  int oy = origin_.y;
  double fitted = std::trunc(h / (static_cast<double>(w) / areaW));
  if (fitted <= areaH) {
    int f = static_cast<int>(fitted);
    image->SetRect(ox, oy + (areaH - f) / 2, areaW, f);
    return;
  }
  // Reached when filling the width would make the image taller than the area.
  double other = std::trunc(w / (static_cast<double>(h) / areaH));
  if (other <= areaW) {
    int g = static_cast<int>(other);
    image->SetRect(ox + (areaW - g) / 2, oy, g, areaH);
  }
}

// Walks the raw lists, which include deleted actions and images, so an object brought back by undo
// matches the resized area too.
void CPelioSceneDoc::OnDesignAreaResized(int oldWidth, int oldHeight, int newWidth, int newHeight) {
  if (!isOpen_) return;
  auto resize = [&](CSceneContainer* container) {
    for (int i = 0; i < container->RawImageCount(); ++i)
      container->RawImageAt(i)->OnDesignAreaResized(oldWidth, oldHeight, newWidth, newHeight);
  };
  resize(background_.get());
  for (int i = 0; i < actionList_->RawActionCount(); ++i) resize(actionList_->RawActionAt(i));
}

// The counter goes up before use, so the first identifier after a reset is "E000001". Six digits
// are a minimum, not a limit: 1234567 gives "E1234567".
std::string CPelioSceneDoc::NextRuntimeId() {
  // "E%.6d", written without the formatter: every image of a project being read takes one.
  const std::int64_t id = ++runtimeIdCounter_;
  char digits[24];
  const std::size_t count =
      static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, id < 0 ? -id : id).ptr - digits);
  std::string text(1, 'E');
  // The sign stands before the padding and does not count towards the six digits: -5 would give
  // "E-000005".
  if (id < 0) text += '-';
  if (count < 6) text.append(6 - count, '0');
  text.append(digits, count);
  return text;
}

// Deleted actions do not count as users; the background is always checked. Images are looked up by
// what the container shows, other elements by comparing with its sound.
bool CPelioSceneDoc::IsElementInUse(const CElement* element) const {
  if (!element || !isOpen_) return false;
  std::vector<const CSceneContainer*> containers{background_.get()};
  for (int i = 0; i < actionList_->RawActionCount(); ++i) {
    const CAction* action = actionList_->RawActionAt(i);
    if (!action->IsDeleted()) containers.push_back(action);
  }
  for (const CSceneContainer* c : containers) {
    if (element->IsImage() ? c->ShowsElement(element)
                           : static_cast<const CElement*>(c->GetSound()) == element)
      return true;
  }
  return false;
}

// Collects the answer for all elements in one walk, which spares a caller with many elements a
// walk for each. Deleted images and deleted actions are passed over.
std::unordered_set<const CElement*> CPelioSceneDoc::ElementsInUse() const {
  std::unordered_set<const CElement*> used;
  if (!isOpen_) return used;
  auto add = [&used](const CSceneContainer& c) {
    if (c.GetSound()) used.insert(c.GetSound());
    for (int i = 0; i < c.RawImageCount(); ++i) {
      const CSceneImage* image = c.RawImageAt(i);
      if (!image->IsDeleted() && image->GetElement()) used.insert(image->GetElement());
    }
  };
  add(*background_);
  for (int i = 0; i < actionList_->RawActionCount(); ++i)
    if (!actionList_->RawActionAt(i)->IsDeleted()) add(*actionList_->RawActionAt(i));
  return used;
}

// An untitled project is called after its scene; once it has a file, the title no longer follows
// the scene's name.
void CPelioSceneDoc::OnSceneRenamed(const std::string& name) {
  if (untitled_) title_ = name;
}

// The action current before the change is noted first, since it can no longer be derived once
// currentObject_ is replaced. Null is accepted and sends no hint.
void CPelioSceneDoc::SelectObject(CSceneObject* object) {
  CAction* before = GetCurrentAction();
  currentObject_ = object;
  if (object)
    if (std::optional<Hint> hint = SelectedHintFor(object->GetType())) UpdateAllViews(nullptr, *hint, object);
  // Leaving a previewed action stops it. Selecting one of its own images does not, because
  // GetCurrentAction resolves that image to the same action.
  if (before && before->IsPlaying() && before != GetCurrentAction()) before->SetPlaying(false);
}

// An image stands for the container that holds it; any other object, such as the scene info
// selected after an open, leads to the background. The result is null when no project exists,
// since background_ is then empty.
CSceneContainer* CPelioSceneDoc::GetCurrentContainer() const {
  if (currentObject_) {
    switch (currentObject_->GetType()) {
      case ObjectType::Action:
      case ObjectType::Background:
        return static_cast<CSceneContainer*>(currentObject_);
      case ObjectType::SceneImage:
        return static_cast<CSceneImage*>(currentObject_)->GetContainer();
      default:
        break;
    }
  }
  return background_.get();
}

CAction* CPelioSceneDoc::GetCurrentAction() const {
  CSceneContainer* container = GetCurrentContainer();
  if (!container || container->GetType() != ObjectType::Action) return nullptr;
  return static_cast<CAction*>(container);
}

// For a current image the whole image selection goes, not just that image. The background and the
// scene info are left alone.
void CPelioSceneDoc::DeleteCurrent() {
  if (!isOpen_ || !currentObject_) return;
  if (currentObject_->GetType() == ObjectType::Action) {
    actionList_->DeleteAction(static_cast<CAction*>(currentObject_));
  } else if (currentObject_->GetType() == ObjectType::SceneImage) {
    if (CSceneContainer* container = GetCurrentContainer()) container->DeleteSelectedImages();
    UpdateAllViews(nullptr, Hint::Refresh, nullptr);
  }
}

namespace {

// Shared by the four order commands: the last entry of the selection is the one moved. False means
// there was nothing to move or the container refused.
template <typename Op>
bool ReorderLastSelected(CPelioSceneDoc& doc, Op op) {
  if (!doc.IsOpen()) return false;
  CSceneContainer* container = doc.GetCurrentContainer();
  if (!container || container->GetSelection().empty()) return false;
  return op(*container, container->GetSelection().back());
}

}  // namespace

bool CPelioSceneDoc::BringToFront() {
  return ReorderLastSelected(*this, [](CSceneContainer& c, CSceneImage* i) { return c.BringToFront(i); });
}

bool CPelioSceneDoc::MoveForward() {
  return ReorderLastSelected(*this, [](CSceneContainer& c, CSceneImage* i) { return c.MoveForward(i); });
}

bool CPelioSceneDoc::MoveBackward() {
  return ReorderLastSelected(*this, [](CSceneContainer& c, CSceneImage* i) { return c.MoveBackward(i); });
}

bool CPelioSceneDoc::SendToBack() {
  return ReorderLastSelected(*this, [](CSceneContainer& c, CSceneImage* i) { return c.SendToBack(i); });
}

// History steps are refused while the current action is playing, as a step would change the model
// under the preview.
bool CPelioSceneDoc::CanUndoNow() const {
  CAction* action = GetCurrentAction();
  return undo_ && undo_->CanUndo() && !(action && action->IsPlaying());
}

bool CPelioSceneDoc::CanRedoNow() const {
  CAction* action = GetCurrentAction();
  return undo_ && undo_->CanRedo() && !(action && action->IsPlaying());
}

// Checks again by itself, so a caller need not ask CanUndoNow first. A step may touch any object,
// hence the general refresh.
void CPelioSceneDoc::UndoStep() {
  if (!CanUndoNow()) return;
  undo_->Undo();
  UpdateAllViews(nullptr, Hint::Refresh, nullptr);
}

void CPelioSceneDoc::RedoStep() {
  if (!CanRedoNow()) return;
  undo_->Redo();
  UpdateAllViews(nullptr, Hint::Refresh, nullptr);
}

// --- project files and life cycle --------------------------------------------------------

bool CPelioSceneDoc::WriteProject(CXmlDoc& xml, const std::string& folder) const {
  // An empty folder stands for the folder of the project's present path.
  return CProjectWriter(*this, folder.empty() ? FolderOf(pathName_) : folder).Write(xml);
}

// Fills the model that CreateEmptyModel made, so that must have run before.
bool CPelioSceneDoc::ReadProject(CXmlDoc& xml) {
  return CProjectReader(*this).Read(xml);
}

// The order matters: sound stops while the library still exists, the plain pointer to the current
// object is cleared before its target goes, and the history goes before the objects it refers to.
// Views are told last, when the document already reads as closed. Path, title and modified mark
// are left to the caller, and substitutes_ stays for the read that may follow.
void CPelioSceneDoc::DeleteContents() {
  if (library_) library_->Stop();
  currentObject_ = nullptr;
  undo_.reset();
  library_.reset();
  actionList_.reset();
  sceneInfo_.reset();
  background_.reset();
  origin_ = Point{};
  designWidth_ = kDefaultDesignWidth;
  designHeight_ = kDefaultDesignHeight;
  isOpen_ = false;
  loading_ = false;
  untitled_ = true;
  runtimeIdCounter_ = 0;
  zIndexCounter_ = 0;
  UpdateAllViews(nullptr, Hint::ContentsDeleted, nullptr);
}

// The full reset: besides the contents it clears what DeleteContents leaves, namely path, title
// and modified mark.
bool CPelioSceneDoc::OnNewDocument() {
  DeleteContents();
  pathName_.clear();
  modified_ = false;
  title_ = std::string(str::TitleNoProject);
  return true;
}

void CPelioSceneDoc::CreateEmptyModel() {
  undo_ = std::make_unique<CUndoManager>(this);
  library_ = std::make_unique<CElementsLibrary>(this);
  // The player belongs to the document rather than to a project, so each new library must be given
  // it again.
  library_->SetSoundPlayer(soundPlayer_);
  sceneInfo_ = std::make_unique<CSceneInfo>(this);
  actionList_ = std::make_unique<CActionList>(this);
  background_ = std::make_unique<CBackground>(this);
}

// Callers set title_ beforehand so views find it when the project is announced. isOpen_ and
// currentObject_ are set first for the same reason, and SelectObject then sends the hint for the
// selection. loading_ falls last, so model notices raised during these steps stay muted.
void CPelioSceneDoc::FinishOpening(bool untitled) {
  isOpen_ = true;
  currentObject_ = sceneInfo_.get();
  untitled_ = untitled;
  UpdateAllViews(nullptr, Hint::ProjectOpened, nullptr);
  SelectObject(sceneInfo_.get());
  loading_ = false;
}

// Starts without a template and without asking about unsaved changes. The result is unmodified, so
// closing it at once raises no question.
void CPelioSceneDoc::OpenEmptyProject() {
  OnNewDocument();
  loading_ = true;
  CreateEmptyModel();
  title_ = std::string(str::TitleNewProject);
  FinishOpening(true);
  modified_ = false;
}

void CPelioSceneDoc::SetSoundPlayer(ISoundPlayer* player) {
  soundPlayer_ = player;
  // Reaches a library that already exists; later ones get the player in CreateEmptyModel.
  if (library_) library_->SetSoundPlayer(player);
}

// False when the user keeps the present project, or when the template is not found or cannot be
// read into the model.
bool CPelioSceneDoc::NewProject() {
  if (!SaveModified()) return false;
  if (!OnNewDocument()) return false;
  UpdateAllViews(nullptr, Hint::ProjectOpened, nullptr);

  std::optional<std::string_view> tmpl = FindTemplate(kProjectTemplate);
  if (!tmpl) return false;
  CXmlDoc xml;
  ParseProjectText(std::string(*tmpl), xml);

  loading_ = true;
  CreateEmptyModel();
  if (!ReadProject(xml)) {
    OnNewDocument();
    loading_ = false;
    return false;
  }
  title_ = std::string(str::TitleNewProject);
  FinishOpening(true);
  // A project made from the template exists in no file yet, so leaving it asks whether to save.
  modified_ = true;
  return true;
}

// Does not ask about unsaved changes; OpenProject does that before coming here. A failure leaves
// an empty, closed document, not the project that was open before.
bool CPelioSceneDoc::OnOpenDocument(const std::string& path) {
  // The platform's step: the contents go first, then the file is opened.
  DeleteContents();
  std::string bytes;
  if (ReadResult r = ReadWholeFile(path, bytes); r != ReadResult::Ok) {
    Complain(prompt_, ReadFailureMessage(r, path, kMaxTextFileBytes, str::OpenFileFailed));
    OnNewDocument();
    return false;
  }

  BeginReading(path);
  CXmlDoc xml;
  bool ok = ParseProjectText(std::move(bytes), xml);
  if (!ok) Complain(prompt_, std::string(str::ReadNoScene));
  // ReadProject runs only on a text that parsed; both failures end in the same cleanup.
  return FinishReading(path, ok && ReadProject(xml));
}

// For a caller that has parsed the text itself: path gives the project its name and place, and the
// file is not read here.
bool CPelioSceneDoc::OnOpenDocument(const std::string& path, CXmlDoc&& parsed) {
  DeleteContents();
  BeginReading(path);
  return FinishReading(path, ReadProject(parsed));
}

// loading_ is set before the model is built so that nothing announces a half-read project. The
// media report starts empty, because FinishReading judges the modified mark by what this read
// relocated.
void CPelioSceneDoc::BeginReading(const std::string& path) {
  loading_ = true;
  pathName_ = path;
  mediaReport_ = MediaReport();
  CreateEmptyModel();
}

bool CPelioSceneDoc::FinishReading(const std::string& path, bool ok) {
  if (!ok) {
    OnNewDocument();
    isOpen_ = false;
    return false;
  }
  title_ = FileTitleOf(path);
  // The user's picks serve one successful open. After a failed read they are kept, as that path
  // returns earlier.
  substitutes_.clear();
  FinishOpening(false);
  // Files found in another place than written are recorded by the next save.
  modified_ = !mediaReport_.relocated.empty();
  return true;
}

// Unlike SaveProject this changes no state: path, title and modified mark stay as they are.
std::optional<std::string> CPelioSceneDoc::ProjectFileBytes(const std::string& folder) const {
  if (!isOpen_) return std::nullopt;
  return CProjectWriter(*this, folder).FileBytes();
}

// Opening makes the copy's path the project's own, so it is replaced here; otherwise the next save
// would go into the copy. An empty projectPath means the work never had a file: it becomes
// untitled and saving asks for a name. It is marked modified because the recovered state is not in
// the project file.
bool CPelioSceneDoc::OpenRecoveryCopy(const std::string& copyPath, const std::string& projectPath,
                                      const std::string& title) {
  if (!OnOpenDocument(copyPath)) return false;
  pathName_ = projectPath;
  untitled_ = projectPath.empty();
  title_ = title.empty() ? (untitled_ ? std::string(str::TitleNewProject) : FileTitleOf(projectPath)) : title;
  modified_ = true;
  return true;
}

bool CPelioSceneDoc::SaveProject(const std::string& path) {
  if (!isOpen_) return false;
  const std::string folder = FolderOf(path);
  // A bare file name has no folder, so the folder of the present path is used instead.
  const CProjectWriter writer(*this, folder.empty() ? FolderOf(pathName_) : folder);
  // Written beside the old file and renamed over it, so a failed save leaves it intact;
  // the text goes to the file as it is made.
  CAtomicFile file;
  if (!file.Open(path)) return false;
  // The state below changes only after a successful commit, so a failed save leaves the project
  // modified and under its old path.
  if (!writer.WriteFileBytes([&](std::string_view chunk) { return file.Write(chunk.data(), chunk.size()); }) ||
      !file.Commit())
    return false;
  modified_ = false;
  pathName_ = path;
  title_ = FileTitleOf(path);
  untitled_ = false;
  if (undo_) undo_->MarkAllModified();
  return true;
}

bool CPelioSceneDoc::CloseProject() {
  if (!SaveModified()) return false;
  return OnNewDocument();
}

bool CPelioSceneDoc::OpenProject(const std::string& path) {
  if (!SaveModified()) return false;
  return OnOpenDocument(path);
}

// True means the caller may discard the project. With unsaved changes that takes a No, or a Yes
// whose save succeeds; cancelling the file chooser after Yes counts as failure. Without a prompt
// nobody can be asked, so the answer is false.
bool CPelioSceneDoc::SaveModified() {
  if (!modified_ || !isOpen_) return true;
  if (!prompt_) return false;
  switch (prompt_->AskSaveChanges(FillIn(str::SaveChangesQuestion, title_))) {
    case MsgAnswer::Yes:
      return DoFileSave();
    case MsgAnswer::No:
      return true;
    default:
      return false;
  }
}

bool CPelioSceneDoc::DoFileSave() {
  if (!isOpen_) return false;
  // A project opened from the template or never given a file has no place to be written to, so the
  // user chooses one.
  if (untitled_ || pathName_.empty()) return DoSaveAs();
  return SaveOrSay(pathName_);
}

bool CPelioSceneDoc::SaveOrSay(const std::string& path) {
  if (SaveProject(path)) return true;
  // The user's file is as it was; the user hears why nothing was saved.
  Complain(prompt_, FillIn(str::SaveFailed, path));
  return false;
}

bool CPelioSceneDoc::DoSaveAs() {
  if (!isOpen_ || !prompt_) return false;
  FileChoice choice;
  choice.filter = std::string(str::ProjectFileFilter);
  choice.defaultExt = std::string(str::ProjectFileExt);
  // Offers the present path, or the title for a project that has none.
  choice.initialName = pathName_.empty() ? title_ : pathName_;
  choice.promptOverwrite = true;
  std::optional<std::string> path = prompt_->ChooseSaveFile(choice);
  if (!path) return false;
  return SaveOrSay(*path);
}

// --- media commands --------------------------------------------------------------------

void CPelioSceneDoc::AddSound() {
  // A fresh command object for each call picks up the library of the project open now.
  CMediaCommands(*this).AddSound();
}

void CPelioSceneDoc::AddImages() {
  CMediaCommands(*this).AddFiles(false);
}

void CPelioSceneDoc::AddImagesOrSounds() {
  CMediaCommands(*this).AddFiles(true);
}

void CPelioSceneDoc::ImportToLibrary(bool allKinds) {
  CMediaCommands(*this).ImportToLibrary(allKinds);
}

// Whether the drop ended in opening a project is not passed on.
void CPelioSceneDoc::DropFilesOnScene(const std::vector<std::string>& files) {
  CMediaCommands(*this).DropFiles(files, true);
}

void CPelioSceneDoc::DropFilesOnLibrary(const std::vector<std::string>& files) {
  CMediaCommands(*this).DropFiles(files, false);
}

// With an image current, the element goes into the container that holds it.
void CPelioSceneDoc::AddSelectedElement() {
  CMediaCommands(*this).AddSelectedElementTo(GetCurrentContainer());
}

// With no project the pointer is null, which AddSelectedElementTo takes as nothing to do.
void CPelioSceneDoc::AddSelectedElementToBackground() {
  CMediaCommands(*this).AddSelectedElementTo(background_.get());
}

}  // namespace pelio
