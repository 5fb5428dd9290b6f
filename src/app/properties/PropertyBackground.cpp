/*
 * Connects the background page's sound, size and colour widgets to the model. Load fills them from
 * the background and the document, and user changes go back wrapped in Commit. The minimum size
 * belongs to the background but the current design size to the document, so CommitEdit splits into
 * two paths. Colours arrive either from a combo or from the button beside it, and both ways hand a
 * full set of six to CommitColors.
 */
#include "properties/PropertyBackground.h"

#include "document/PelioSceneDoc.h"
#include "env/UserPrompt.h"
#include "model/Background.h"
#include "properties/ColorCombo.h"
#include "properties/SoundControls.h"
#include "res/Strings.h"
#include "shell/CommandTable.h"
#include "ui_PropertyBackground.h"

namespace pelio {

CPropertyBackground::CPropertyBackground(CPelioSceneDoc& doc, QWidget* parent)
    : CPropertyDlg(doc, parent), ui_(std::make_unique<Ui::CPropertyBackground>()) {
  ui_->setupUi(this);
  Ui::CPropertyBackground& f = *ui_;
  SetTexts({{f.titleLabel, str::PropsBackgroundTitle},
            {f.soundGroup, str::PropsGroupSound},
            {f.playButton, str::PropsPlaySound},
            {f.clearButton, str::PropsClearSound},
            {f.chooseButton, str::PropsChoose},
            {f.loopSoundCheck, str::PropsLoopSound},
            {f.sizeGroup, str::PropsDesignSize},
            {f.minSizeLabel, str::PropsMinSize},
            {f.currentSizeLabel, str::PropsCurrentSize},
            {f.minWidthLabel, str::PropsWidth},
            {f.minHeightLabel, str::PropsHeight},
            {f.curWidthLabel, str::PropsWidth},
            {f.curHeightLabel, str::PropsHeight},
            {f.defaultMinButton, str::PropsSetDefault},
            {f.setMinimumButton, str::PropsSetMinimum},
            {f.colorGroup, str::PropsColors},
            {f.bkColorLabel, str::PropsColorBackground},
            {f.friendColorLabel, str::PropsColorFriend},
            {f.selfColorLabel, str::PropsColorSelf},
            {f.msgColorLabel, str::PropsColorMessage},
            {f.sysLinkColorLabel, str::PropsColorSysLink},
            {f.sysMsgColorLabel, str::PropsColorSysMsg},
            {f.bkColorButton, str::PropsChoose},
            {f.friendColorButton, str::PropsChoose},
            {f.selfColorButton, str::PropsChoose},
            {f.msgColorButton, str::PropsChoose},
            {f.sysLinkColorButton, str::PropsChoose},
            {f.sysMsgColorButton, str::PropsChoose},
            {f.previewColorCheck, str::PropsPreviewColor}});
  sound_ =
      new CSoundControls(doc, {f.soundCombo, f.playButton, f.clearButton, f.chooseButton, f.loopSoundCheck},
                         this, [this](const std::function<void()>& commit) { Commit(commit); });

  // The position in this array is the colour's index in BackgroundColors, in Load, in the
  // ColorChanged handler and in ChooseColor. The button array must keep the same order, or a
  // button would change another row's colour.
  combos_ = {f.bkColorCombo,  f.friendColorCombo,  f.selfColorCombo,
             f.msgColorCombo, f.sysLinkColorCombo, f.sysMsgColorCombo};
  const std::array<QPushButton*, 6> buttons = {f.bkColorButton,  f.friendColorButton,  f.selfColorButton,
                                               f.msgColorButton, f.sysLinkColorButton, f.sysMsgColorButton};
  for (size_t i = 0; i < combos_.size(); ++i) {
    CColorCombo* combo = combos_[i];
    // Installing a chooser also makes the palette's button for other colours visible. The prompt
    // is fetched at each use, and a missing one counts as nothing chosen, which the combo ignores.
    combo->SetColorChooser([this](uint32_t initial) -> std::optional<uint32_t> {
      IUserPrompt* prompt = doc_.GetUserPrompt();
      return prompt ? prompt->ChooseColor(initial) : std::nullopt;
    });
    // A pick in any combo sets all six colours from the combos; only the changed one records.
    connect(combo, &CColorCombo::ColorChanged, this, [this] {
      BackgroundColors colors{};
      for (size_t k = 0; k < combos_.size(); ++k) colors[k] = combos_[k]->GetColor();
      Commit([&] { CommitColors(*Target(), colors); });
    });
    // The index is captured by value, since the loop variable is gone by the time a button is
    // clicked.
    connect(buttons[i], &QPushButton::clicked, this, [this, i] { ChooseColor(i); });
  }
  connect(f.defaultMinButton, &QPushButton::clicked, this, [this] {
    Commit([&] { Target()->SetMinSize(CBackground::kDefaultMinWidth, CBackground::kDefaultMinHeight); });
  });
  // Sets the document's current design size to the background's minimum; the button above it in
  // this constructor changes the minimum itself.
  connect(f.setMinimumButton, &QPushButton::clicked, this,
          [this] { Commit([&] { doc_.SetDesignSize(Target()->GetMinWidth(), Target()->GetMinHeight()); }); });
  connect(f.previewColorCheck, &QCheckBox::clicked, this,
          [this](bool checked) { Commit([&] { Target()->SetPreviewColor(checked); }); });
  InstallKeyHandling();
}

CPropertyBackground::~CPropertyBackground() = default;

CBackground* CPropertyBackground::Target() const {
  // Unchecked cast: the page may only be given backgrounds as targets. Null passes through, and
  // Load relies on a target being set.
  return static_cast<CBackground*>(GetTarget());
}

void CPropertyBackground::Load() {
  CBackground* b = Target();
  Ui::CPropertyBackground& f = *ui_;
  // The sound controls are always editable here, whereas the action page passes a flag that
  // depends on HeldOff.
  sound_->Load(*b, true);
  SetEditText(f.minWidthEdit, QString::number(b->GetMinWidth()));
  SetEditText(f.minHeightEdit, QString::number(b->GetMinHeight()));
  // Resetting makes sense only if at least one dimension differs from its default.
  f.defaultMinButton->setEnabled(b->GetMinWidth() != CBackground::kDefaultMinWidth ||
                                 b->GetMinHeight() != CBackground::kDefaultMinHeight);
  ShowDraggedSize(doc_.GetDesignWidth(), doc_.GetDesignHeight());
  const BackgroundColors colors = ColorsOf(*b);
  // SetColor emits no signal, so loading does not commit. It also brings all six combos in line
  // with the model, which the ColorChanged handler needs because it reads every combo, not just
  // the one picked from.
  for (size_t i = 0; i < combos_.size(); ++i) combos_[i]->SetColor(colors[i]);
  f.previewColorCheck->setChecked(b->GetPreviewColor());
}

// Takes the size from the caller instead of the document, so it can show a size the document does
// not hold yet; Load passes the document's own. Only widgets change, and without a target the call
// does nothing.
void CPropertyBackground::ShowDraggedSize(int width, int height) {
  const CBackground* b = Target();
  if (!b) return;
  SetEditText(ui_->curWidthEdit, QString::number(width));
  SetEditText(ui_->curHeightEdit, QString::number(height));
  // The button is enabled while the shown size differs from the minimum in either dimension, since
  // otherwise pressing it would change nothing.
  ui_->setMinimumButton->setEnabled(width != b->GetMinWidth() || height != b->GetMinHeight());
}

void CPropertyBackground::CommitEdit(QLineEdit* edit) {
  CBackground* b = Target();
  Ui::CPropertyBackground& f = *ui_;
  const bool minimum = edit == f.minWidthEdit || edit == f.minHeightEdit;
  const bool current = edit == f.curWidthEdit || edit == f.curHeightEdit;
  // Other line edits are ignored, so below this point an edit that is not a minimum field is a
  // current-size field.
  if (!b || (!minimum && !current)) return;
  const std::optional<int> value = ReadNumber(edit, NumberKind::Unsigned, kMaxPageSize);
  if (!value) return;
  const bool width = edit == f.minWidthEdit || edit == f.curWidthEdit;
  if (minimum) {
    // One field was edited, so the other dimension comes from the model. With a minimum of 300 x
    // 200, typing 350 as the width commits 350 x 200, and typing 250 as the height commits 300 x
    // 250.
    const int w = width ? *value : b->GetMinWidth();
    const int h = width ? b->GetMinHeight() : *value;
    Commit([&] { CommitMinSize(*b, w, h, *value); });
  } else {
    // Same pairing for the current size, with the missing dimension taken from the document. The
    // last argument tells CommitDesignSize whether the width was the edited one.
    const int w = width ? *value : doc_.GetDesignWidth();
    const int h = width ? doc_.GetDesignHeight() : *value;
    Commit([&] { CommitDesignSize(doc_, w, h, width); });
  }
}

// Starts from the model's colours and replaces the one at index, leaving the other five as they
// are. The dialog runs before Commit, so cancelling it commits nothing. The index must be below
// six, which the constructor's loop ensures.
void CPropertyBackground::ChooseColor(size_t index) {
  CBackground* b = Target();
  IUserPrompt* prompt = doc_.GetUserPrompt();
  if (!b || !prompt) return;
  BackgroundColors colors = ColorsOf(*b);
  const std::optional<uint32_t> chosen = prompt->ChooseColor(colors[index]);
  if (!chosen) return;
  colors[index] = *chosen;
  Commit([&] { CommitColors(*b, colors); });
}

}  // namespace pelio
