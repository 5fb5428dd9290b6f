/*
 * Drives the sound widgets that a page hands over: a combo listing the library's sounds and the
 * play, clear, choose and loop controls. Load binds them to a container and must run again when
 * the container or the library changes, because the combo entries hold plain element pointers.
 * Changes to the model go through the commit callback, while playing goes straight to the library.
 * A timer keeps the play button's text in step with the library.
 */
#include "properties/SoundControls.h"

#include "properties/PropertyDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "document/PelioSceneDoc.h"
#include "document/PropertyRules.h"
#include "model/ElementsLibrary.h"
#include "model/SceneContainer.h"
#include "model/SoundElement.h"
#include "properties/PropertyDlg.h"
#include "res/Strings.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"

namespace pelio {

namespace {

// A sound can end by itself, so the button's text may lag behind by up to this half second.
constexpr int kPlayRefreshMs = 500;

// Turns the number stored with an entry back into its element; the empty entry holds 0 and gives
// null, which SetSound takes as no sound.
CSoundElement* SoundOf(const QComboBox* combo, int index) {
  return reinterpret_cast<CSoundElement*>(combo->itemData(index).value<quintptr>());
}

}  // namespace

CSoundControls::CSoundControls(CPelioSceneDoc& doc, const SoundWidgets& widgets, QWidget* page, Commit commit)
    : QObject(page),
      doc_(doc),
      w_(widgets),
      page_(page),
      commit_(std::move(commit)),
      timer_(new QTimer(this)) {
  // The button reads "stop" while a sound plays: room for either text.
  CPropertyDlg::FitButtonToTexts(w_.play, {str::PropsPlaySound, str::PropsStopSound});
  connect(w_.combo, &QComboBox::activated, this, &CSoundControls::OnSelected);
  connect(w_.play, &QPushButton::clicked, this, &CSoundControls::OnPlay);
  connect(w_.clear, &QPushButton::clicked, this, &CSoundControls::OnClear);
  connect(w_.choose, &QPushButton::clicked, this, &CSoundControls::OnChoose);
  connect(w_.loop, &QCheckBox::clicked, this, &CSoundControls::OnLoop);
  connect(timer_, &QTimer::timeout, this, &CSoundControls::UpdatePlayText);
  timer_->start(kPlayRefreshMs);
  UpdatePlayText();
}

void CSoundControls::Load(CSceneContainer& container, bool editable) {
  container_ = &container;
  QComboBox* combo = w_.combo;
  combo->clear();
  combo->addItem(QString(), QVariant::fromValue<quintptr>(0));
  int selected = 0;
  if (const CElementsLibrary* library = doc_.GetElementsLibrary()) {
    for (int i = 0; i < library->ElementCount(); ++i) {
      CElement* element = library->ElementAt(i);
      if (!element->IsSound()) continue;
      // The count before adding is the index the new entry will get: after the empty entry and two
      // sounds it is 3. The loop index would not do, as elements that are not sounds are skipped.
      if (element == container.GetSound()) selected = combo->count();
      combo->addItem(Q(element->GetName()), QVariant::fromValue(reinterpret_cast<quintptr>(element)));
    }
  }
  combo->setCurrentIndex(selected);
  const bool hasSound = container.GetSound() != nullptr;
  combo->setEnabled(editable);
  w_.choose->setEnabled(editable);
  // Playing changes nothing in the model, so it stays possible when the page is not editable.
  w_.play->setEnabled(hasSound);
  w_.clear->setEnabled(hasSound && editable);
  w_.loop->setEnabled(hasSound && editable);
  w_.loop->setChecked(container.GetLoopSound());
  UpdatePlayText();
}

void CSoundControls::UpdatePlayText() {
  const CElementsLibrary* library = doc_.IsOpen() ? doc_.GetElementsLibrary() : nullptr;
  // Asks about the library as a whole, so the button offers to stop any sound it is playing, not
  // just this container's.
  const QString text = Q(library && library->IsPlaying() ? str::PropsStopSound : str::PropsPlaySound);
  if (w_.play->text() != text) w_.play->setText(text);
}

void CSoundControls::OnSelected(int index) {
  // Looked up before the commit, since a reload during it would rebuild the entries behind the
  // index.
  CSoundElement* sound = SoundOf(w_.combo, index);
  commit_([this, sound] {
    if (container_) container_->SetSound(sound);
  });
}

void CSoundControls::OnPlay() {
  CElementsLibrary* library = doc_.GetElementsLibrary();
  if (!library || !container_) return;
  if (library->IsPlaying())
    library->Stop();
  else if (container_->GetSound())
    library->Play(container_->GetSound());
  UpdatePlayText();
}

void CSoundControls::OnClear() {
  commit_([this] {
    if (container_) container_->SetSound(nullptr);
  });
  // Once the sound is gone, Load disables the clear button, so the focus moves to the page instead
  // of staying on it.
  page_->setFocus(Qt::OtherFocusReason);
}

void CSoundControls::OnChoose() {
  // Works on the document rather than container_, hence no null test here.
  commit_([this] { ChooseContainerSound(doc_); });
}

void CSoundControls::OnLoop(bool checked) {
  commit_([this, checked] {
    if (container_) container_->SetLoopSound(checked);
  });
}

}  // namespace pelio
