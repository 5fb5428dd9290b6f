#pragma once
// A flat toolbar of picture-and-text buttons filled from a list of command ids (0 for a
// separator). Every button needs its normal and its disabled picture; when one is
// missing the toolbar stays empty but is still there.
#include <QPixmap>
#include <QString>
#include <QToolBar>
#include <map>
#include <span>
#include <vector>

namespace pelio {

// Registers the pictures drawn at build time (":/icons/NAME.png") before their first use.
void EnsureAppPictures();

class CImageToolBar : public QToolBar {
  Q_OBJECT
 public:
  CImageToolBar(const QString& title, int barId, QWidget* parent);

  int BarId() const { return barId_; }

  // Adds the buttons of rows, taking each command's action from actions and its
  // pictures from pictureFolder (a resource or file folder holding NAME.png and
  // NAME_disabled.png, 24 x 24). Returns false, leaving the bar empty, when a picture is missing.
  // The pictures of the default folder come from the pixels compiled in with them.
  bool Fill(std::span<const int> rows, const std::map<int, QAction*>& actions,
            const QString& pictureFolder = QLatin1String(kBuiltInPictures));

  // Every button of the command gets the text.
  void SetButtonTextByCommand(int id, const QString& text);

  static constexpr int kImageSize = 24;
  // The resource folder of the pictures drawn at build time.
  static constexpr const char* kBuiltInPictures = ":/icons";

 private:
  int barId_;
};

}  // namespace pelio
