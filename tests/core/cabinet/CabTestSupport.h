#pragma once
// What the cabinet tests share: an independent reader of the cabinets we write (every
// field, every block inflated with its history), the tree of files a cabinet should
// hold, and the check by the extractors that users have.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/Shell.h"

namespace pelio::test {

struct ParsedFile {
  std::uint32_t size = 0;
  std::uint32_t offset = 0;
  std::uint16_t folder = 0;
  std::uint16_t date = 0;
  std::uint16_t time = 0;
  std::uint16_t attribs = 0;
  std::string name;  // raw bytes as stored
};

struct ParsedBlock {
  std::uint32_t csum = 0;
  std::uint16_t cbData = 0;
  std::uint16_t cbUncomp = 0;
  std::uint32_t fileOffset = 0;  // where the entry starts in the cabinet
};

struct ParsedCabinet {
  std::uint32_t cbCabinet = 0;
  std::uint32_t coffFiles = 0;
  std::uint8_t versionMinor = 0, versionMajor = 0;
  std::uint16_t cFolders = 0, cFiles = 0, flags = 0, setId = 0, iCabinet = 0;
  std::uint32_t coffCabStart = 0;
  std::uint16_t cCFData = 0, typeCompress = 0;
  std::vector<ParsedFile> files;
  std::vector<ParsedBlock> blocks;
  std::string data;  // the folder's uncompressed stream
  // Offset just after the last CFFILE entry: the first CFDATA must start there.
  std::uint32_t endOfFileEntries = 0;
};

// Parses and fully decodes a cabinet, failing the current test with a reason on anything
// the extractors would refuse (bad checksum, block sizes, a block not ended on a final
// deflate block, sizes that disagree).
std::optional<ParsedCabinet> ParseCabinet(const std::string& bytes);

// Stored name -> content of every file of the cabinet, from the parsed data.
std::map<std::string, std::string> ContentsOf(const ParsedCabinet& cab);

// Every file below root, keyed by its path relative to root with "\" between folders.
std::map<std::string, std::string> ReadTree(const std::string& root);

// Runs cabextract -t, 7z t, bsdtar -tf and gcab -t on the cabinet and extracts it with
// cabextract, expecting exactly the given files (stored name with "\" -> bytes; the names
// in UTF-8, the cabinet in GB18030) to come out.
void ExpectPeersAccept(const std::string& cabinet, const std::map<std::string, std::string>& expected);

}  // namespace pelio::test
