/*
 * Builds a form whose fields write to the settings as soon as they change, so there is no cancel
 * path that restores old values. The language box and the client folder each have a store method
 * that sets the value and then saves. Browsing, typing and ticking the box all end in the same
 * folder store, which also refreshes the placeholder. Further rows join the same form and save
 * through the dialog.
 */
#include "shell/OptionsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "env/AppSettings.h"
#include "env/ClientLocator.h"
#include "env/Language.h"
#include "env/UserPrompt.h"
#include "res/Strings.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"

namespace pelio {

COptionsDlg::COptionsDlg(CAppSettings& settings, IUserPrompt& prompt, QWidget* parent)
    : QDialog(parent), settings_(settings), prompt_(prompt) {
  setWindowTitle(Q(str::OptionsTitle));
  auto* layout = new QVBoxLayout(this);
  form_ = new QFormLayout;
  layout->addLayout(form_);

  // The language: the locale's, or one of ours; each named in its own language.
  language_ = new QComboBox(this);
  // Each entry's data is the text that goes into the settings; the entry for the system language
  // carries an empty one.
  language_->addItem(Q(str::OptionsLanguageSystem), QString());
  language_->addItem(Q(str::OptionsLanguageChinese), Q(LanguageSettingText(Language::Chinese)));
  language_->addItem(Q(str::OptionsLanguageEnglish), Q(LanguageSettingText(Language::English)));
  const auto chosen = LanguageFromSetting(settings_.GetLanguage());
  // No recognised language gives index 0, Chinese 1, English 2, matching the order added above.
  // This runs before the signal is connected, so opening the dialog stores nothing.
  language_->setCurrentIndex(!chosen ? 0 : *chosen == Language::Chinese ? 1 : 2);
  auto* languageNote = new QLabel(Q(str::OptionsLanguageNote), this);
  languageNote->setWordWrap(true);
  auto* languageColumn = new QVBoxLayout;
  languageColumn->addWidget(language_);
  languageColumn->addWidget(languageNote);
  form_->addRow(Q(str::OptionsLanguage), languageColumn);
  connect(language_, &QComboBox::currentIndexChanged, this, [this] { StoreLanguage(); });

  // The client's install folder: remembered when the box is ticked, otherwise looked for
  // as always (PELIO_CLIENT_DIR, the client's registry entry).
  clientFolder_ =
      new QLineEdit(QString::fromStdString(settings_.GetString(CAppSettings::kClientInstallDirKey)), this);
  auto* browse = new QPushButton(Q(str::OptionsBrowse), this);
  remember_ = new QCheckBox(Q(str::OptionsRememberFolder), this);
  // A stored folder means the box was ticked. Also set before its signal is connected, to avoid a
  // write on opening.
  remember_->setChecked(!clientFolder_->text().isEmpty());
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(clientFolder_, 1);
  folderRow->addWidget(browse);
  auto* folderColumn = new QVBoxLayout;
  folderColumn->addLayout(folderRow);
  folderColumn->addWidget(remember_);
  form_->addRow(Q(str::OptionsClientFolder), folderColumn);
  ShowFoundFolder();
  connect(browse, &QPushButton::clicked, this, [this] { BrowseClientFolder(); });
  connect(clientFolder_, &QLineEdit::editingFinished, this, [this] {
    // Typing a folder implies keeping it. If this ticks the box, the toggle already stores the
    // folder and the call below repeats it with the same value. An emptied field leaves the box
    // alone and stores an empty folder.
    if (!clientFolder_->text().trimmed().isEmpty()) remember_->setChecked(true);
    StoreClientFolder();
  });
  connect(remember_, &QCheckBox::toggled, this, [this] { StoreClientFolder(); });

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Q(str::OptionsClose), QDialogButtonBox::AcceptRole)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  setMinimumWidth(460);
}

void COptionsDlg::AddSettingRow(const QString& label, QWidget* field) {
  form_->addRow(label, field);
}

void COptionsDlg::Store() {
  settings_.Save();
}

void COptionsDlg::BrowseClientFolder() {
  const std::string folder =
      prompt_.BrowseForFolder(std::string(str::OptionsBrowseTitle), clientFolder_->text().toStdString());
  if (folder.empty()) return;
  // setText() does not emit editingFinished, so the store has to be started here. Ticking a clear
  // box does it through toggled; a box already ticked emits nothing, hence the direct call.
  clientFolder_->setText(QString::fromStdString(folder));
  // A folder picked by hand is meant to be kept; the box can still be cleared.
  if (remember_->isChecked())
    StoreClientFolder();
  else
    remember_->setChecked(true);
}

void COptionsDlg::StoreLanguage() {
  settings_.SetLanguage(language_->currentData().toString().toStdString());
  Store();
}

void COptionsDlg::StoreClientFolder() {
  const QString folder = clientFolder_->text().trimmed();
  // Clearing the box empties the setting but not the field, so ticking it again stores the same
  // folder.
  settings_.SetString(CAppSettings::kClientInstallDirKey,
                      remember_->isChecked() ? folder.toStdString() : std::string());
  Store();
  ShowFoundFolder();
}

void COptionsDlg::ShowFoundFolder() {
  // With nothing remembered the field shows where the client is found without it.
  const std::string found = GetClientInstallDir(nullptr);
  // Qt draws the placeholder just while the field is empty, so this never hides or alters a folder
  // entered there.
  clientFolder_->setPlaceholderText(found.empty() ? Q(str::OptionsClientNotFound)
                                                  : QString::fromStdString(found));
}

}  // namespace pelio
