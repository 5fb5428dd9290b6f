/*
 * Reads finished cabinets back and compares them with the files they were made from. ParseCabinet
 * walks the header, the file entries and the data blocks in that order, and joins the inflated
 * blocks into one stream. ContentsOf cuts that stream into files, in the same map form that
 * ReadTree produces from a folder, so the two can be compared directly. ExpectPeersAccept does
 * this first and then runs cabextract, 7z, bsdtar and gcab, which must be installed.
 */
#include "CabTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include "cabinet/CabFormat.h"
#include "env/TextEncoding.h"
#include "support/TempDir.h"

namespace pelio::test {

namespace fs = std::filesystem;

namespace {

// Reads a little-endian value, so 2C 00 gives 44. The casts to unsigned char matter where char is
// signed: a byte of 0x80 or more would otherwise fill the upper bits with ones. Neither reader
// checks bounds; ParseCabinet tests the size before each group of reads.
std::uint16_t Get16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                            << 8);
}

std::uint32_t Get32(const std::string& b, std::size_t at) {
  // The upper half is widened before the shift, since a value of 0x8000 or more would not fit in
  // an int once shifted.
  return Get16(b, at) | static_cast<std::uint32_t>(Get16(b, at + 2)) << 16;
}

// Inflates one MSZIP payload with the previous block as history; the stream must end
// exactly at the end of the payload and produce exactly cbUncomp bytes.
bool InflateBlock(const std::string& payload, const std::string& history, std::size_t cbUncomp,
                  std::string& out) {
  if (payload.size() < 2 || payload[0] != 'C' || payload[1] != 'K') return false;
  z_stream s{};
  if (inflateInit2(&s, -15) != Z_OK) return false;
  if (!history.empty() && inflateSetDictionary(&s, reinterpret_cast<const Bytef*>(history.data()),
                                               static_cast<uInt>(history.size())) != Z_OK) {
    // The state is already allocated here, so this early return has to free it too.
    inflateEnd(&s);
    return false;
  }
  // One byte more than promised, so a stream that yields too much is noticed: one byte extra shows
  // in total_out, and more keeps inflate from reaching the end.
  out.assign(cbUncomp + 1, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.data() + 2));
  s.avail_in = static_cast<uInt>(payload.size() - 2);
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&s, Z_FINISH);
  // Three separate demands: the final deflate block was reached, no payload is left behind it, and
  // the length is the one the entry states.
  bool ok = rc == Z_STREAM_END && s.avail_in == 0 && s.total_out == cbUncomp;
  out.resize(s.total_out);
  inflateEnd(&s);
  return ok;
}

// A name that does not convert is kept as its raw bytes, so it still turns up in the comparison.
std::string Utf8Name(const std::string& gb) {
  auto u = Gb18030ToUtf8(gb);
  return u ? *u : gb;
}

}  // namespace

// Damage that makes further reading pointless returns nullopt; a field that is merely wrong is
// reported by EXPECT and the walk goes on, so one run can show several. The offsets are those of a
// header without optional parts, 36 bytes, followed by a single folder entry of 8, hence the
// minimum of 44.
std::optional<ParsedCabinet> ParseCabinet(const std::string& b) {
  ParsedCabinet c;
  if (b.size() < 44 || b.compare(0, 4, "MSCF") != 0) {
    ADD_FAILURE() << "no cabinet header";
    return std::nullopt;
  }
  EXPECT_EQ(Get32(b, 4), 0u);
  c.cbCabinet = Get32(b, 8);
  EXPECT_EQ(Get32(b, 12), 0u);
  c.coffFiles = Get32(b, 16);
  EXPECT_EQ(Get32(b, 20), 0u);
  c.versionMinor = static_cast<std::uint8_t>(b[24]);
  c.versionMajor = static_cast<std::uint8_t>(b[25]);
  c.cFolders = Get16(b, 26);
  c.cFiles = Get16(b, 28);
  c.flags = Get16(b, 30);
  c.setId = Get16(b, 32);
  c.iCabinet = Get16(b, 34);
  c.coffCabStart = Get32(b, 36);
  c.cCFData = Get16(b, 40);
  c.typeCompress = Get16(b, 42);
  if (c.cbCabinet != b.size()) {
    ADD_FAILURE() << "cbCabinet " << c.cbCabinet << " but the file has " << b.size() << " bytes";
    return std::nullopt;
  }
  std::size_t at = c.coffFiles;
  for (unsigned i = 0; i < c.cFiles; ++i) {
    // An entry has 16 fixed bytes and at least the zero that ends its name.
    if (at + 17 > b.size()) {
      ADD_FAILURE() << "file entry " << i << " truncated";
      return std::nullopt;
    }
    ParsedFile f;
    f.size = Get32(b, at);
    f.offset = Get32(b, at + 4);
    f.folder = Get16(b, at + 8);
    f.date = Get16(b, at + 10);
    f.time = Get16(b, at + 12);
    f.attribs = Get16(b, at + 14);
    std::size_t nul = b.find('\0', at + 16);
    if (nul == std::string::npos) {
      ADD_FAILURE() << "name of file entry " << i << " not terminated";
      return std::nullopt;
    }
    f.name = b.substr(at + 16, nul - at - 16);
    at = nul + 1;
    c.files.push_back(f);
  }
  c.endOfFileEntries = static_cast<std::uint32_t>(at);

  at = c.coffCabStart;
  std::string history;
  for (unsigned i = 0; i < c.cCFData; ++i) {
    if (at + 8 > b.size()) {
      ADD_FAILURE() << "data block " << i << " truncated";
      return std::nullopt;
    }
    ParsedBlock k;
    k.fileOffset = static_cast<std::uint32_t>(at);
    k.csum = Get32(b, at);
    k.cbData = Get16(b, at + 4);
    k.cbUncomp = Get16(b, at + 6);
    // Tested before the cut because substr would quietly return a shorter string.
    if (at + 8 + k.cbData > b.size()) {
      ADD_FAILURE() << "data of block " << i << " truncated";
      return std::nullopt;
    }
    std::string payload = b.substr(at + 8, k.cbData);
    EXPECT_EQ(k.csum, cab::DataBlockChecksum(payload.data(), k.cbData, k.cbUncomp)) << "block " << i;
    EXPECT_LE(k.cbData, cab::kMaxCompressedBlock) << "block " << i;
    // Only the last block may be short. Full blocks are also what makes the previous block alone a
    // sufficient history of 32 KiB.
    if (i + 1 < c.cCFData)
      EXPECT_EQ(k.cbUncomp, cab::kBlockSize) << "block " << i;
    else
      EXPECT_LE(k.cbUncomp, cab::kBlockSize);
    std::string plain;
    if (!InflateBlock(payload, history, k.cbUncomp, plain)) {
      ADD_FAILURE() << "block " << i << " does not inflate to " << k.cbUncomp << " bytes on its own stream";
      return std::nullopt;
    }
    c.data += plain;
    history = plain;
    c.blocks.push_back(k);
    at += 8 + k.cbData;
  }
  // With no data blocks this compares the folder's data start itself with the end of the file.
  EXPECT_EQ(at, b.size()) << "bytes after the last data block";
  return c;
}

std::map<std::string, std::string> ContentsOf(const ParsedCabinet& cab) {
  std::map<std::string, std::string> out;
  for (const auto& f : cab.files) {
    // Added in 64 bits, because offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 and pass. An
    // empty file placed right at the end of the stream is fine and gives an empty string. Of two
    // entries with one name the later wins.
    if (std::uint64_t(f.offset) + f.size > cab.data.size()) {
      ADD_FAILURE() << f.name << " lies beyond the folder's data";
      continue;
    }
    out[Utf8Name(f.name)] = cab.data.substr(f.offset, f.size);
  }
  return out;
}

// Folders get no entry of their own, so an empty one does not show up. A root that cannot be
// opened gives an empty map.
std::map<std::string, std::string> ReadTree(const std::string& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string rel = fs::relative(it->path(), root).generic_string();
    std::replace(rel.begin(), rel.end(), '/', '\\');
    out[rel] = ReadFileBytes(it->path().string());
  }
  return out;
}

void ExpectPeersAccept(const std::string& cabinet, const std::map<std::string, std::string>& expected) {
  SCOPED_TRACE(cabinet);
  // Our own reading first: it says which field is wrong when a tool only says "bad".
  auto parsed = ParseCabinet(ReadFileBytes(cabinet));
  // Leaves only this function; the test that called it continues.
  ASSERT_TRUE(parsed);
  EXPECT_EQ(ContentsOf(*parsed), expected);

  const std::string q = Quote(cabinet);
  // The exit status and the closing message are both required, here and for 7z.
  auto ce = RunCommand("cabextract -t " + q);
  EXPECT_EQ(ce.status, 0) << ce.output;
  EXPECT_NE(ce.output.find("All done, no errors."), std::string::npos) << ce.output;

  auto sz = RunCommand("7z t " + q);
  EXPECT_EQ(sz.status, 0) << sz.output;
  EXPECT_NE(sz.output.find("Everything is Ok"), std::string::npos) << sz.output;

  // The option tells bsdtar how the stored names are encoded, and the locale makes it print them
  // in UTF-8, the form the expected names have.
  auto bt = RunCommand("LC_ALL=C.UTF-8 bsdtar --options hdrcharset=GB18030 -tf " + q);
  EXPECT_EQ(bt.status, 0) << bt.output;
  // Sets, so the order of the listing does not matter. bsdtar prints "/" between folders, hence
  // the conversion of the wanted names.
  std::set<std::string> listed, wanted;
  std::istringstream lines(bt.output);
  for (std::string line; std::getline(lines, line);) listed.insert(line);
  for (const auto& [name, bytes] : expected) {
    std::string n = name;
    std::replace(n.begin(), n.end(), '\\', '/');
    wanted.insert(n);
  }
  EXPECT_EQ(listed, wanted) << "bsdtar lists other names";

  auto gc = RunCommand("gcab -t " + q);
  EXPECT_EQ(gc.status, 0) << gc.output;

  TempDir out;
  // The checks above test or list; this one compares the extracted bytes with the expected ones.
  auto x = RunCommand("cabextract -q -e GB18030 -d " + Quote(out.path().string()) + " " + q);
  EXPECT_EQ(x.status, 0) << x.output;
  EXPECT_EQ(ReadTree(out.path().string()), expected) << "cabextract extracts other files";
}

}  // namespace pelio::test
