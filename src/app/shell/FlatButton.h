#pragma once
// A flat picture button for the timeline: its border shows only while the pointer is
// over it. It can be a check button, open a popup menu whose commands go to a given
// receiver, or open a web address.
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <functional>
#include <string>

class QMenu;

namespace pelio {

class CFlatButton : public QToolButton {
  Q_OBJECT
 public:
  explicit CFlatButton(QWidget* parent = nullptr);

  // Picture while the pointer is over the button and otherwise; pixels of the
  // transparent colour are left out.
  void SetPictures(const QPixmap& hover, const QPixmap& normal, QColor transparent = QColor(255, 0, 255));
  void SetCheckStyle(bool check);
  // The menu's chosen command id is handed to onCommand.
  void SetPopupMenu(QMenu* menu, std::function<void(int)> onCommand);
  // At most 259 bytes are kept, as the address buffer allows.
  void SetUrl(const std::string& url);
  const std::string& Url() const { return url_; }
  // Tooltips wrap at 400 pixels.
  void SetTip(const QString& text);

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void OnClicked();
  void UpdatePicture();

  QPixmap hover_, normal_;
  bool hovering_ = false;
  QPointer<QMenu> menu_;
  std::function<void(int)> onCommand_;
  std::string url_;
};

}  // namespace pelio
