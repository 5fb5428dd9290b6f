#pragma once
// The options dialog ("选项", Edit menu): the interface language, the Pelio client's
// install folder, and the settings that later features add as rows of its form. Every
// change is written to PelioScene.ini at once; the dialog only closes.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;

namespace pelio {

class CAppSettings;
class IUserPrompt;

class COptionsDlg : public QDialog {
  Q_OBJECT
 public:
  COptionsDlg(CAppSettings& settings, IUserPrompt& prompt, QWidget* parent = nullptr);

  // A further setting: its label and the field that edits it (which stores its own
  // changes through Store()).
  void AddSettingRow(const QString& label, QWidget* field);
  // Writes the settings file now.
  void Store();

  QComboBox* LanguageBox() const { return language_; }
  QLineEdit* ClientFolderEdit() const { return clientFolder_; }
  QCheckBox* RememberFolderBox() const { return remember_; }
  // Asks for the client's folder through the prompt, as the Browse button does.
  void BrowseClientFolder();

 private:
  void StoreLanguage();
  void StoreClientFolder();
  void ShowFoundFolder();

  CAppSettings& settings_;
  IUserPrompt& prompt_;
  QFormLayout* form_;
  QComboBox* language_;
  QLineEdit* clientFolder_;
  QCheckBox* remember_;
};

}  // namespace pelio
