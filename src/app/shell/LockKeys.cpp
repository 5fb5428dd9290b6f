/*
 * Reads the toggle state of Caps, Num and Scroll Lock, from the key state on Windows and from X
 * keyboard indicators elsewhere. There, ReadLockKeys takes the display from Qt and the entry
 * points and name atoms from XkbCalls. Without either it returns nullopt, which differs from three
 * keys that are off.
 */
#include "shell/LockKeys.h"

#include <QGuiApplication>

#ifdef _WIN32
#include "env/WindowsApi.h"
#else
#include <dlfcn.h>
#endif

namespace pelio {

#ifdef _WIN32

std::optional<LockKeyState> ReadLockKeys() {
  // Bit 0 is the toggle; the high bit means the key is held down, so testing for non-zero would
  // mix the two.
  return LockKeyState{(GetKeyState(VK_CAPITAL) & 1) != 0, (GetKeyState(VK_NUMLOCK) & 1) != 0,
                      (GetKeyState(VK_SCROLL) & 1) != 0};
}

#else

namespace {

// libX11's XKB calls, looked up at run time: the editor then needs no X11 headers to
// build and still runs where there is no X server (Wayland, offscreen).
struct XkbCalls {
  using InternAtomFn = unsigned long (*)(void*, const char*, int);
  using GetNamedIndicatorFn = int (*)(void*, unsigned long, int*, int*, void*, int*);
  InternAtomFn internAtom = nullptr;
  GetNamedIndicatorFn getNamedIndicator = nullptr;
  unsigned long atoms[3] = {0, 0, 0};

  static const XkbCalls* Get(void* display) {
    // Runs once: the first display supplies the atoms, and a failed lookup is not retried.
    static const XkbCalls calls = [display] {
      XkbCalls c;
      void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
      if (!lib) return c;
      c.internAtom = reinterpret_cast<InternAtomFn>(dlsym(lib, "XInternAtom"));
      c.getNamedIndicator = reinterpret_cast<GetNamedIndicatorFn>(dlsym(lib, "XkbGetNamedIndicator"));
      if (!c.internAtom || !c.getNamedIndicator) {
        // This pointer doubles as the success flag tested at the end, so it must be null when
        // either symbol is missing.
        c.getNamedIndicator = nullptr;
        return c;
      }
      const char* names[3] = {"Caps Lock", "Num Lock", "Scroll Lock"};
      for (int i = 0; i < 3; ++i) c.atoms[i] = c.internAtom(display, names[i], 0);
      return c;
    }();
    return calls.getNamedIndicator ? &calls : nullptr;
  }
};

void* X11Display() {
#if QT_CONFIG(xcb)
  if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
    return x11->display();
#endif
  return nullptr;
}

}  // namespace

std::optional<LockKeyState> ReadLockKeys() {
  void* display = X11Display();
  if (!display) return std::nullopt;
  const XkbCalls* calls = XkbCalls::Get(display);
  if (!calls) return std::nullopt;
  bool on[3] = {false, false, false};
  for (int i = 0; i < 3; ++i) {
    int state = 0;
    // An indicator the keyboard lacks reads as off; the other two still count.
    if (calls->atoms[i] &&
        calls->getNamedIndicator(display, calls->atoms[i], nullptr, &state, nullptr, nullptr))
      on[i] = state != 0;
  }
  return LockKeyState{on[0], on[1], on[2]};
}

#endif

}  // namespace pelio
