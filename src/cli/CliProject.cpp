#include "CliProject.h"

#include "CliPrompt.h"
#include "document/PelioSceneDoc.h"
#include "env/StringUtil.h"
#include "env/UserPrompt.h"
#include "res/Strings.h"

namespace pelio::cli {

CPelioSceneDoc& CommandDocument() {
  // Never deleted, but reachable to the end, so no leak to a leak checker.
  static CPelioSceneDoc* const doc = new CPelioSceneDoc;
  return *doc;
}

bool OpenProjectForCli(CPelioSceneDoc& doc, const std::string& path, IUserPrompt& prompt) {
  doc.SetUserPrompt(&prompt);
  // The reader shows its own messages; a project that could not be read leaves the
  // document closed.
  if (!doc.OnOpenDocument(path) || !doc.IsOpen()) return false;
  for (const RelocatedMedia& moved : doc.GetMediaReport().relocated)
    prompt.ShowMessage(FillIn(str::CliMediaRelocated, moved.written, moved.found), MsgIcon::None,
                       MsgButtons::Ok);
  return true;
}

bool SaveProjectForCli(CPelioSceneDoc& doc, const std::string& path, IUserPrompt& prompt) {
  doc.SetUserPrompt(&prompt);
  if (doc.SaveProject(path)) return true;
  // Saving reports nothing itself; the editor's save command would.
  prompt.ShowMessage(FillIn(str::CliSaveFailed, path), MsgIcon::Exclamation, MsgButtons::Ok);
  return false;
}

void AnswerBadEntries(CCliPrompt& prompt, bool skipBad) {
  if (skipBad)
    prompt.AddAnswerRule(std::string(str::CliSkipBadQuestion), MsgAnswer::Yes);
  else
    prompt.AddRefusalHint(std::string(str::CliSkipBadQuestion), std::string(str::CliHintSkipBad));
}

}  // namespace pelio::cli
