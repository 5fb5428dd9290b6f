#pragma once
// A resizable docking bar with a caption and a close button that hides it. It remembers
// its size docked horizontally, docked vertically and floating, which the layout keeps in
// section SCBar-<id> of the settings file.
#include <QDockWidget>
#include <QSize>
#include <string>

namespace pelio {

class CSizingBar : public QDockWidget {
  Q_OBJECT
 public:
  // The smallest size the bar is given back from the file.
  static constexpr int kMinWidth = 33;
  static constexpr int kMinHeight = 32;

  CSizingBar(const QString& caption, QSize defaultSize, int barId, QWidget* parent);

  int BarId() const { return barId_; }
  QWidget* GetView() const { return view_; }

  QSize HorzSize() const { return szHorz_; }
  QSize VertSize() const { return szVert_; }
  QSize FloatSize() const { return szFloat_; }
  void SetSizes(QSize horz, QSize vert, QSize floating);
  // Takes the size the bar has now into the slot of its current state.
  void RememberCurrentSize();

  bool LoadSizes(const std::string& file);
  bool SaveSizes(const std::string& file);
  static std::string SectionName(int barId);

 protected:
  // The hosted view fills the bar; it is created by the derived bar.
  void SetView(QWidget* view, bool sunkenEdge);

 private:
  int barId_;
  QSize szHorz_, szVert_, szFloat_;
  QWidget* view_ = nullptr;
};

}  // namespace pelio
