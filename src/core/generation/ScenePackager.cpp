/*
 * Turns the open project into one cabinet file: the scene is written afresh into a private
 * temporary folder, a setup file is added when the package's extension asks for it, and the folder
 * is then compressed. PackScene asks for the file name and passes it to WritePackage, which keeps
 * the progress notice and busy cursor up around BuildPackage. A step that fails in the build shows
 * its own message there, so the callers only pass on false.
 */
#include "generation/ScenePackager.h"

#include <filesystem>
#include <system_error>

#include "cabinet/CabErrorText.h"
#include "cabinet/CabWriter.h"
#include "document/PelioSceneDoc.h"
#include "env/FileOps.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/TextEncoding.h"
#include "env/UserPrompt.h"
#include "generation/ClientContact.h"
#include "generation/SceneGenerator.h"
#include "model/SceneInfo.h"
#include "res/Strings.h"
#include "res/Templates.h"

namespace pelio {

namespace fs = std::filesystem;

namespace {

void Fail(IUserPrompt& prompt, std::string_view message) {
  prompt.ShowMessage(std::string(message), MsgIcon::Exclamation, MsgButtons::Ok);
}

// The message for a cabinet that could not be made, naming what went wrong.
std::string CompressFailure(const CCabWriter& writer, const std::string& package, const std::string& folder) {
  // Without a specific cause there is nothing to name, so the general message is used.
  if (writer.LastError() == ECabError::kNone || writer.LastError() == ECabError::kCompressionFailed)
    return std::string(str::PackCompressFailed);
  // A bad destination names the package itself, other errors the path the writer recorded. When it
  // recorded none, kNoFiles points at the scene folder and the rest at the package.
  std::string where = writer.LastError() == ECabError::kBadDestination ? package : writer.LastErrorPath();
  if (where.empty()) where = writer.LastError() == ECabError::kNoFiles ? folder : package;
  return FillIn(str::PackCompressFailedBecause, CabFailureText(writer, where));
}

// Builds the package from the scene; the caller owns the progress notice and the busy cursor. The
// scene is built in a folder of our own that nobody else can have made, entered or
// swapped, and which is removed on every path.
bool BuildPackage(CPelioSceneDoc& doc, IUserPrompt& prompt, CCabWriter& writer, const std::string& package) {
  const std::string name = doc.GetSceneInfo()->GetName();
  // The name becomes a folder below work, so one holding a separator is refused before any path is
  // joined from it.
  if (!IsUsableSceneFolderName(name)) {
    Fail(prompt, str::PackCreateTempFailed);
    return false;
  }
  prompt.SetProgressText(std::string(str::PackCreatingTemp));
  const std::string tempRoot = GetPackTempRoot();
  // An empty string carries a failure forward: no temporary root gives no work, no work gives no
  // temp, and the one test below catches both.
  const std::string work =
      tempRoot.empty() ? std::string() : CreatePrivateFolder(tempRoot, "PelioScenePack-");
  const std::string temp = work.empty() ? std::string() : JoinPath(work, name);
  std::error_code ec;
  // create_directory also returns false when the folder is already there, so temp must be newly
  // made. work is deleted by hand here because the guard below does not exist yet.
  if (work.empty() || !fs::create_directory(PathFromUtf8(temp), ec) || ec) {
    if (!work.empty()) DeletePath(work);
    Fail(prompt, str::PackCreateTempFailed);
    return false;
  }
  // Runs on each return from here on. It is declared after work and so destroyed before it, which
  // keeps the reference valid. A failed removal shows a message but does not change the build's
  // result.
  struct CRemoveWork {
    const std::string& work;
    IUserPrompt& prompt;
    ~CRemoveWork() {
      prompt.SetProgressText(std::string(str::PackDeletingTemp));
      if (PathExists(work) && !DeletePath(work)) Fail(prompt, str::PackDeleteTempFailed);
    }
  } removeWork{work, prompt};

  if (!WriteSceneFolder(doc, temp, prompt, false)) {
    // A stop the user asked for needs no message.
    if (!prompt.CancelRequested()) Fail(prompt, str::PackGenerateFailed);
    return false;
  }

  // For "Show.cip" the dot is dropped and "cip" is compared without regard to case; other
  // extensions get no setup file.
  std::string ext = ExtensionOf(FileNameOf(package));
  if (!ext.empty()) ext.erase(0, 1);
  if (EqualsNoCase(ext, client::kPackageExtension)) {
    prompt.SetProgressText(std::string(str::PackWritingSetup));
    if (!WriteSetupIni(doc, temp + kPathSeparator, prompt)) return false;
  }

  prompt.SetProgressText(std::string(str::PackCompressing));
  if (prompt.CancelRequested()) return false;
  // An empty folder part has two meanings: "/a.cab" lies in the root and still needs its
  // separator, while a bare "a.cab" must get none, or it would turn into a root path.
  std::string folderPart = FolderOf(package);
  if (!folderPart.empty() || (!package.empty() && IsPathSeparator(package.front())))
    folderPart += kPathSeparator;
  // The check keeps a reference to prompt, which outlives the writer that WritePackage creates.
  writer.SetCancelCheck([&prompt] { return prompt.CancelRequested(); });
  if (!writer.Create(FileNameOf(package), folderPart) || !writer.AddFolder(temp) || !writer.Flush()) {
    if (writer.LastError() != ECabError::kCancelled) Fail(prompt, CompressFailure(writer, package, temp));
    return false;
  }
  return true;
}

}  // namespace

std::string GetPackTempRoot() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  // Without one, nothing is made: never a folder relative to wherever we run.
  if (ec) return {};
  return PathToUtf8(base);
}

bool WriteSetupIni(const CPelioSceneDoc& doc, const std::string& folderWithSeparator, IUserPrompt& prompt) {
  auto tmpl = FindTemplate(kSetupTemplate);
  const std::string sceneName = doc.GetSceneInfo() ? doc.GetSceneInfo()->GetName() : std::string();
  // The name stands inside double quotes on one line of the file.
  auto name = IsUsableSceneFolderName(sceneName) ? Utf8ToGb18030(sceneName) : std::nullopt;
  if (tmpl && name) {
    std::string text(*tmpl);
    const std::string_view placeholder = client::kSetupSceneNamePlaceholder;
    // The search resumes behind the inserted name, so a name that itself contains the placeholder
    // is not filled in again and the loop ends.
    for (size_t p = text.find(placeholder); p != std::string::npos;
         p = text.find(placeholder, p + name->size()))
      text.replace(p, placeholder.size(), *name);
    if (WriteFileAtomically(folderWithSeparator + std::string(client::kSetupFileName), text)) return true;
  }
  Fail(prompt, str::PackSetupFailed);
  return false;
}

bool PackScene(CPelioSceneDoc& doc, IUserPrompt& prompt) {
  const std::optional<std::string> package = ChoosePackageFile(doc, prompt);
  // Without a chosen file this is false and nothing is built.
  return package && WritePackage(doc, prompt, *package);
}

std::optional<std::string> ChoosePackageFile(const CPelioSceneDoc& doc, IUserPrompt& prompt) {
  if (!doc.IsOpen() || !doc.GetSceneInfo()) return std::nullopt;
  FileChoice choice;
  choice.filter = std::string(str::PackFilter);
  choice.defaultExt = std::string(client::kPackageExtension);
  choice.initialName = doc.GetSceneInfo()->GetName();
  choice.initialFolder = doc.GetPathName().empty() ? std::string() : FolderOf(doc.GetPathName());
  choice.promptOverwrite = true;
  auto package = prompt.ChooseSaveFile(choice);
  if (!package || package->empty()) return std::nullopt;
  return package;
}

bool WritePackage(CPelioSceneDoc& doc, IUserPrompt& prompt, const std::string& package) {
  if (!doc.IsOpen() || !doc.GetSceneInfo()) return false;
  // The inner block destroys the writer and the busy guard before the notice is closed and the
  // success message waits for the user.
  bool ok;
  {
    prompt.ShowProgressNotice(std::string());
    BusyGuard busy(prompt);
    CCabWriter writer;
    ok = BuildPackage(doc, prompt, writer, package);
    // The writer is released when it goes out of scope, on every path.
  }
  prompt.CloseProgressNotice();
  if (ok) prompt.ShowMessage(FillIn(str::PackSuccess, package), MsgIcon::Information, MsgButtons::Ok);
  return ok;
}

}  // namespace pelio
