#include "cabinet/CabFormat.h"

#include <mutex>

namespace pelio::cab {

std::uint32_t Checksum(const void* data, std::size_t size, std::uint32_t seed) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::uint32_t sum = seed;
  std::size_t words = size / 4;
  // Bytes are assembled by shifts, so neither the host's byte order nor the alignment of data
  // matters: 01 02 03 04 gives 0x04030201.
  for (std::size_t i = 0; i < words; ++i, p += 4)
    sum ^= std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
  std::uint32_t tail = 0;
  // Each case falls into the next, so the trailing bytes 01 02 03 give 0x010203, the reverse of
  // the order used for whole words.
  switch (size % 4) {
    case 3:
      tail |= std::uint32_t(*p++) << 16;
      [[fallthrough]];
    case 2:
      tail |= std::uint32_t(*p++) << 8;
      [[fallthrough]];
    case 1:
      tail |= std::uint32_t(*p++);
      break;
    default:
      break;
  }
  return sum ^ tail;
}

std::uint32_t DataBlockChecksum(const void* compressed, std::uint16_t cbData, std::uint16_t cbUncomp) {
  const unsigned char sizes[4] = {
      static_cast<unsigned char>(cbData & 0xFF), static_cast<unsigned char>(cbData >> 8),
      static_cast<unsigned char>(cbUncomp & 0xFF), static_cast<unsigned char>(cbUncomp >> 8)};
  // The payload's sum is the seed for the sizes, which continues the XOR.
  return Checksum(sizes, sizeof sizes, Checksum(compressed, cbData, 0));
}

DataEntryHeader MakeDataEntryHeader(const void* compressed, std::uint16_t cbData, std::uint16_t cbUncomp) {
  const std::uint32_t sum = DataBlockChecksum(compressed, cbData, cbUncomp);
  DataEntryHeader h;
  for (int i = 0; i < 4; ++i) h[i] = static_cast<unsigned char>(sum >> (8 * i));
  h[4] = static_cast<unsigned char>(cbData & 0xFF);
  h[5] = static_cast<unsigned char>(cbData >> 8);
  h[6] = static_cast<unsigned char>(cbUncomp & 0xFF);
  h[7] = static_cast<unsigned char>(cbUncomp >> 8);
  return h;
}

DosDateTime ToDosDateTime(const std::tm& local) {
  int year = local.tm_year + 1900;
  if (year < 1980) return {static_cast<std::uint16_t>((1 << 5) | 1), 0};
  if (year > 2107)
    return {static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31),
            static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29)};
  int sec = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second still fits the field
  // tm_mon counts from 0, the field from 1: 2024-03-15 gives 44 << 9 | 3 << 5 | 15 = 0x586F.
  auto date = static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  auto time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (sec / 2));
  return {date, time};
}

DosDateTime ToDosDateTime(std::time_t when) {
  // std::localtime shares one buffer; the lock keeps our own threads from racing on it.
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  const std::tm* local = std::localtime(&when);
  if (!local) return {static_cast<std::uint16_t>((1 << 5) | 1), 0};
  // Converted while the guard is still held, because local points into the shared buffer.
  return ToDosDateTime(*local);
}

}  // namespace pelio::cab
