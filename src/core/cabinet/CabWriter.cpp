/*
 * Makes a cabinet in two phases: folder trees are first walked into a list of file entries, and
 * only Flush reads the file contents, has them compressed and writes the result. Create must
 * succeed before AddFolder or Flush, and Flush ends the session whether it succeeds or not, so the
 * next cabinet needs a new Create. The entry list and the running byte total grow together, and
 * the header, the block count and the size of each block all come from them. Failures are recorded
 * as an error, a path and sometimes a system reason, and stay readable after the session ends.
 */
#include "cabinet/CabWriter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>

#include "cabinet/BlockPipeline.h"
#include "cabinet/CabHeader.h"
#include "cabinet/DataBlockWriter.h"
#include "cabinet/FolderReader.h"
#include "env/AtomicFile.h"
#include "env/Paths.h"
#include "env/TextEncoding.h"
#include "env/UsableProcessors.h"

namespace pelio {

namespace fs = std::filesystem;
using cab::kBlockSize;

namespace {

// The format's own ceilings: 16-bit counts, a 32-bit cabinet size, 256-byte name buffers.
constexpr CabLimits kFormatLimits{};

}  // namespace

CCabWriter::~CCabWriter() {
  Release();
}

bool CCabWriter::Fail(ECabError error, const std::string& path) {
  error_ = error;
  errorPath_ = path;
  errorReason_.clear();
  return false;
}

// Fail clears the reason, so it has to run before the new one is stored.
bool CCabWriter::FailBecause(ECabError error, const std::string& path, std::error_code reason) {
  Fail(error, path);
  if (reason) errorReason_ = reason.message();
  return false;
}

// Takes the reason from errno, so nothing that may change errno should come between the failed
// call and this one. An errno of 0 records no reason.
bool CCabWriter::FailWriting(const std::string& path) {
  return FailBecause(ECabError::kCannotWrite, path, std::error_code(errno, std::generic_category()));
}

// Limits can only be tightened: a value above the format's ceiling is cut back to it.
void CCabWriter::SetLimits(const CabLimits& limits) {
  limits_.maxFiles = std::min(limits.maxFiles, kFormatLimits.maxFiles);
  limits_.maxBlocks = std::min(limits.maxBlocks, kFormatLimits.maxBlocks);
  limits_.maxCabinetSize = std::min(limits.maxCabinetSize, kFormatLimits.maxCabinetSize);
  limits_.maxNameBytes = std::min(limits.maxNameBytes, kFormatLimits.maxNameBytes);
}

// Leaves the error fields alone, because Flush calls this after a failure the caller still has to
// read.
void CCabWriter::Release() {
  open_ = false;
  target_.clear();
  files_.clear();
  totalBytes_ = 0;
}

bool CCabWriter::Create(const std::string& cabinetFileName, const std::string& cabinetFolder) {
  Release();
  error_ = ECabError::kNone;
  errorPath_.clear();
  errorReason_.clear();
  fs::path name = PathFromUtf8(cabinetFileName);
  // Only a bare file name passes: "a.cab" is accepted, "sub/a.cab" is refused.
  if (cabinetFileName.empty() || name.has_parent_path() || !name.has_filename())
    return Fail(ECabError::kBadDestination, cabinetFileName);
  fs::path folder = PathFromUtf8(cabinetFolder);
  std::error_code ec;
  if (!cabinetFolder.empty()) {
    const fs::file_status st = fs::status(folder, ec);
    if (st.type() == fs::file_type::not_found)
      return FailBecause(ECabError::kBadDestination, cabinetFolder,
                         std::make_error_code(std::errc::no_such_file_or_directory));
    if (ec) return FailBecause(ECabError::kBadDestination, cabinetFolder, ec);
    if (st.type() != fs::file_type::directory)
      return FailBecause(ECabError::kBadDestination, cabinetFolder,
                         std::make_error_code(std::errc::not_a_directory));
  }
  target_ = folder / name;
  open_ = true;
  return true;
}

bool CCabWriter::AddFolder(const std::string& rootFolder) {
  if (!open_) return Fail(ECabError::kNotCreated);
  fs::path root = PathFromUtf8(rootFolder);
  std::error_code ec;
  if (rootFolder.empty() || !fs::is_directory(root, ec)) return Fail(ECabError::kCannotEnumerate, rootFolder);
  // Resolved so that AddTree can recognise the target however the tree reaches it; the weak form
  // also works while the cabinet does not exist yet.
  realTarget_ = fs::weakly_canonical(fs::absolute(target_, ec), ec);
  std::vector<fs::path> ancestors;
  return AddTree(root, "", ancestors);
}

// ancestors holds just the chain from the root down to dir, so a folder linked from two siblings
// is stored twice, while a link to a folder above is an error.
bool CCabWriter::AddTree(const fs::path& dir, const std::string& prefix, std::vector<fs::path>& ancestors) {
  std::error_code ec;
  fs::path real = fs::canonical(dir, ec);
  // A link back to a folder above would otherwise recurse without end.
  if (ec || std::find(ancestors.begin(), ancestors.end(), real) != ancestors.end())
    return Fail(ECabError::kCannotEnumerate, PathToUtf8(dir));

  std::vector<std::pair<std::string, fs::path>> entries;
  fs::directory_iterator it(dir, ec);
  if (ec) return Fail(ECabError::kCannotEnumerate, PathToUtf8(dir));
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return Fail(ECabError::kCannotEnumerate, PathToUtf8(dir));
    entries.emplace_back(PathToUtf8(it->path().filename()), it->path());
  }
  // A failed increment turns the iterator into the end one and leaves the loop, so the error has
  // to be looked at here too.
  if (ec) return Fail(ECabError::kCannotEnumerate, PathToUtf8(dir));
  // Directory listings come in no useful order on most file systems; byte order of the
  // names makes the cabinet the same for the same tree.
  std::sort(entries.begin(), entries.end());

  ancestors.push_back(real);
  for (const auto& [name, path] : entries) {
    std::error_code sec;
    // Keeps an older cabinet inside the tree from being packed into its successor. A path that
    // fails to resolve comes back empty, hence the test that realTarget_ is not.
    if (!realTarget_.empty() && fs::weakly_canonical(path, sec) == realTarget_) continue;
    // Stored names are relative to the root: img/a.png below it becomes "img\a.png". A folder
    // without files leaves no entry.
    bool ok = fs::is_directory(path, sec) ? AddTree(path, prefix + name + "\\", ancestors)
                                          : AddFile(path, prefix + name);
    if (!ok) return false;
  }
  ancestors.pop_back();
  return true;
}

// Every check comes before the entry is added, so a refused file changes neither files_ nor
// totalBytes_.
bool CCabWriter::AddFile(const fs::path& source, const std::string& storedUtf8) {
  const std::string where = PathToUtf8(source);
  auto stored = Utf8ToGb18030(storedUtf8);
  if (!stored) return Fail(ECabError::kNameNotEncodable, where);
  // Counts encoded bytes of the whole relative name, not characters; a Chinese character usually
  // takes two.
  if (stored->size() > limits_.maxNameBytes) return Fail(ECabError::kNameTooLong, where);
  if (files_.size() >= limits_.maxFiles) return Fail(ECabError::kTooManyFiles, where);

  std::error_code ec;
  auto status = fs::status(source, ec);
  if (ec || !fs::is_regular_file(status)) return Fail(ECabError::kCannotReadFile, where);
  std::uint64_t size = fs::file_size(source, ec);
  if (ec) return Fail(ECabError::kCannotReadFile, where);
  // Files are packed end to end, so blocks are counted over the total: three files of 20000 bytes
  // make 60000, which rounds up to 2 blocks, not 3.
  if ((totalBytes_ + size + kBlockSize - 1) / kBlockSize > limits_.maxBlocks)
    return Fail(ECabError::kFolderTooLarge, where);
  auto written = fs::last_write_time(source, ec);
  if (ec) return Fail(ECabError::kCannotReadFile, where);
  {
    // Finds an unreadable file while collecting, before any output is begun.
    std::filebuf probe;
    if (!probe.open(source, std::ios::in | std::ios::binary)) return Fail(ECabError::kCannotReadFile, where);
  }

  Entry e;
  e.source = source;
  e.storedName = std::move(*stored);
  e.size = size;
  auto sys = std::chrono::file_clock::to_sys(written);
  e.stamp = cab::ToDosDateTime(std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys)));
  // The platform has no archive bit; a freshly written file carries it where it has.
  e.attribs = cab::kAttrArchive;
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) e.attribs |= cab::kAttrReadOnly;
  files_.push_back(std::move(e));
  totalBytes_ += size;
  return true;
}

// Zero threads_ means one per usable processor. There are never more threads than blocks: 8
// threads for 3 blocks become 3, and no blocks still give 1.
unsigned CCabWriter::EffectiveThreads(std::size_t blocks) const {
  unsigned n = threads_ ? threads_ : UsableProcessorCount();
  if (n == 0) n = 1;
  if (n > blocks) n = static_cast<unsigned>(std::max<std::size_t>(blocks, 1));
  return n;
}

bool CCabWriter::Flush() {
  if (!open_) return Fail(ECabError::kNotCreated);
  if (files_.empty()) {
    Release();
    return Fail(ECabError::kNoFiles);
  }
  // The cabinet is either the old file or the complete new one.
  CAtomicFile out;
  // Keeps an errno left by earlier, unrelated work from being reported as the reason.
  errno = 0;
  bool ok = out.Open(PathToUtf8(target_)) ? WriteCabinet(out) : FailWriting(PathToUtf8(target_));
  // Commit is reached only when the whole cabinet, its size field included, was written.
  if (ok && !out.Commit()) ok = FailWriting(PathToUtf8(target_));
  Release();
  return ok;
}

bool CCabWriter::WriteCabinet(CAtomicFile& out) {
  const std::string where = PathToUtf8(target_);
  // Zero when all the files are empty; the pipeline then has nothing to do and the cabinet is just
  // its header.
  const std::size_t blocks = static_cast<std::size_t>((totalBytes_ + kBlockSize - 1) / kBlockSize);

  cab::CCabHeaderBuilder header(files_, blocks);
  const std::uint64_t dataStart = header.DataStart();
  if (dataStart > limits_.maxCabinetSize) return Fail(ECabError::kCabinetTooLarge, where);
  const std::vector<unsigned char> head = header.Build();
  if (!out.Write(head.data(), head.size())) return FailWriting(where);

  cab::CFolderReader reader(files_);
  cab::CDataBlockWriter writer(out, dataStart, limits_.maxCabinetSize);
  // The pipeline reports any false from fill as kReadFailed; this flag tells a cancel from a real
  // read error.
  std::atomic<bool> cancelled{false};
  auto fill = [&](std::size_t block, std::vector<unsigned char>& data) {
    if (cancelCheck_ && cancelCheck_()) {
      cancelled = true;
      return false;
    }
    // For 60000 bytes in total, block 0 gets 32768 and block 1 the remaining 27232.
    std::uint64_t left = totalBytes_ - std::uint64_t(block) * kBlockSize;
    data.resize(static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlockSize)));
    return reader.Read(data.data(), data.size());
  };
  auto drain = [&](const cab::DataEntryHeader& entry, const std::vector<unsigned char>& packed) {
    return writer.Write(entry, packed);
  };
  switch (cab::CBlockPipeline(EffectiveThreads(blocks), level_).Run(blocks, fill, drain)) {
    case cab::CBlockPipeline::Outcome::kReadFailed:
      if (cancelled) return Fail(ECabError::kCancelled, where);
      return Fail(reader.Error(), reader.ErrorPath());
    case cab::CBlockPipeline::Outcome::kCompressionFailed:
      return Fail(ECabError::kCompressionFailed, where);
    case cab::CBlockPipeline::Outcome::kWriteFailed:
      return Fail(writer.Error(), where);
    case cab::CBlockPipeline::Outcome::kDone:
      break;
  }
  if (!reader.Finish()) return Fail(reader.Error(), reader.ErrorPath());

  // Run has joined its workers by now, so no block is still being written when the size is patched
  // in.
  std::vector<unsigned char> size;
  cab::Put32(size, static_cast<std::uint32_t>(writer.CabinetSize()));
  if (!out.WriteAt(cab::CCabHeaderBuilder::kCabinetSizeOffset, size.data(), size.size()))
    return FailWriting(where);
  return true;
}

}  // namespace pelio
