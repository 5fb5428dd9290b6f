#include "env/Guid.h"

#include <cstdint>
#include <cstdio>

#ifdef _WIN32
#include "env/WindowsApi.h"
// windows.h first: bcrypt.h relies on its types.
#include <bcrypt.h>
#else
#include <sys/random.h>

#include <cerrno>
#endif

namespace pelio {

namespace {

bool SystemRandom(uint8_t* buf, size_t size) {
#ifdef _WIN32
  return BCRYPT_SUCCESS(
      BCryptGenRandom(nullptr, buf, static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG));
#else
  size_t done = 0;
  while (done < size) {
    ssize_t n = getrandom(buf + done, size - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
#endif
}

}  // namespace

bool MakeGuidText(std::string& out) {
  out.clear();
  uint8_t b[16];
  if (!SystemRandom(b, sizeof b)) return false;
  // The version and variant bits of a random GUID, as the system's generator sets them.
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
  static const char kHex[] = "0123456789ABCDEF";
  for (uint8_t v : b) {
    out += kHex[v >> 4];
    out += kHex[v & 0x0F];
  }
  return true;
}

}  // namespace pelio
