#pragma once
// Sound audition on SDL2_mixer: one file at a time, played once from its start. Where no
// audio device can be opened every play fails quietly and nothing is ever playing.
#include <string>

#include "model/ISoundPlayer.h"

struct _Mix_Music;

namespace pelio {

class CSoundPlayer : public ISoundPlayer {
 public:
  CSoundPlayer() = default;
  ~CSoundPlayer() override;
  CSoundPlayer(const CSoundPlayer&) = delete;
  CSoundPlayer& operator=(const CSoundPlayer&) = delete;

  bool PlayFile(const std::string& path) override;
  bool StopSound() override;
  bool IsSoundPlaying() override;

 private:
  bool OpenDevice();
  void Release();

  bool deviceOpen_ = false;
  _Mix_Music* music_ = nullptr;
};

}  // namespace pelio
