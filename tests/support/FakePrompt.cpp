/*
 * Plays the user's part in tests. A question is first appended to the shared event log and then
 * answered from the front of a queue, so the log also holds questions that had no answer ready.
 * Progress and busy calls take no answer; they log an event and update the open flag or the depth.
 * CancelRequested works from the log itself, by counting the progress texts in it.
 */
#include "support/FakePrompt.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelio::test {

namespace {
// T is deduced from both the queue and the fallback, which is why callers spell out an empty
// optional instead of passing nullopt. ADD_FAILURE does not stop the test, so the fallback lets
// the code under test run on.
template <class T>
T Take(std::deque<T>& q, const char* what, T fallback) {
  if (q.empty()) {
    ADD_FAILURE() << "unscripted " << what;
    return fallback;
  }
  // The value must be moved out first, because pop_front destroys the element and returns nothing.
  T v = std::move(q.front());
  q.pop_front();
  return v;
}
}  // namespace

// Save-changes questions have their own kind and do not appear here.
std::vector<PromptEvent> FakePrompt::Messages() const {
  std::vector<PromptEvent> out;
  for (const auto& e : events)
    if (e.kind == PromptEvent::Kind::Message) out.push_back(e);
  return out;
}

std::vector<std::string> FakePrompt::MessageTexts() const {
  std::vector<std::string> out;
  for (const auto& e : Messages()) out.push_back(e.text);
  return out;
}

MsgAnswer FakePrompt::ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons) {
  events.push_back({PromptEvent::Kind::Message, text, icon, buttons, {}});
  // Returns before the queue is touched, so an answer meant for a later question is not used up.
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  return Take(answers, ("answer to \"" + text + "\"").c_str(), MsgAnswer::Cancel);
}

std::optional<uint32_t> FakePrompt::ChooseColor(uint32_t initial) {
  // The starting colour is logged as decimal text: 255 becomes "255".
  events.push_back({PromptEvent::Kind::Color, std::to_string(initial), MsgIcon::None, MsgButtons::Ok, {}});
  return Take(colors, "colour dialog", std::optional<uint32_t>{});
}

std::optional<std::string> FakePrompt::ChooseOpenFile(const FileChoice& choice) {
  events.push_back({PromptEvent::Kind::OpenFile, choice.title, MsgIcon::None, MsgButtons::Ok, choice});
  return Take(files, "open-file dialog", std::optional<std::string>{});
}

std::vector<std::string> FakePrompt::ChooseOpenFiles(const FileChoice& choice) {
  events.push_back({PromptEvent::Kind::OpenFiles, choice.title, MsgIcon::None, MsgButtons::Ok, choice});
  return Take(fileLists, "open-files dialog", std::vector<std::string>{});
}

std::optional<std::string> FakePrompt::ChooseSaveFile(const FileChoice& choice) {
  events.push_back({PromptEvent::Kind::SaveFile, choice.title, MsgIcon::None, MsgButtons::Ok, choice});
  // Shares its queue with ChooseOpenFile, so a test must queue open and save answers in the order
  // the dialogs come.
  return Take(files, "save-file dialog", std::optional<std::string>{});
}

std::string FakePrompt::BrowseForFolder(const std::string& title, const std::string& initialFolder) {
  FileChoice c;
  c.title = title;
  // The starting folder is logged in the initialName field of the choice.
  c.initialName = initialFolder;
  events.push_back({PromptEvent::Kind::Folder, title, MsgIcon::None, MsgButtons::Ok, c});
  return Take(folders, "folder browser", std::string{});
}

std::optional<SceneNameAnswer> FakePrompt::AskSceneName(const std::string& root,
                                                        const std::string& currentName) {
  FileChoice c;
  c.initialName = root;
  // The current name goes into the event's text and the root into choice.initialName.
  events.push_back({PromptEvent::Kind::SceneName, currentName, MsgIcon::None, MsgButtons::Ok, c});
  return Take(sceneNames, "scene-name dialog", std::optional<SceneNameAnswer>{});
}

MsgAnswer FakePrompt::AskSaveChanges(const std::string& text) {
  events.push_back({PromptEvent::Kind::SaveChanges, text, MsgIcon::Exclamation, MsgButtons::YesNoCancel, {}});
  return Take(saveChanges, "save-changes question", MsgAnswer::Cancel);
}

void FakePrompt::ShowProgressNotice(const std::string& text) {
  progressOpen = true;
  events.push_back({PromptEvent::Kind::Progress, text, MsgIcon::None, MsgButtons::Ok, {}});
}

void FakePrompt::SetProgressText(const std::string& text) {
  events.push_back({PromptEvent::Kind::ProgressText, text, MsgIcon::None, MsgButtons::Ok, {}});
}

void FakePrompt::CloseProgressNotice() {
  progressOpen = false;
  events.push_back({PromptEvent::Kind::ProgressClose, {}, MsgIcon::None, MsgButtons::Ok, {}});
}

bool FakePrompt::CancelRequested() {
  if (cancelAfterProgressTexts < 0) return false;
  // Counts over the whole log, so closing a notice does not restart the count, and the text given
  // to ShowProgressNotice is not counted. With a limit of 2 the answer turns true after the second
  // SetProgressText; with 0 it is true at once.
  const auto shown = std::count_if(events.begin(), events.end(), [](const PromptEvent& e) {
    return e.kind == PromptEvent::Kind::ProgressText;
  });
  return shown >= cancelAfterProgressTexts;
}

void FakePrompt::BeginBusy() {
  ++busyDepth;
  events.push_back({PromptEvent::Kind::BusyBegin, {}, MsgIcon::None, MsgButtons::Ok, {}});
}

void FakePrompt::EndBusy() {
  // Balanced calls bring the depth back to 0; an extra EndBusy leaves it negative, which a test
  // can check.
  --busyDepth;
  events.push_back({PromptEvent::Kind::BusyEnd, {}, MsgIcon::None, MsgButtons::Ok, {}});
}

}  // namespace pelio::test
