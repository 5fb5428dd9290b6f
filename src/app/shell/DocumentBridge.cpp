/*
 * Answers the shell as an editor with no project open, and refuses files that do not load as XML.
 */
#include "shell/DocumentBridge.h"

#include "res/Strings.h"
#include "xml/XmlDoc.h"

namespace pelio {

std::string CDocumentBridge::Title() const {
  return std::string(str::ShellUntitled);
}

void CDocumentBridge::FillState(CommandState& state) const {
  state.open = IsOpen();
  state.modified = IsModified();
  state.previewRunning = IsPreviewRunning();
}

// The file is parsed into a local document that is dropped on return, so the check leaves nothing
// behind. Every failed load shows the same message.
bool CDocumentBridge::CheckProjectFile(const std::string& path) const {
  CXmlDoc doc;
  if (doc.LoadFromFile(path)) return true;
  prompt_.ShowMessage(std::string(str::ShellBadProjectFile), MsgIcon::Exclamation, MsgButtons::Ok);
  return false;
}

bool CDocumentBridge::OpenDocumentFile(const std::string& path) {
  if (!CheckProjectFile(path)) return false;
  // Reading the project is the document's; it answers here once attached.
  return false;
}

bool CDocumentBridge::RunCommand(int /*id*/) {
  return false;
}

bool CDocumentBridge::CanClose() {
  return true;
}

}  // namespace pelio
