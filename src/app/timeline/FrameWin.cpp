#include "timeline/FrameWin.h"

#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "document/PelioSceneDoc.h"
#include "shell/CommandTable.h"
#include "shell/FlatButton.h"
#include "shell/QtText.h"
#include "timeline/FrameView.h"
#include "timeline/LayerView.h"
#include "timeline/TimelineCommands.h"
#include "timeline/TimelineGeometry.h"
#include "timeline/TimelinePictures.h"

namespace pelio {

using namespace timeline;

namespace {

constexpr int kButtonStrip = 18;

}  // namespace

CFrameWin::CFrameWin(QWidget* parent)
    : QFrame(parent),
      grid_(new CFrameView(this)),
      horz_(new QScrollBar(Qt::Horizontal, this)),
      vert_(new QScrollBar(Qt::Vertical, this)),
      keyButton_(new CFlatButton(this)),
      tweenButton_(new CFlatButton(this)) {
  // Clicks on the pane's strips and buttons leave the keys with the grid.
  setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(grid_);
  horz_->setObjectName(QStringLiteral("HorzScrollBar-1200"));
  vert_->setObjectName(QStringLiteral("VertScrollBar-1201"));
  for (size_t i = 0; i < fillers_.size(); ++i) {
    auto* filler = new QWidget(this);
    filler->setObjectName(QStringLiteral("Filler-%1").arg(1202 + static_cast<int>(i)));
    filler->setAutoFillBackground(true);
    fillers_[i] = filler;
  }
  // The buttons sit on the filler of the strip's left end.
  keyButton_->raise();
  tweenButton_->raise();
  keyButton_->setObjectName(QStringLiteral("KeyFrameButton-%1").arg(cmd::kKeyFrame));
  tweenButton_->setObjectName(QStringLiteral("TweenButton-%1").arg(cmd::kTween));
  grid_->SetScrollBars(horz_, vert_);
  connect(keyButton_, &QToolButton::clicked, this, &CFrameWin::OnKeyFrameButton);
  connect(tweenButton_, &QToolButton::clicked, this, &CFrameWin::OnTweenButton);
  Show(keyButton_, keyShown_, CTimelineCommands::InitialKeyFrameButton());
  Show(tweenButton_, tweenShown_, CTimelineCommands::InitialTweenButton());
  LayOut();
}

CFrameWin::~CFrameWin() {
  if (doc_) doc_->RemoveView(this);
}

void CFrameWin::Attach(CPelioSceneDoc* doc) {
  if (doc_) doc_->RemoveView(this);
  doc_ = doc;
  if (doc_) doc_->AddView(this);
  grid_->Attach(doc);
  RefreshButtons();
}

void CFrameWin::SetLayerView(CLayerView* layers) {
  grid_->SetLayerView(layers);
}

void CFrameWin::SetCommandSink(std::function<void(int)> sink) {
  grid_->SetCommandSink(std::move(sink));
}

int CFrameWin::StripHeight() const {
  // The strip holds the 16-pixel buttons one pixel below its top, whatever height the
  // desktop gives its scroll bars.
  return std::max(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, horz_), kButtonStrip);
}

void CFrameWin::LayOut() {
  const QRect client = contentsRect();
  const int vw = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vert_);
  const int hh = StripHeight();
  const int a = client.width() - vw;
  const int b = client.height() - hh;
  auto place = [&client](QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(client.left() + x, client.top() + y, std::max(0, width), std::max(0, height));
  };
  place(grid_, 0, 0, a, b);
  place(vert_, a, kRulerHeight, vw, b - kRulerHeight);
  place(keyButton_, 4, b + 1, 16, 16);
  place(tweenButton_, 24, b + 1, 16, 16);
  place(horz_, 46, b, a - 46, hh);
  place(fillers_[0], 0, b, 46, hh);
  place(fillers_[1], a, 0, vw, kRulerHeight);
  place(fillers_[2], a, b, vw, hh);
  grid_->ResetScrollSizes();
}

void CFrameWin::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  LayOut();
}

void CFrameWin::Show(CFlatButton* button, Shown& shown, const ButtonState& state) {
  // The hints come often (every tick of a preview); the state changes seldom.
  if (shown.state == state) return;
  shown.state = state;
  button->SetTip(Q(state.tip));
  button->setEnabled(state.enabled);
  // The pictures wait for the pane's first paint (the row starts collapsed); after it they
  // follow at once.
  if (shown.pictured) ShowPictures(button, shown);
}

void CFrameWin::ShowPictures(CFlatButton* button, Shown& shown) {
  const qreal ratio = devicePixelRatioF();
  if (!shown.state || (shown.ratio == ratio && shown.pictured == shown.state)) return;
  shown.pictured = shown.state;
  shown.ratio = ratio;
  const QPixmap normal = TimelinePicture(shown.state->normal, ratio);
  button->SetPictures(shown.state->hasHot ? TimelinePicture(shown.state->hot, ratio) : QPixmap(), normal);
}

void CFrameWin::paintEvent(QPaintEvent* e) {
  // The buttons are painted after this pane, so they show their pictures in this pass.
  ShowPictures(keyButton_, keyShown_);
  ShowPictures(tweenButton_, tweenShown_);
  QFrame::paintEvent(e);
}

void CFrameWin::RefreshButtons() {
  if (!doc_ || !doc_->IsOpen()) {
    Show(keyButton_, keyShown_, CTimelineCommands::InitialKeyFrameButton());
    Show(tweenButton_, tweenShown_, CTimelineCommands::InitialTweenButton());
    return;
  }
  Show(keyButton_, keyShown_, CTimelineCommands::KeyFrameButton(*doc_));
  Show(tweenButton_, tweenShown_, CTimelineCommands::TweenButton(*doc_));
}

void CFrameWin::OnUpdate(IDocView* /*sender*/, Hint hint, CSceneObject* /*object*/) {
  switch (hint) {
    case Hint::ProjectOpened:
    case Hint::ContentsDeleted:
    case Hint::ImageSelected:
    case Hint::ImageChanged:
    case Hint::ActionSelected:
    case Hint::ActionChanged:
    // The keys and the ruler change the time alone; the buttons follow it, and stay off
    // while the action plays.
    case Hint::ActionTimeChanged:
    case Hint::ActionPlayingChanged:
      RefreshButtons();
      break;
    default:
      break;
  }
}

void CFrameWin::OnKeyFrameButton() {
  if (doc_) CTimelineCommands::ToggleKeyFrame(*doc_);
}

void CFrameWin::OnTweenButton() {
  if (doc_) CTimelineCommands::ToggleTween(*doc_);
}

}  // namespace pelio
