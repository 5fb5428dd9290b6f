#include "generation/ScenePackager.h"

#include <filesystem>
#include <system_error>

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

// Steps 3 to 9 of packing; the caller owns the progress notice and the busy cursor.
bool BuildPackage(CPelioSceneDoc& doc, IUserPrompt& prompt, CCabWriter& writer, const std::string& package) {
  const std::string name = doc.GetSceneInfo()->GetName();
  if (!IsUsableSceneFolderName(name)) {
    Fail(prompt, str::PackCreateTempFailed);
    return false;
  }
  std::string parent = GetPackTempRoot();
  const std::string temp = JoinPath(parent, name);

  if (PathExists(temp)) {
    prompt.SetProgressText(std::string(str::PackDeletingTemp));
    if (!DeletePath(temp)) {
      Fail(prompt, str::PackDeleteTempFailed);
      return false;
    }
  }

  prompt.SetProgressText(std::string(str::PackCreatingTemp));
  std::error_code ec;
  if ((!DirectoryExists(parent) && !CreateFolderTree(parent)) ||
      !fs::create_directory(PathFromUtf8(temp), ec) || ec) {
    Fail(prompt, str::PackCreateTempFailed);
    return false;
  }

  if (!WriteSceneFolder(doc, temp, prompt, false)) {
    Fail(prompt, str::PackGenerateFailed);
    return false;
  }

  std::string ext = ExtensionOf(FileNameOf(package));
  if (!ext.empty()) ext.erase(0, 1);
  if (EqualsNoCase(ext, client::kPackageExtension)) {
    prompt.SetProgressText(std::string(str::PackWritingSetup));
    if (!WriteSetupIni(doc, temp + kPathSeparator, prompt)) return false;
  }

  prompt.SetProgressText(std::string(str::PackCompressing));
  std::string folderPart = FolderOf(package);
  if (!folderPart.empty() || (!package.empty() && IsPathSeparator(package.front())))
    folderPart += kPathSeparator;
  if (!writer.Create(FileNameOf(package), folderPart) || !writer.AddFolder(temp) || !writer.Flush()) {
    Fail(prompt, str::PackCompressFailed);
    return false;
  }

  prompt.SetProgressText(std::string(str::PackDeletingTemp));
  if (PathExists(temp) && !DeletePath(temp)) Fail(prompt, str::PackDeleteTempFailed);
  return true;
}

}  // namespace

std::string GetPackTempRoot() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base.clear();
  // A folder of our own, so that a scene named like someone else's temporary folder never
  // gets that folder deleted.
  return JoinPath(PathToUtf8(base), "PelioScenePack");
}

bool WriteSetupIni(const CPelioSceneDoc& doc, const std::string& folderWithSeparator, IUserPrompt& prompt) {
  auto tmpl = FindTemplate(client::kSetupTemplateType, client::kSetupTemplateId);
  auto name = Utf8ToGb18030(doc.GetSceneInfo() ? doc.GetSceneInfo()->GetName() : std::string());
  if (tmpl && name) {
    std::string text(*tmpl);
    const std::string_view placeholder = client::kSetupSceneNamePlaceholder;
    for (size_t p = text.find(placeholder); p != std::string::npos;
         p = text.find(placeholder, p + name->size()))
      text.replace(p, placeholder.size(), *name);
    if (WriteFileAtomically(folderWithSeparator + std::string(client::kSetupFileName), text)) return true;
  }
  Fail(prompt, str::PackSetupFailed);
  return false;
}

bool PackScene(CPelioSceneDoc& doc, IUserPrompt& prompt) {
  if (!doc.IsOpen() || !doc.GetSceneInfo()) return false;
  FileChoice choice;
  choice.filter = std::string(str::PackFilter);
  choice.defaultExt = std::string(client::kPackageExtension);
  choice.initialName = doc.GetSceneInfo()->GetName();
  choice.promptOverwrite = true;
  auto package = prompt.ChooseSaveFile(choice);
  if (!package || package->empty()) return false;

  bool ok;
  {
    prompt.ShowProgressNotice(std::string());
    BusyGuard busy(prompt);
    CCabWriter writer;
    ok = BuildPackage(doc, prompt, writer, *package);
    // The writer is released when it goes out of scope, on every path.
  }
  prompt.CloseProgressNotice();
  if (ok) prompt.ShowMessage(FillIn(str::PackSuccess, *package), MsgIcon::Information, MsgButtons::Ok);
  return ok;
}

}  // namespace pelio
