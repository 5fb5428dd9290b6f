#pragma once
// Reads the system's font configuration on a helper thread while the editor builds its
// window. The first text the window draws needs it, and reading it (dozens of small
// configuration files and the font caches) is the slowest single step of a start.
// Where the font configuration library is not loaded, nothing happens.
#include <thread>

namespace pelio {

class CFontWarmUp {
 public:
  CFontWarmUp();
  ~CFontWarmUp() { Wait(); }

  // Waits for the helper; the configuration it read stays with the library. Called
  // before the application object goes, as Qt frees the configuration with its fonts.
  void Wait();

  CFontWarmUp(const CFontWarmUp&) = delete;
  CFontWarmUp& operator=(const CFontWarmUp&) = delete;

 private:
  std::thread worker_;
};

}  // namespace pelio
