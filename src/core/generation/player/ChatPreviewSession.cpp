#include "generation/player/ChatPreviewSession.h"

#include "generation/player/DocumentScene.h"

namespace pelio {

bool CChatPreviewSession::Failed(std::string message) {
  error_ = std::move(message);
  return false;
}

bool CChatPreviewSession::Rebuild(CPelioSceneDoc& doc, int width, int height) {
  loaded_ = false;
  std::string error;
  auto scene = BuildDocumentScene(doc, error);
  if (!scene) return Failed(error);
  player_.Load(std::move(scene->config), std::move(scene->script));
  media_ = std::move(scene->media);
  if (!player_.SceneOnInit(width, height)) return Failed(player_.LastError());
  loaded_ = true;
  // An edit may have removed the chosen action.
  const long long action = action_ < player_.ActionCount() ? action_ : -1;
  action_ = -1;
  return ChooseAction(action);
}

bool CChatPreviewSession::Resize(int width, int height) {
  if (!loaded_) return false;
  if (player_.SceneOnSize(width, height)) return true;
  loaded_ = false;
  return Failed(player_.LastError());
}

bool CChatPreviewSession::ChooseAction(long long action) {
  if (!loaded_ || action < -1 || action >= player_.ActionCount()) return false;
  intervalMs_ = 100;
  if (action >= 0) {
    auto timing = player_.Timing(action);
    if (!timing) {
      loaded_ = false;
      return Failed(player_.LastError());
    }
    intervalMs_ = timing->interval;
  }
  action_ = action;
  if (player_.SceneOnChangeAction(action)) return true;
  loaded_ = false;
  return Failed(player_.LastError());
}

bool CChatPreviewSession::IsRunning() const {
  return loaded_ && action_ >= 0 && player_.Timers().count(action_) > 0;
}

bool CChatPreviewSession::Tick() {
  if (!IsRunning()) return true;
  if (player_.TimerOnTimer(action_)) return true;
  loaded_ = false;
  return Failed(player_.LastError());
}

}  // namespace pelio
