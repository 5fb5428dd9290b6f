#pragma once
// After a project opened with media that were not where it says: one list of the files
// found beside the project and the ones still missing. A missing file can be located; the
// project is then read again with the files picked. "Skip All" keeps the project as read
// (the missing files left out), "Ask for Each" reads it again asking about each file.
#include <QDialog>
#include <map>
#include <string>

#include "document/MediaLocator.h"

class QPushButton;
class QTreeWidget;

namespace pelio {

class IUserPrompt;

class CMediaReportDlg : public QDialog {
  Q_OBJECT
 public:
  enum class Outcome { Keep, Reopen, AskEach };

  CMediaReportDlg(const MediaReport& report, const std::string& projectTitle, IUserPrompt& prompt,
                  QWidget* parent = nullptr);

  Outcome GetOutcome() const { return outcome_; }
  // Written path -> file the user picked, for the reopen.
  const std::map<std::string, std::string>& Located() const { return located_; }

  QTreeWidget* List() const { return list_; }
  QPushButton* LocateButton() const { return locate_; }
  // Asks for a file for the selected missing row.
  void LocateSelected();
  void SkipAll();
  void AskEach();
  void Confirm();

 private:
  void UpdateButtons();

  IUserPrompt& prompt_;
  Outcome outcome_ = Outcome::Keep;
  std::map<std::string, std::string> located_;
  QTreeWidget* list_ = nullptr;
  QPushButton* locate_ = nullptr;
};

}  // namespace pelio
