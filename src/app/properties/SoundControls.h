#pragma once
// The sound row that the action and background pages share: the library's sounds in a
// combo, audition, clear, choose a file, and loop. Every 500 ms the audition button says
// whether the library's player is playing.
#include <QObject>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTimer;
class QWidget;

namespace pelio {

class CPelioSceneDoc;
class CSceneContainer;

struct SoundWidgets {
  QComboBox* combo;
  QPushButton* play;
  QPushButton* clear;
  QPushButton* choose;
  QCheckBox* loop;
};

class CSoundControls : public QObject {
  Q_OBJECT
 public:
  // Runs an edit through the page's commit rules (hold-off, refresh afterwards).
  using Commit = std::function<void(const std::function<void()>&)>;
  CSoundControls(CPelioSceneDoc& doc, const SoundWidgets& widgets, QWidget* page, Commit commit);

  // Shows the container's sound and loop flag; with editable false nothing can change.
  void Load(CSceneContainer& container, bool editable);
  // The audition button's text as the player stands now.
  void UpdatePlayText();

 private:
  void OnSelected(int index);
  void OnPlay();
  void OnClear();
  void OnChoose();
  void OnLoop(bool checked);

  CPelioSceneDoc& doc_;
  SoundWidgets w_;
  QWidget* page_;
  Commit commit_;
  CSceneContainer* container_ = nullptr;
  QTimer* timer_;
};

}  // namespace pelio
