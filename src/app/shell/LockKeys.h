#pragma once
// The states of the Caps, Num and Scroll Lock keys, for the status bar. Qt has no portable
// query, so each platform's own is used; where there is none the state is unknown.
#include <optional>

namespace pelio {

struct LockKeyState {
  bool caps = false;
  bool num = false;
  bool scroll = false;
};

std::optional<LockKeyState> ReadLockKeys();

}  // namespace pelio
