#pragma once
// Helpers shared by the editor's suites: a settings file of the test's own, and a prompt
// that records what it was asked instead of showing anything.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "env/UserPrompt.h"

namespace pelio::apptest {

// A temporary folder whose PelioScene.ini the editor uses while the object lives.
class SettingsFile {
 public:
  SettingsFile() { qputenv("PELIO_SETTINGS", Path().toUtf8()); }
  ~SettingsFile() { qunsetenv("PELIO_SETTINGS"); }
  QString Path() const { return dir_.filePath(QStringLiteral("PelioScene.ini")); }
  std::string PathText() const { return Path().toStdString(); }
  QString Folder() const { return dir_.path(); }
  void Write(const QByteArray& text) const {
    QFile f(Path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QByteArray Read() const {
    QFile f(Path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

 private:
  QTemporaryDir dir_;
};

struct RecordingPrompt : IUserPrompt {
  struct Message {
    std::string text;
    MsgIcon icon;
  };
  std::vector<Message> messages;
  MsgAnswer ShowMessage(const std::string& text, MsgIcon icon, MsgButtons) override {
    messages.push_back({text, icon});
    return MsgAnswer::Ok;
  }
  std::optional<std::string> ChooseOpenFile(const FileChoice&) override { return std::nullopt; }
  std::vector<std::string> ChooseOpenFiles(const FileChoice&) override { return {}; }
  std::optional<std::string> ChooseSaveFile(const FileChoice&) override { return std::nullopt; }
  std::string BrowseForFolder(const std::string&, const std::string&) override { return {}; }
  std::optional<SceneNameAnswer> AskSceneName(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  MsgAnswer AskSaveChanges(const std::string&) override { return MsgAnswer::No; }
  void ShowProgressNotice(const std::string&) override {}
  void SetProgressText(const std::string&) override {}
  void CloseProgressNotice() override {}
  void BeginBusy() override {}
  void EndBusy() override {}
};

}  // namespace pelio::apptest
