/*
 * Keeps the open document's scene in a player and turns the window's requests into player calls.
 * Rebuild makes the scene and Start loads it; Start also serves a return to no action, with the
 * kept scene. When the script stops, Failed stores the message and clears loaded_, so Resize,
 * ChooseAction and Tick leave the player alone until a Rebuild succeeds.
 */
#include "generation/player/ChatPreviewSession.h"

namespace pelio {

bool CChatPreviewSession::Failed(std::string message) {
  loaded_ = false;
  error_ = std::move(message);
  return false;
}

bool CChatPreviewSession::Rebuild(CPelioSceneDoc& doc, int width, int height) {
  loaded_ = false;
  std::string error;
  auto scene = BuildDocumentScene(doc, error);
  if (!scene) return Failed(error);
  scene_ = std::move(*scene);
  width_ = width;
  height_ = height;
  if (!Start()) return false;
  // An edit may have removed the chosen action.
  const long long action = action_ < player_.ActionCount() ? action_ : -1;
  // Start left the player without an action, so the old choice is cleared first and comes back
  // only if ChooseAction gets as far as setting it.
  action_ = -1;
  intervalMs_ = 100;
  return action < 0 || ChooseAction(action);
}

bool CChatPreviewSession::Start() {
  player_.Load(scene_.config, scene_.script);
  if (!player_.SceneOnInit(width_, height_)) return Failed(player_.LastError());
  loaded_ = true;
  return true;
}

bool CChatPreviewSession::Resize(int width, int height) {
  if (!loaded_) return false;
  width_ = width;
  height_ = height;
  if (player_.SceneOnSize(width, height)) return true;
  return Failed(player_.LastError());
}

bool CChatPreviewSession::ChooseAction(long long action) {
  if (!loaded_ || action < -1 || action >= player_.ActionCount()) return false;
  intervalMs_ = 100;
  if (action < 0) {
    // The client never goes back to no action: the scene starts again as it opens.
    action_ = -1;
    return Start();
  }
  auto timing = player_.Timing(action);
  if (!timing) return Failed(player_.LastError());
  intervalMs_ = timing->interval;
  action_ = action;
  if (player_.SceneOnChangeAction(action)) return true;
  return Failed(player_.LastError());
}

bool CChatPreviewSession::IsRunning() const {
  return loaded_ && action_ >= 0 && player_.Timers().count(action_) > 0;
}

bool CChatPreviewSession::Tick() {
  // A timer that is not running counts as success, so false from here means that the script
  // stopped.
  if (!IsRunning()) return true;
  if (player_.TimerOnTimer(action_)) return true;
  return Failed(player_.LastError());
}

}  // namespace pelio
