#pragma once
// Plays one sound file at a time for the elements library's audition. The editor backs it
// with an audio library; tests and the CLI can use a stand-in.
#include <string>

namespace pelio {

class ISoundPlayer {
 public:
  virtual ~ISoundPlayer() = default;
  // Plays the file once from its start, stopping whatever played before; false (and
  // idle) when the file cannot be opened or played.
  virtual bool PlayFile(const std::string& path) = 0;
  // True when the player is idle afterwards.
  virtual bool StopSound() = 0;
  // A sound is loaded and its position is still before its end.
  virtual bool IsSoundPlaying() = 0;
};

}  // namespace pelio
