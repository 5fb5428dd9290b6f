// The project's life cycle: new from the template, open, save, close, and the
// save-changes question before the document leaves a modified project.
#include <optional>
#include <string>

#include "document/PelioSceneDoc.h"
#include "document/UndoManager.h"
#include "env/FileOps.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/TextEncoding.h"
#include "env/UserPrompt.h"
#include "model/ElementsLibrary.h"
#include "model/SceneInfo.h"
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
bool ParseProjectText(const std::string& bytes, CXmlDoc& xml) {
  std::optional<std::string> text = Gb18030ToUtf8(bytes);
  if (!text) return false;
  return xml.SetDocText(std::move(*text));
}

}  // namespace

void CPelioSceneDoc::SetSoundPlayer(ISoundPlayer* player) {
  soundPlayer_ = player;
  if (library_) library_->SetSoundPlayer(player);
}

bool CPelioSceneDoc::NewProject() {
  if (!SaveModified()) return false;
  if (!OnNewDocument()) return false;
  UpdateAllViews(nullptr, Hint::ProjectOpened, nullptr);

  std::optional<std::string_view> tmpl = FindTemplate("PSN", 157);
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
  modified_ = true;
  return true;
}

bool CPelioSceneDoc::OnOpenDocument(const std::string& path) {
  // The platform's step: the contents go first, then the file is opened.
  DeleteContents();
  std::string bytes;
  if (ReadWholeFile(path, bytes) != ReadResult::Ok) {
    Complain(prompt_, FillIn(str::OpenFileFailed, path));
    OnNewDocument();
    return false;
  }

  loading_ = true;
  pathName_ = path;
  CreateEmptyModel();
  CXmlDoc xml;
  bool ok = ParseProjectText(bytes, xml);
  if (!ok) Complain(prompt_, std::string(str::ReadNoScene));
  if (ok) ok = ReadProject(xml);
  if (!ok) {
    OnNewDocument();
    isOpen_ = false;
    return false;
  }
  title_ = FileTitleOf(path);
  FinishOpening(false);
  modified_ = false;
  return true;
}

bool CPelioSceneDoc::SaveProject(const std::string& path) {
  CXmlDoc xml;
  if (!WriteProject(xml)) return false;
  std::optional<std::string> bytes = Utf8ToGb18030(xml.GetDocText());
  if (!bytes) return false;
  // Written beside the old file and renamed over it, so a failed save leaves it intact.
  if (!WriteFileAtomically(path, *bytes)) return false;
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
  if (untitled_ || pathName_.empty()) return DoSaveAs();
  return SaveProject(pathName_);
}

bool CPelioSceneDoc::DoSaveAs() {
  if (!isOpen_ || !prompt_) return false;
  FileChoice choice;
  choice.filter = std::string(str::ProjectFileFilter);
  choice.defaultExt = std::string(str::ProjectFileExt);
  choice.initialName = pathName_.empty() ? title_ : pathName_;
  choice.promptOverwrite = true;
  std::optional<std::string> path = prompt_->ChooseSaveFile(choice);
  if (!path) return false;
  return SaveProject(*path);
}

}  // namespace pelio
