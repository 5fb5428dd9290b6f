#include "shell/FontWarmUp.h"

#if defined(__unix__)
#include <dlfcn.h>
#endif

namespace pelio {

namespace {

// The library keeps one configuration for the process and builds it at most once, safely
// from any thread: whoever comes second (Qt's font database on the window's thread) finds
// it ready, or waits for nothing more than it would have done itself.
void LoadFontConfiguration() {
#if defined(__unix__)
  // Qt's platform code has the library loaded already; never load it on our own.
  void* lib = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_NOLOAD);
  if (!lib) return;
  using InitFn = int (*)();
  if (auto init = reinterpret_cast<InitFn>(dlsym(lib, "FcInit"))) init();
  dlclose(lib);
#endif
}

}  // namespace

CFontWarmUp::CFontWarmUp() {
  try {
    worker_ = std::thread(LoadFontConfiguration);
  } catch (...) {
    // No thread to spare: Qt reads the configuration itself when it first needs it.
  }
}

void CFontWarmUp::Wait() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace pelio
