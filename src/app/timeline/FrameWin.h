#pragma once
// The right pane of the timeline: the keyframe grid with its two scroll bars, three
// filler boxes and the keyframe and tween buttons below the layer list's footer line.
// The buttons follow the document's hints and act on the state at the moment of the click.
#include <QFrame>
#include <array>
#include <functional>
#include <optional>

#include "document/DocView.h"
#include "timeline/TimelineCommands.h"

class QScrollBar;

namespace pelio {

class CFlatButton;
class CFrameView;
class CLayerView;
class CPelioSceneDoc;

class CFrameWin : public QFrame, public IDocView {
  Q_OBJECT
 public:
  explicit CFrameWin(QWidget* parent = nullptr);
  ~CFrameWin() override;

  // Registers the window and its grid with the document; none detaches.
  void Attach(CPelioSceneDoc* doc);
  void SetLayerView(CLayerView* layers);
  // Commands that belong to the main window (the preview toggle).
  void SetCommandSink(std::function<void(int)> sink);

  CFrameView* Grid() const { return grid_; }
  QScrollBar* HorzScrollBar() const { return horz_; }
  QScrollBar* VertScrollBar() const { return vert_; }
  CFlatButton* KeyFrameButton() const { return keyButton_; }
  CFlatButton* TweenButton() const { return tweenButton_; }
  QWidget* Filler(int index) const { return fillers_.at(static_cast<size_t>(index)); }
  // The height of the strip below the grid (a horizontal scroll bar's).
  int StripHeight() const;

  // Buttons from the document's state.
  void RefreshButtons();

  void OnUpdate(IDocView* sender, Hint hint, CSceneObject* object) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void LayOut();
  struct Shown {
    std::optional<ButtonState> state;  // the tip and enabled state the button has
    // The state and pixel ratio the button's pictures were read for.
    std::optional<ButtonState> pictured;
    qreal ratio = 0;
  };
  void Show(CFlatButton* button, Shown& shown, const ButtonState& state);
  void ShowPictures(CFlatButton* button, Shown& shown);
  void OnKeyFrameButton();
  void OnTweenButton();

  CPelioSceneDoc* doc_ = nullptr;
  CFrameView* grid_;
  QScrollBar* horz_;
  QScrollBar* vert_;
  std::array<QWidget*, 3> fillers_{};
  CFlatButton* keyButton_;
  CFlatButton* tweenButton_;
  Shown keyShown_;
  Shown tweenShown_;
};

}  // namespace pelio
