/*
 * Connects the form for an action's properties to the model. Load copies the action into the
 * widgets; edits travel back through CommitEdit, StepInterval or the click handlers, which wrap
 * each model change in Commit. The sound widgets are handed to a CSoundControls that uses the same
 * Commit, while the preview switch acts on the action directly.
 */
#include "properties/PropertyAction.h"

#include <QKeyEvent>

#include "model/Action.h"
#include "properties/SoundControls.h"
#include "res/Strings.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"
#include "ui_PropertyAction.h"

namespace pelio {

CPropertyAction::CPropertyAction(CPelioSceneDoc& doc, QWidget* parent)
    : CPropertyDlg(doc, parent), ui_(std::make_unique<Ui::CPropertyAction>()) {
  ui_->setupUi(this);
  SetTexts({{ui_->nameGroup, str::PropsGroupName},
            {ui_->soundGroup, str::PropsGroupSound},
            {ui_->animationGroup, str::PropsGroupAnimation},
            {ui_->timeUnitGroup, str::PropsGroupTimeUnit},
            {ui_->useBKSoundCheck, str::PropsUseBKSound},
            {ui_->playButton, str::PropsPlaySound},
            {ui_->clearButton, str::PropsClearSound},
            {ui_->chooseButton, str::PropsChoose},
            {ui_->loopSoundCheck, str::PropsLoopSound},
            {ui_->loopAnimationCheck, str::PropsLoopAnimation},
            {ui_->unitLabel, str::PropsIntervalUnit},
            {ui_->noteLabel, str::PropsIntervalNote},
            {ui_->previewButton, str::PropsPreviewAction}});
  // Load swaps the label between these two texts, so both are passed for the fitting.
  FitButtonToTexts(ui_->previewButton, {str::PropsPreviewAction, str::PropsStopAction});
  sound_ = new CSoundControls(
      doc, {ui_->soundCombo, ui_->playButton, ui_->clearButton, ui_->chooseButton, ui_->loopSoundCheck}, this,
      [this](const std::function<void()>& f) { Commit(f); });
  // clicked comes from the user and not from setChecked, so filling the box in Load does not
  // commit the value again. The target is looked up at the click, because the page can be given
  // another action after construction.
  connect(ui_->useBKSoundCheck, &QCheckBox::clicked, this,
          [this](bool checked) { Commit([&] { Target()->SetUseBKSound(checked); }); });
  connect(ui_->loopAnimationCheck, &QCheckBox::clicked, this,
          [this](bool checked) { Commit([&] { Target()->SetLoopAnimation(checked); }); });
  connect(ui_->intervalSpin, &CSpinButton::Stepped, this, &CPropertyAction::StepInterval);
  connect(ui_->previewButton, &QPushButton::clicked, this, [this] {
    if (CAction* action = Target()) action->SetPlaying(!action->IsPlaying());
    Refresh();
  });
  InstallKeyHandling();
}

// Defined here because the header only forward-declares the form class, and unique_ptr needs the
// complete type to delete it.
CPropertyAction::~CPropertyAction() = default;

CAction* CPropertyAction::Target() const {
  // The cast is unchecked, so this page may only be given actions as targets. A missing target
  // stays null, which the edit and step paths test for; Load expects one to be set.
  return static_cast<CAction*>(GetTarget());
}

void CPropertyAction::Load() {
  CAction* action = Target();
  // While held off, the fields still show the action's values but cannot be changed. The preview
  // button does not depend on this, only on the action having images.
  const bool editable = !HeldOff();
  SetEditText(ui_->nameEdit, Q(action->GetName()));
  ui_->useBKSoundCheck->setChecked(action->GetUseBKSound());
  ui_->loopAnimationCheck->setChecked(action->GetLoopAnimation());
  SetEditText(ui_->intervalEdit, QString::number(action->GetAnimationInterval()));
  for (QWidget* w :
       std::initializer_list<QWidget*>{ui_->nameEdit, ui_->useBKSoundCheck, ui_->loopAnimationCheck,
                                       ui_->intervalEdit, ui_->intervalSpin})
    w->setEnabled(editable);
  sound_->Load(*action, editable);
  ui_->previewButton->setText(Q(action->IsPlaying() ? str::PropsStopAction : str::PropsPreviewAction));
  ui_->previewButton->setEnabled(action->ImageCount() > 0);
}

void CPropertyAction::CommitEdit(QLineEdit* edit) {
  CAction* action = Target();
  if (!action) return;
  if (edit == ui_->nameEdit) {
    const std::string text = edit->text().toStdString();
    Commit([&] { CommitObjectName(*action, text); });
  } else if (edit == ui_->intervalEdit) {
    const std::optional<int> ms = ReadNumber(edit, NumberKind::Unsigned, kMaxAnimationInterval);
    // An empty result from ReadNumber commits nothing, so the action keeps its interval.
    if (ms) Commit([&] { action->SetAnimationInterval(*ms); });
  }
}

void CPropertyAction::StepInterval(int delta) {
  CAction* action = Target();
  if (!action) return;
  // Steps from the action's stored interval, not from the text in the box: with 100 stored, one
  // step down commits 99 whatever has been typed and not yet committed.
  const int interval = action->GetAnimationInterval();
  // At the maximum an upward step ends before Commit, so no unchanged value is committed.
  if (delta > 0 && interval >= kMaxAnimationInterval) return;
  Commit([&] { action->SetAnimationInterval(interval + delta); });
}

bool CPropertyAction::eventFilter(QObject* watched, QEvent* e) {
  // The arrow keys in the interval box step it like the spin beside it.
  if (watched == ui_->intervalEdit && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      StepInterval(key == Qt::Key_Up ? 1 : -1);
      // Returning true keeps the key from the line edit; other keys and widgets go on to the base
      // class.
      return true;
    }
  }
  return CPropertyDlg::eventFilter(watched, e);
}

}  // namespace pelio
