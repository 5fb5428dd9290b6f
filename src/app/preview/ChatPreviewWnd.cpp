/*
 * Plays the document's scene through session_ and shows it in view_. Hints that may change the
 * scene start rebuild_, and Rebuild regenerates the session at the view's size, reloads pictures
 * if the media changed, then refreshes the picker and timers. Ticks, picked actions and resizes
 * change the session first and then call ShowState. tick_ advances the action while frames_ only
 * repaints animated pictures; StartTimers starts both only while the window is visible.
 */
#include "preview/ChatPreviewWnd.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "document/PelioSceneDoc.h"
#include "env/StringUtil.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "preview/ChatPreviewView.h"
#include "res/Strings.h"
#include "shell/QtText.h"

namespace pelio {

namespace {

// Animated pictures change at most this often on screen.
constexpr int kFrameRepaintMs = 50;
// The shortest timer the client runs an action at.
constexpr int kShortestIntervalMs = 10;

// Hints after which the generated scene may be different.
bool ChangesTheScene(Hint hint) {
  // Only the listed hints are ignored. A hint not named here causes a rebuild, so a new one may
  // cost time but cannot leave the preview stale.
  switch (hint) {
    case Hint::ImageSelected:
    case Hint::ImageUnselected:
    case Hint::ImageTracking:
    case Hint::ActionSelected:
    case Hint::ActionTimeChanged:
    case Hint::ActionPlayingChanged:
    case Hint::BackgroundSelected:
    case Hint::SceneInfoSelected:
    case Hint::ElementSelected:
    case Hint::DesignAreaTracking:
    case Hint::ElementDropped:
      return false;
    default:
      return true;
  }
}

}  // namespace

CChatPreviewWnd::CChatPreviewWnd(CPelioSceneDoc& doc, QWidget* parent)
    : QWidget(parent, Qt::Window), doc_(doc), pictures_([this](const std::string& source) {
        // Looks in media_ at the time of the call, so media_ must be filled before pictures are
        // loaded. An unknown source gives an empty string.
        auto it = media_.find(source);
        return it == media_.end() ? std::string() : it->second;
      }) {
  // Closing deletes the object, so it must be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  picker_ = new QComboBox(this);
  picker_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  view_ = new CChatPreviewView(session_, pictures_, this);
  view_->SetClock(
      [this] { return actionClock_.isValid() ? static_cast<double>(actionClock_.elapsed()) : 0.0; });

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(6, 4, 6, 4);
  bar->addWidget(new QLabel(Q(str::PreviewActionLabel), this));
  bar->addWidget(picker_);
  bar->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(bar);
  layout->addWidget(view_, 1);

  rebuild_.setSingleShot(true);
  // With no delay the timer fires once pending events are handled, and starting it again while it
  // waits still gives one rebuild.
  rebuild_.setInterval(0);
  connect(&rebuild_, &QTimer::timeout, this, &CChatPreviewWnd::Rebuild);
  connect(&tick_, &QTimer::timeout, this, &CChatPreviewWnd::OnTick);
  frames_.setInterval(kFrameRepaintMs);
  connect(&frames_, &QTimer::timeout, view_, qOverload<>(&QWidget::update));
  connect(picker_, qOverload<int>(&QComboBox::activated), this, &CChatPreviewWnd::OnActionPicked);
  connect(view_, &CChatPreviewView::Resized, this, &CChatPreviewWnd::OnViewResized);

  doc_.AddView(this);
  // The chat window starts at the design size.
  ApplyMinimumSize();
  const QSize design(std::max(1, doc_.GetDesignWidth()), std::max(1, doc_.GetDesignHeight()));
  view_->resize(design);
  adjustSize();
  // adjustSize may give the view another size than the design's; this corrects the window by the
  // difference.
  ResizeChatWindow(design);
  Rebuild();
}

CChatPreviewWnd::~CChatPreviewWnd() {
  doc_.RemoveView(this);
}

void CChatPreviewWnd::OnUpdate(IDocView*, Hint hint, CSceneObject*) {
  if (hint == Hint::ContentsDeleted) {
    tick_.stop();
    frames_.stop();
    media_.clear();
    pictures_.Clear();
    // Assigned in place because view_ holds a reference to this very object. It comes before
    // FillPicker, which reads the session's current action.
    session_ = CChatPreviewSession();
    FillPicker();
    ShowState();
    return;
  }
  // Rebuild keeps the loaded pictures when the media map compares equal, so a reload has to empty
  // them here.
  if (hint == Hint::ElementReloaded) pictures_.Clear();
  if (ChangesTheScene(hint)) ScheduleRebuild();
}

QSize CChatPreviewWnd::ChatWindowSize() const {
  return view_->size();
}

void CChatPreviewWnd::ResizeChatWindow(const QSize& size) {
  // What surrounds the view keeps its size, so only the difference is added. With a 520 x 360
  // window around a 500 x 320 view, asking for 600 x 400 gives 620 x 440.
  resize(this->size() + size.expandedTo(view_->minimumSize()) - view_->size());
}

QImage CChatPreviewWnd::Picture() const {
  return view_->Picture();
}

bool CChatPreviewWnd::SaveScreenshots(const QDir& dir) {
  constexpr int kTicks = 12;
  auto shot = [&](const QSize& size, const QString& name) {
    ResizeChatWindow(size);
    // Delivers the resize first, so that the session has the new size before the action starts.
    QApplication::processEvents();
    OnActionPicked(session_.ActionCount() > 0 ? 1 : 0);
    // setCurrentIndex does not emit activated, so the picker follows without starting the action
    // again.
    picker_->setCurrentIndex(static_cast<int>(session_.Action()) + 1);
    for (int k = 0; k < kTicks; ++k) session_.Tick();
    ShowState();
    QApplication::processEvents();
    return grab().save(dir.filePath(name));
  };
  const bool design =
      shot(QSize(doc_.GetDesignWidth(), doc_.GetDesignHeight()), QStringLiteral("chat-preview.png"));
  // The call stands before the &&, so the wide picture is taken even if the first one failed.
  return shot(QSize(500, 320), QStringLiteral("chat-preview-wide.png")) && design;
}

void CChatPreviewWnd::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  StartTimers();
}

void CChatPreviewWnd::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  tick_.stop();
  frames_.stop();
}

void CChatPreviewWnd::ScheduleRebuild() {
  rebuild_.start();
}

void CChatPreviewWnd::ApplyMinimumSize() {
  const CBackground* bg = doc_.IsOpen() ? doc_.GetBackground() : nullptr;
  const QSize least =
      bg ? QSize(std::max(1, bg->GetMinWidth()), std::max(1, bg->GetMinHeight())) : QSize(1, 1);
  view_->setMinimumSize(least);
}

void CChatPreviewWnd::Rebuild() {
  // Cancels a waiting rebuild, since this one already covers its edits.
  rebuild_.stop();
  ApplyMinimumSize();
  const QSize size = ChatWindowSize();
  const bool started = doc_.IsOpen() && session_.Rebuild(doc_, size.width(), size.height());
  if (started) {
    if (session_.Media() != media_) {
      // media_ is set before LoadAll, whose lookups read it. Edits that leave the media alone keep
      // the pictures already loaded.
      media_ = session_.Media();
      pictures_.Clear();
    }
    // Pictures that cannot be read are left out, as the client leaves them out.
    std::string failed;
    pictures_.LoadAll(session_.Images(), failed);
    actionClock_.start();
  }
  FillPicker();
  StartTimers();
  ShowState();
}

void CChatPreviewWnd::FillPicker() {
  picker_->clear();
  picker_->addItem(Q(str::PreviewNoAction));
  if (const CActionList* list = doc_.IsOpen() ? doc_.GetActionList() : nullptr)
    for (int i = 0; i < list->ActionCount() && i < session_.ActionCount(); ++i)
      picker_->addItem(Q(list->ActionAt(i)->GetName()));
  // Entry 0 means no action, so action n sits at index n + 1: the third action, number 2, is entry
  // 3. OnActionPicked subtracts the 1 again, which turns entry 0 into -1.
  picker_->setCurrentIndex(static_cast<int>(session_.Action()) + 1);
}

void CChatPreviewWnd::OnActionPicked(int index) {
  if (!session_.IsLoaded()) return;
  session_.ChooseAction(index - 1);
  actionClock_.start();
  StartTimers();
  ShowState();
}

void CChatPreviewWnd::OnViewResized(int width, int height) {
  session_.Resize(width, height);
  UpdateTitle();
  ShowState();
}

void CChatPreviewWnd::OnTick() {
  session_.Tick();
  // Checked after the tick, which may have ended the action; the last state is still shown below.
  if (!session_.IsRunning()) tick_.stop();
  ShowState();
}

void CChatPreviewWnd::StartTimers() {
  // A hidden window starts no timers; showEvent calls this again.
  if (!isVisible()) return;
  if (session_.IsRunning()) {
    // An interval of 0 becomes 10 ms and one of 90000 becomes 60000; fractions are cut, so 33.3
    // gives 33.
    const double ms = std::clamp(session_.IntervalMs(), static_cast<double>(kShortestIntervalMs), 60000.0);
    tick_.start(static_cast<int>(ms));
  } else {
    tick_.stop();
  }
  if (session_.IsLoaded() && pictures_.HasAnimation())
    frames_.start();
  else
    frames_.stop();
}

// An error is shown only for an open document whose session did not load. In other cases the empty
// message lets the view draw the scene, or a plain background when nothing is loaded.
void CChatPreviewWnd::ShowState() {
  if (doc_.IsOpen() && !session_.IsLoaded() && !session_.LastError().empty())
    view_->SetMessage(FillIn(str::PreviewFailed, session_.LastError()));
  else
    view_->SetMessage(std::string());
  UpdateTitle();
  // SetMessage repaints only when its text changes, so a new scene state needs this call.
  view_->update();
}

void CChatPreviewWnd::UpdateTitle() {
  const QSize size = ChatWindowSize();
  setWindowTitle(Q(FillIn(str::PreviewTitle, std::to_string(size.width()), std::to_string(size.height()))));
}

}  // namespace pelio
