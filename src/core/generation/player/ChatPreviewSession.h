#pragma once
// The state behind the editor's chat-window preview: the open project made in memory
// (unsaved edits included, nothing written), run by the scene player at a window size as
// the client runs it. The window drives it: a new size, a chosen action, a tick of the
// action's timer, a rebuild after an edit.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generation/player/DocumentScene.h"
#include "generation/player/ScenePlayer.h"

namespace pelio {

class CPelioSceneDoc;

class CChatPreviewSession {
 public:
  // Makes the scene of doc afresh and starts it at width x height: Scene_OnInit, then the
  // chosen action again from its start. False (LastError()) when the scene cannot be
  // made or its script stops.
  bool Rebuild(CPelioSceneDoc& doc, int width, int height);
  // Scene_OnSize, as the client calls it whenever the chat window is resized.
  bool Resize(int width, int height);
  // Scene_OnChangeAction; -1 for none, which starts the scene again from Scene_OnInit.
  // Out of range actions are refused.
  bool ChooseAction(long long action);
  // One Timer_OnTimer while the chosen action's timer runs; nothing otherwise.
  bool Tick();

  bool IsLoaded() const { return loaded_; }
  long long Action() const { return action_; }
  // The chosen action's timer runs (a finished action that does not loop stops it).
  bool IsRunning() const;
  // Milliseconds between ticks of the chosen action; 100 when there is none.
  double IntervalMs() const { return intervalMs_; }
  int ActionCount() const { return player_.ActionCount(); }

  const std::vector<RuntimeImage>& Images() const { return player_.Images(); }
  std::uint32_t BackColor() const { return player_.BackColor(); }
  // SourcePath -> library file of every picture.
  const std::map<std::string, std::string>& Media() const { return scene_.media; }
  const std::string& LastError() const { return error_; }

 private:
  bool Failed(std::string message);
  bool Start();

  DocumentScene scene_;  // kept to start again without making it anew
  CScenePlayer player_;
  int width_ = 0;
  int height_ = 0;
  bool loaded_ = false;
  long long action_ = -1;
  double intervalMs_ = 100;
  std::string error_;
};

}  // namespace pelio
