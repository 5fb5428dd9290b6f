/*
 * Shows the four texts of the scene's CSceneInfo and writes an edited one back through Commit,
 * while a key filter on the name box drops unwanted characters before they are typed.
 */
#include "properties/PropertyScene.h"

#include <QKeyEvent>

#include "model/SceneInfo.h"
#include "res/Strings.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"
#include "ui_PropertyScene.h"

namespace pelio {

CPropertyScene::CPropertyScene(CPelioSceneDoc& doc, QWidget* parent)
    : CPropertyDlg(doc, parent), ui_(std::make_unique<Ui::CPropertyScene>()) {
  ui_->setupUi(this);
  SetTexts({{ui_->nameGroup, str::PropsGroupName},
            {ui_->authorGroup, str::PropsGroupAuthor},
            {ui_->authorLabel, str::PropsAuthorName},
            {ui_->mailLabel, str::PropsMail},
            {ui_->homepageLabel, str::PropsHomepage}});
  // Comes after setupUi, because only child widgets that exist by now receive the event filter.
  InstallKeyHandling();
}

CPropertyScene::~CPropertyScene() = default;

void CPropertyScene::Load() {
  const auto* info = static_cast<const CSceneInfo*>(GetTarget());
  SetEditText(ui_->nameEdit, Q(info->GetName()));
  SetEditText(ui_->authorEdit, Q(info->GetAuthor()));
  SetEditText(ui_->mailEdit, Q(info->GetMail()));
  SetEditText(ui_->homepageEdit, Q(info->GetHomepage()));
}

// The target may be null here: info is used only inside the lambda, and Commit returns before
// running it when there is no target. The text is copied beforehand, so a reload of the box during
// the commit cannot change what is stored.
void CPropertyScene::CommitEdit(QLineEdit* edit) {
  auto* info = static_cast<CSceneInfo*>(GetTarget());
  const std::string text = edit->text().toStdString();
  Commit([&] {
    if (edit == ui_->nameEdit)
      CommitSceneName(*info, text);
    else if (edit == ui_->authorEdit)
      info->SetAuthor(text);
    else if (edit == ui_->mailEdit)
      info->SetMail(text);
    else if (edit == ui_->homepageEdit)
      info->SetHomepage(text);
  });
}

bool CPropertyScene::eventFilter(QObject* watched, QEvent* e) {
  // Characters a folder name cannot hold never reach the name as they are typed.
  if (watched == ui_->nameEdit && e->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(e)->text();
    // Keys without text, such as the arrows, and those with longer text go on to the base class,
    // which handles Enter, Escape and the shortcuts.
    if (text.size() == 1 && IsSwallowedSceneNameKey(text.at(0).unicode())) return true;
  }
  return CPropertyDlg::eventFilter(watched, e);
}

}  // namespace pelio
