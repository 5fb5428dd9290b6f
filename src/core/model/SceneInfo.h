#pragma once
// The scene's name and its author's details.
#include <string>

#include "model/SceneObject.h"

namespace pelio {

// What a snapshot of the scene information holds besides its name.
struct SceneInfoState {
  std::string author;
  std::string mail;
  std::string homepage;
};

class CSceneInfo : public CSceneObject {
 public:
  explicit CSceneInfo(ISceneHost* host);

  void Reset() override;
  void CopyFrom(const CSceneInfo& other);
  void SwapWith(CSceneInfo& snapshot);

  const std::string& GetAuthor() const { return state_.author; }
  const std::string& GetMail() const { return state_.mail; }
  const std::string& GetHomepage() const { return state_.homepage; }
  // A change of letter case only is ignored.
  void SetAuthor(const std::string& text);
  void SetMail(const std::string& text);
  void SetHomepage(const std::string& text);

  // Raw fields for the project reader: no undo entry, no hint.
  const SceneInfoState& GetSceneInfoState() const { return state_; }
  void AssignSceneInfoState(const SceneInfoState& state) { state_ = state; }

 private:
  void SetText(std::string& field, const std::string& text);

  SceneInfoState state_;
};

}  // namespace pelio
