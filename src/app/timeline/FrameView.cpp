/*
 * Turns mouse, keyboard and wheel input into time changes, selections and keyframe commands on the
 * document's current action, and hands its scroll and drag state to CFrameGridPainter. The
 * document reports changes back through OnUpdate, which adjusts the scroll ranges and repaints. A
 * left press starts a drag, moves update it, and the release or CancelDrags ends it. The drag
 * refers to an image of the model, so it must be dropped when that image or the whole contents are
 * deleted. Scroll positions live in the scroll bars alone and count as 0 until SetScrollBars is
 * called.
 */
#include "timeline/FrameView.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "document/PelioSceneDoc.h"
#include "model/Action.h"
#include "model/SceneImage.h"
#include "res/Strings.h"
#include "shell/CanvasFont.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/QtText.h"
#include "timeline/FileDrops.h"
#include "timeline/FrameGridPainter.h"
#include "timeline/LayerView.h"
#include "timeline/TimelineCommands.h"
#include "timeline/TimelineGeometry.h"

namespace pelio {

using namespace timeline;

namespace {

// A wheel notch is 120; it scrolls three lines, as the desktop's lists do.
constexpr int kWheelAnglePerLine = 40;

}  // namespace

CFrameView::CFrameView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrameView-1006"));
  setWindowTitle(Q(str::TimelineFrameViewName));
  setFocusPolicy(Qt::StrongFocus);
  // Every pixel is painted; nothing needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The document holds this view in its list, so it has to be taken out before it dies.
CFrameView::~CFrameView() {
  if (doc_) doc_->RemoveView(this);
}

// Leaves the old document before joining the new one; null only detaches. A drag under way refers
// to an image of the old document, so it is cancelled.
void CFrameView::Attach(CPelioSceneDoc* doc) {
  if (doc_) doc_->RemoveView(this);
  doc_ = doc;
  if (doc_) doc_->AddView(this);
  CancelDrags();
  setAcceptDrops(doc_ && doc_->IsOpen());
  ResetScrollSizes();
  update();
}

void CFrameView::SetScrollBars(QScrollBar* horz, QScrollBar* vert) {
  horz_ = horz;
  vert_ = vert;
  connect(horz_, &QScrollBar::valueChanged, this, [this] { update(); });
  // The layer pane depends on the vertical position too, so this goes through OnScrolled, which
  // repaints both.
  connect(vert_, &QScrollBar::valueChanged, this, &CFrameView::OnScrolled);
  ResetScrollSizes();
}

int CFrameView::HorzScroll() const {
  return horz_ ? horz_->value() : 0;
}

int CFrameView::VertScroll() const {
  return vert_ ? vert_->value() : 0;
}

// Also false for an open project without a current action; paintEvent then passes no action and
// only the ruler appears.
bool CFrameView::Ready() const {
  return doc_ && doc_->IsOpen() && doc_->GetCurrentAction();
}

int CFrameView::RowCount() const {
  return Ready() ? doc_->GetCurrentAction()->ImageCount() : 0;
}

void CFrameView::ResetScrollSizes() {
  if (horz_) {
    // The largest value is what does not fit, in pixels: a grid 500 wide in a view of 300 scrolls
    // from 0 to 200. A grid that fits gets 0, never a negative range.
    horz_->setRange(0, std::max(0, kGridWidth - width()));
    horz_->setPageStep(std::max(1, width()));
    horz_->setSingleStep(kLineStepX);
  }
  if (vert_) {
    vert_->setRange(0, std::max(0, GridHeight(RowCount()) - height()));
    vert_->setPageStep(kRowPitch);
    vert_->setSingleStep(kLineStepY);
  }
}

void CFrameView::OnScrolled() {
  update();
  if (layers_) layers_->Repaint();
}

int CFrameView::UnitAt(int x) const {
  return timeline::UnitAt(HorzScroll(), x);
}

// Covers the ruler and the rows from the first visible one to the last: with 4 rows and the first
// scrolled away, it ends at kRulerHeight + 3 * kRowPitch.
bool CFrameView::InActiveArea(int y) const {
  const int first = FirstRow(VertScroll());
  return y >= 0 && y < kRulerHeight + kRowPitch * (RowCount() - first);
}

// Null on the ruler, below the last row and outside the widget, where a drag can take the pointer.
// The InActiveArea test also keeps the row number below RowCount.
CSceneImage* CFrameView::ImageAt(int y) const {
  if (!Ready() || y < kRulerHeight + 1 || y >= height() || !InActiveArea(y)) return nullptr;
  const int row = FirstRow(VertScroll()) + (y - kRulerHeight) / kRowPitch;
  return doc_->GetCurrentAction()->ImageAt(row);
}

void CFrameView::SetTime(int t) {
  if (CAction* action = Ready() ? doc_->GetCurrentAction() : nullptr) action->SetCurrentTime(t);
}

void CFrameView::SelectOnly(CSceneImage* image) {
  if (image && image->GetContainer()) image->GetContainer()->SelectImage(image, true);
}

// Moves the time and scrolls no further than needed. With 20 columns showing units 0 to 19, time
// 25 puts unit 25 - 20 + 1 = 6 at the left, so 25 is the last full column.
void CFrameView::ShowTime(int t) {
  SetTime(t);
  if (!horz_) return;
  // The cursor stays in sight when the keys move it.
  const int first = FirstUnit(HorzScroll());
  const int columns = std::max(1, width() / kUnitWidth);
  if (t < first)
    horz_->setValue(t * kUnitWidth);
  else if (t >= first + columns)
    horz_->setValue((t - columns + 1) * kUnitWidth);
}

void CFrameView::OnUpdate(IDocView* /*sender*/, Hint hint, CSceneObject* object) {
  switch (hint) {
    case Hint::ProjectOpened:
      setAcceptDrops(true);
      ResetScrollSizes();
      update();
      break;
    case Hint::ContentsDeleted:
      // The model is gone: nothing of it may be touched from here on.
      CancelDrags();
      ResetScrollSizes();
      setAcceptDrops(false);
      update();
      break;
    case Hint::ImageDeleted:
      // Only a drag of the deleted image itself is dropped; one of another image goes on.
      if (drag_.image && drag_.image == object) CancelDrags();
      ResetScrollSizes();
      update();
      break;
    case Hint::ImageAdded:
    case Hint::ActionSelected:
    case Hint::ActionAdded:
    case Hint::ActionDeleted:
    // Hints down to here can change the number of rows, so the scroll range is worked out again;
    // the next group only needs a repaint.
    case Hint::BackgroundSelected:
      ResetScrollSizes();
      update();
      break;
    case Hint::ImageSelected:
    case Hint::ImageUnselected:
    case Hint::ImageChanged:
    case Hint::ImageReordered:
    case Hint::ActionTimeChanged:
    case Hint::ActionPlayingChanged:
    case Hint::Refresh:
      update();
      break;
    default:
      break;
  }
}

bool CFrameView::event(QEvent* e) {
  if (e->type() != QEvent::ToolTip) return QWidget::event(e);
  // The ruler tells the time under the pointer in seconds.
  auto* help = static_cast<QHelpEvent*>(e);
  const int unit = UnitAt(help->pos().x());
  if (!Ready() || help->pos().y() > kRulerHeight || unit < 0 || unit >= kTimeUnits) {
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  // The interval is raised to the model's minimum before it is turned into seconds.
  const int interval = std::max(doc_->GetCurrentAction()->GetAnimationInterval(), CAction::kMinAnimationInterval);
  const QRect column(ColumnLeft(FirstUnit(HorzScroll()), unit), 0, kUnitWidth, kRulerHeight + 1);
  // The tip is tied to its column, so it closes when the pointer leaves it and the next column can
  // show its own time.
  QToolTip::showText(help->globalPos(), SecondsText(unit, interval), this, column);
  return true;
}

void CFrameView::paintEvent(QPaintEvent* /*e*/) {
  GridPicture g;
  g.size = size();
  g.horzScroll = HorzScroll();
  g.vertScroll = VertScroll();
  g.action = Ready() ? doc_->GetCurrentAction() : nullptr;
  g.dragging = dragging_;
  // Where a dragged mark would land; the copy rules are the wider ones.
  if (drag_.image && CTimelineCommands::CanDropKeyFrame(*doc_, drag_.image, drag_.from, drag_.target, true)) {
    // As the copy rules are used whether or not Alt is held, the hollow mark can appear where a
    // plain move is refused; the cursor shape then tells the difference.
    g.dragImage = drag_.image;
    g.dragTarget = drag_.target;
  }
  g.font = CanvasFont();
  QPainter p(this);
  CFrameGridPainter::Paint(p, g);
}

void CFrameView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ResetScrollSizes();
}

// A press sets the time and, on a row, selects its image. On the ruler ImageAt gives null, so only
// the time moves.
void CFrameView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !Ready()) return;
  const QPoint pt = e->position().toPoint();
  if (!InActiveArea(pt.y())) return;
  dragging_ = true;
  const int unit = UnitAt(pt.x());
  SetTime(unit);
  CSceneImage* image = ImageAt(pt.y());
  if (image) SelectOnly(image);
  lastDragImage_ = image;
  // A press on a keyframe mark picks the keyframe up; the one at time 0 only for a copy.
  const bool alt = e->modifiers().testFlag(Qt::AltModifier);
  if (image && image->HasKeyFrameAt(unit) && (unit != 0 || alt) && !CTimelineCommands::Previewing(*doc_))
    drag_ = {image, unit, unit};
  UpdateDragCursor(e->modifiers());
  update();
}

void CFrameView::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_ || !e->buttons().testFlag(Qt::LeftButton)) return;
  if (!Ready()) {
    CancelDrags();
    return;
  }
  const QPoint pt = e->position().toPoint();
  const int unit = UnitAt(pt.x());
  if (unit != doc_->GetCurrentAction()->CurrentTime()) SetTime(unit);
  // With a keyframe picked up the selection stays as it is. Without one, each row the pointer
  // enters is selected, and lastDragImage_ keeps further moves within that row from selecting it
  // again.
  if (drag_.image) {
    drag_.target = unit;
    UpdateDragCursor(e->modifiers());
  } else if (CSceneImage* image = ImageAt(pt.y()); image && image != lastDragImage_) {
    SelectOnly(image);
    lastDragImage_ = image;
  }
  update();
}

void CFrameView::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (e->button() == Qt::RightButton) {
    if (!Ready() || pt.y() <= kRulerHeight || !InActiveArea(pt.y())) return;
    // Time and selection move to the pointer before the menu is built, because its entries are
    // offered for, and act on, the document's current state.
    SetTime(UnitAt(pt.x()));
    if (CSceneImage* image = ImageAt(pt.y())) SelectOnly(image);
    if (std::unique_ptr<QMenu> menu = BuildContextMenu()) {
      if (QAction* chosen = menu->exec(e->globalPosition().toPoint())) RunCommand(chosen->data().toInt());
    }
    return;
  }
  if (e->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  if (!Ready()) {
    CancelDrags();
    return;
  }
  const int unit = UnitAt(pt.x());
  if (drag_.image) {
    drag_.target = unit;
    EndKeyFrameDrag(e->modifiers().testFlag(Qt::AltModifier));
    // The cursor ends at the unit of the release, whether or not the drop was carried out.
    SetTime(unit);
  } else {
    SetTime(unit);
    if (CSceneImage* image = ImageAt(pt.y())) SelectOnly(image);
  }
  lastDragImage_ = nullptr;
  update();
}

// Gives feedback only. Alt is read again at each mouse event, and the state at the release decides
// between copy and move.
void CFrameView::UpdateDragCursor(Qt::KeyboardModifiers modifiers) {
  if (!drag_.image) {
    unsetCursor();
    return;
  }
  const bool copy = modifiers.testFlag(Qt::AltModifier);
  if (drag_.target == drag_.from)
    setCursor(Qt::ClosedHandCursor);
  else if (!CTimelineCommands::CanDropKeyFrame(*doc_, drag_.image, drag_.from, drag_.target, copy))
    setCursor(Qt::ForbiddenCursor);
  else
    setCursor(copy ? Qt::DragCopyCursor : Qt::DragMoveCursor);
}

void CFrameView::EndKeyFrameDrag(bool copy) {
  const KeyFrameDrag drag = drag_;
  // Cleared before the command runs, so that a repaint or notice it sets off finds no drag under
  // way.
  drag_ = {};
  unsetCursor();
  // A mark let go where it was picked up is a plain click.
  if (drag.target != drag.from) CTimelineCommands::DropKeyFrame(*doc_, drag.image, drag.from, drag.target, copy);
}

void CFrameView::CancelDrags() {
  dragging_ = false;
  lastDragImage_ = nullptr;
  drag_ = {};
  unsetCursor();
  update();
}

void CFrameView::contextMenuEvent(QContextMenuEvent* e) {
  // The pointer's menu opens when the right button comes up; this one is the keyboard's.
  e->accept();
  if (e->reason() == QContextMenuEvent::Mouse || !Ready()) return;
  std::unique_ptr<QMenu> menu = BuildContextMenu();
  if (!menu) return;
  const CAction* action = doc_->GetCurrentAction();
  QPoint at(ColumnLeft(FirstUnit(HorzScroll()), action->CurrentTime()) + kUnitWidth, kRulerHeight);
  // If the time cursor is scrolled out of view, the menu opens at the left edge under the ruler.
  if (!rect().contains(at)) at = QPoint(0, kRulerHeight);
  if (QAction* chosen = menu->exec(mapToGlobal(at))) RunCommand(chosen->data().toInt());
}

std::unique_ptr<QMenu> CFrameView::BuildContextMenu() {
  if (!Ready() || !CTimelineCommands::Target(*doc_)) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  // Adds the entry only if it is offered now and tells whether it did; the command id travels in
  // the action's data to RunCommand.
  auto add = [&](int id, std::string_view text) {
    if (!CTimelineCommands::IsMenuEntryOffered(*doc_, id)) return false;
    menu->addAction(Q(text))->setData(id);
    return true;
  };
  // A single | is needed: both calls have to run, while || would skip the second entry once the
  // first was added.
  const bool keyFrames = add(cmd::kKeyFrame, str::TimelineAddKeyFrameMenu) |
                         add(cmd::kRemoveKeyFrame, str::TimelineDeleteKeyFrameMenu);
  // It has to go in before the tween entries are tried, so it is taken out again if none follows.
  QAction* separator = keyFrames ? menu->addSeparator() : nullptr;
  const bool tweens = add(cmd::kTween, str::TimelineCreateTweenMenu) |
                      add(cmd::kDeleteTween, str::TimelineDeleteTweenMenu);
  if (separator && !tweens) menu->removeAction(separator);
  if (!keyFrames && !tweens) return nullptr;
  return menu;
}

void CFrameView::RunCommand(int id) {
  if (doc_) CTimelineCommands::RunMenuEntry(*doc_, id);
}

void CFrameView::keyPressEvent(QKeyEvent* e) {
  // Keys of the number pad carry their own modifier; without this the arrows there would be passed
  // on as modified keys.
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  if (!Ready() || mods != Qt::NoModifier) {
    QWidget::keyPressEvent(e);
    return;
  }
  CAction* action = doc_->GetCurrentAction();
  const int t = action->CurrentTime();
  switch (e->key()) {
    case Qt::Key_Left:
      // At either end of the timeline the arrow key is still accepted, just without effect.
      if (t > 0) ShowTime(t - 1);
      break;
    case Qt::Key_Right:
      if (t < kTimeUnits - 1) ShowTime(t + 1);
      break;
    case Qt::Key_Home:
      ShowTime(0);
      break;
    case Qt::Key_End:
      ShowTime(action->GetMaxKeyFrameTime());
      break;
    case Qt::Key_F6:
      // Key repeat is ignored, or holding the key would switch the keyframe on and off.
      if (!e->isAutoRepeat()) CTimelineCommands::ToggleKeyFrame(*doc_);
      break;
    case Qt::Key_Space:
      // The preview starts and stops through the window's own command.
      if (!e->isAutoRepeat() && commandSink_) commandSink_(cmd::kPreview);
      break;
    case Qt::Key_Delete:
      RunCommand(cmd::kRemoveKeyFrame);
      break;
    default:
      QWidget::keyPressEvent(e);
      return;
  }
  e->accept();
}

void CFrameView::wheelEvent(QWheelEvent* e) {
  const QPoint delta = e->angleDelta();
  const bool sideways = e->modifiers().testFlag(Qt::ShiftModifier) || (delta.x() != 0 && delta.y() == 0);
  QScrollBar* bar = sideways ? horz_.data() : vert_.data();
  if (!bar) return;
  // Three lines a notch; the small steps of a touchpad add up to the same.
  wheelAngle_ += delta.y() != 0 ? delta.y() : delta.x();
  // The division drops the remainder, which stays in wheelAngle_ for the next event. A notch of
  // 120 gives 3 lines; two touchpad steps of 30 give none, then 60 / 40 = 1 with 20 left over.
  const int lines = wheelAngle_ / kWheelAnglePerLine;
  wheelAngle_ -= lines * kWheelAnglePerLine;
  // A positive angle scrolls towards the start, hence the minus; the bar keeps the value within
  // its range.
  bar->setValue(bar->value() - lines * bar->singleStep());
  e->accept();
}

void CFrameView::focusOutEvent(QFocusEvent* e) {
  // A drag whose release goes elsewhere (a dialog took the pointer) is dropped.
  if (dragging_) CancelDrags();
  QWidget::focusOutEvent(e);
}

void CFrameView::dragEnterEvent(QDragEnterEvent* e) {
  AcceptFiles(doc_, e);
}

void CFrameView::dragMoveEvent(QDragMoveEvent* e) {
  AcceptFiles(doc_, e);
}

// Without an open project or a local file in the drop, DropFiles returns before it hands the
// document anything.
void CFrameView::dropEvent(QDropEvent* e) {
  DropFiles(doc_, e);
}

}  // namespace pelio
