#pragma once
// Pieces of the cabinet file format that the writer and its tests share: sizes and
// limits of the structures, the data-block checksum, the MS-DOS date and time and the
// file entry.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace pelio::cab {

// Every data block but the last of a folder holds exactly this many uncompressed bytes;
// the MSZIP decoders of the common extractors rely on it for their history window.
inline constexpr std::size_t kBlockSize = 32768;
// Largest compressed payload (the "CK" signature included) that the extractors accept.
inline constexpr std::size_t kMaxCompressedBlock = kBlockSize + 12;

inline constexpr std::size_t kHeaderSize = 36;
inline constexpr std::size_t kFolderEntrySize = 8;
inline constexpr std::size_t kFileEntryFixedSize = 16;  // without the name and its NUL
inline constexpr std::size_t kDataEntryHeaderSize = 8;

inline constexpr std::uint16_t kSetId = 12345;
inline constexpr std::uint16_t kCompressMszip = 1;

// Attribute bits a stored file may carry; directory, execute and name-is-UTF never.
inline constexpr std::uint16_t kAttrReadOnly = 0x01;
inline constexpr std::uint16_t kAttrHidden = 0x02;
inline constexpr std::uint16_t kAttrSystem = 0x04;
inline constexpr std::uint16_t kAttrArchive = 0x20;
inline constexpr std::uint16_t kAttrMask = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

// The checksum of the cabinet format: 32-bit little-endian words XORed together, the
// 1 to 3 trailing bytes folded in with the first of them highest.
std::uint32_t Checksum(const void* data, std::size_t size, std::uint32_t seed);

// The csum field of a CFDATA entry: the checksum of the compressed bytes, continued over
// the cbData and cbUncomp fields.
std::uint32_t DataBlockChecksum(const void* compressed, std::uint16_t cbData, std::uint16_t cbUncomp);

// The fixed start of a CFDATA entry (csum, cbData, cbUncomp) for a block of cbUncomp
// bytes compressed into cbData bytes.
using DataEntryHeader = std::array<unsigned char, kDataEntryHeaderSize>;
DataEntryHeader MakeDataEntryHeader(const void* compressed, std::uint16_t cbData, std::uint16_t cbUncomp);

struct DosDateTime {
  std::uint16_t date;
  std::uint16_t time;
};

// Local calendar fields to MS-DOS date and time: two-second resolution, clamped to the
// range the format can hold (1980-01-01 00:00:00 to 2107-12-31 23:59:58).
DosDateTime ToDosDateTime(const std::tm& local);

// A point in time (seconds since the epoch) in the local time zone.
DosDateTime ToDosDateTime(std::time_t when);

// One collected file, as its CFFILE entry will describe it.
struct FileEntry {
  std::filesystem::path source;
  std::string storedName;  // system code page bytes, without the NUL
  std::uint64_t size = 0;
  DosDateTime stamp{};
  std::uint16_t attribs = 0;
};

// Little-endian fields appended to a structure being built.
inline void Put16(std::vector<unsigned char>& b, std::uint32_t v) {
  b.push_back(static_cast<unsigned char>(v & 0xFF));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

inline void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace pelio::cab
