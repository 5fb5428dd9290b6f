#pragma once
// Writing a whole buffer to a POSIX descriptor, for the file helpers of this folder.
#ifndef _WIN32
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace pelio {

// Writes every byte, going on after short writes and interrupted calls; false on an error
// or a write that moves nothing.
inline bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace pelio
#endif
