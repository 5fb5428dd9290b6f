/*
 * Lays out everything that precedes the data blocks of a cabinet. DataStart adds up the sizes from
 * the stored names, and Build writes the fields in exactly that layout, so a change to one needs
 * the same change in the other. The builder only refers to the file list, which must outlive it
 * and stay unchanged between the two calls.
 */
#include "cabinet/CabHeader.h"

namespace pelio::cab {

std::uint64_t CCabHeaderBuilder::DataStart() const {
  std::uint64_t entriesSize = 0;
  // A single file stored as "a.txt" gives 36 + 8 + 16 + 5 + 1 = 66.
  for (const auto& f : files_) entriesSize += kFileEntryFixedSize + f.storedName.size() + 1;
  return kHeaderSize + kFolderEntrySize + entriesSize;
}

std::vector<unsigned char> CCabHeaderBuilder::Build() const {
  const std::uint64_t dataStart = DataStart();
  std::vector<unsigned char> head;
  head.reserve(static_cast<std::size_t>(dataStart));
  for (char c : {'M', 'S', 'C', 'F'}) head.push_back(static_cast<unsigned char>(c));
  Put32(head, 0);
  Put32(head, 0);  // cbCabinet, filled in at the end
  Put32(head, 0);
  Put32(head, kHeaderSize + kFolderEntrySize);  // the file entries follow the folder entry
  Put32(head, 0);
  head.push_back(3);  // versionMinor
  head.push_back(1);  // versionMajor
  Put16(head, 1);     // cFolders
  Put16(head, static_cast<std::uint32_t>(files_.size()));
  Put16(head, 0);  // flags: no neighbour cabinets, no reserve
  Put16(head, kSetId);
  Put16(head, 0);  // iCabinet
  Put32(head, static_cast<std::uint32_t>(dataStart));
  Put16(head, static_cast<std::uint32_t>(blocks_));
  Put16(head, kCompressMszip);
  std::uint64_t offset = 0;
  for (const auto& f : files_) {
    Put32(head, static_cast<std::uint32_t>(f.size));
    // Where the file starts in the uncompressed data of all files joined together, not in the
    // cabinet.
    Put32(head, static_cast<std::uint32_t>(offset));
    Put16(head, 0);  // iFolder
    Put16(head, f.stamp.date);
    Put16(head, f.stamp.time);
    Put16(head, f.attribs & kAttrMask);
    head.insert(head.end(), f.storedName.begin(), f.storedName.end());
    head.push_back(0);
    offset += f.size;
  }
  return head;
}

}  // namespace pelio::cab
