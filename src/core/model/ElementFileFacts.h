#pragma once
// What the library tells a user about an element's file: whether it is still on disk,
// its size there and, for a sound, its playing time. Read from the disk at each call.
#include <cstdint>
#include <optional>

namespace pelio {

class CElement;

struct ElementFileFacts {
  bool present = false;
  std::uintmax_t bytes = 0;
  std::optional<long long> soundMs;  // sounds whose headers could be read
};

// The element's file is (still) a file on disk.
bool ElementFilePresent(const CElement& element);
ElementFileFacts ExamineElementFile(const CElement& element);

}  // namespace pelio
