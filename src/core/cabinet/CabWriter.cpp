#include "cabinet/CabWriter.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "cabinet/MszipEncoder.h"
#include "env/TextEncoding.h"

namespace pelio {

namespace fs = std::filesystem;
using cab::kBlockSize;

namespace {

// The format's own ceilings: 16-bit counts, a 32-bit cabinet size, 256-byte name buffers.
constexpr CabLimits kFormatLimits{};

fs::path FromUtf8(const std::string& s) {
  return fs::path(std::u8string(s.begin(), s.end()));
}

std::string ToUtf8(const fs::path& p) {
  std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

void Put16(std::vector<unsigned char>& b, std::uint32_t v) {
  b.push_back(static_cast<unsigned char>(v & 0xFF));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

bool WriteAll(std::filebuf& out, const unsigned char* data, std::size_t size) {
  return size == 0 || out.sputn(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size)) ==
                          static_cast<std::streamsize>(size);
}

// Streams the bytes of the collected files one after the other, as the folder's
// uncompressed data, and notices files that changed since they were collected.
class FolderReader {
 public:
  explicit FolderReader(const std::vector<CCabWriter::Entry>& files) : files_(files) {}

  bool Read(unsigned char* dst, std::size_t size) {
    while (size > 0) {
      if (!OpenNext()) return false;
      if (left_ == 0) {
        if (!CloseCurrent()) return false;
        continue;
      }
      std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left_, size));
      auto got = in_.sgetn(reinterpret_cast<char*>(dst), static_cast<std::streamsize>(take));
      if (got != static_cast<std::streamsize>(take)) {
        std::error_code ec;
        auto now = fs::file_size(files_[index_].source, ec);
        error_ = !ec && now != files_[index_].size ? ECabError::kFileChanged : ECabError::kCannotReadFile;
        return false;
      }
      dst += take;
      size -= take;
      left_ -= take;
    }
    return true;
  }

  // After the last block: the files still pending (zero-length ones at the end) are
  // checked as well, so every file was seen with the size its entry states.
  bool Finish() {
    while (index_ < files_.size()) {
      if (!OpenNext()) return false;
      if (left_ != 0) {
        error_ = ECabError::kFileChanged;
        return false;
      }
      if (!CloseCurrent()) return false;
    }
    return true;
  }

  ECabError Error() const { return error_; }
  std::string ErrorPath() const { return index_ < files_.size() ? ToUtf8(files_[index_].source) : ""; }

 private:
  bool OpenNext() {
    if (in_.is_open()) return true;
    if (index_ >= files_.size()) {
      error_ = ECabError::kFileChanged;
      return false;
    }
    if (!in_.open(files_[index_].source, std::ios::in | std::ios::binary)) {
      error_ = ECabError::kCannotReadFile;
      return false;
    }
    left_ = files_[index_].size;
    return true;
  }

  bool CloseCurrent() {
    // A file that grew since it was collected would not match its entry.
    bool grew = in_.sgetc() != std::filebuf::traits_type::eof();
    in_.close();
    if (grew) {
      error_ = ECabError::kFileChanged;
      return false;
    }
    ++index_;
    return true;
  }

  const std::vector<CCabWriter::Entry>& files_;
  std::size_t index_ = 0;
  std::uint64_t left_ = 0;
  std::filebuf in_;
  ECabError error_ = ECabError::kNone;
};

// One data block on its way through compression.
struct Slot {
  std::vector<unsigned char> data;
  std::vector<unsigned char> packed;
  bool done = false;
  bool ok = false;
};

}  // namespace

CCabWriter::~CCabWriter() {
  Release();
}

bool CCabWriter::Fail(ECabError error, const std::string& path) {
  error_ = error;
  errorPath_ = path;
  return false;
}

void CCabWriter::SetLimits(const CabLimits& limits) {
  limits_.maxFiles = std::min(limits.maxFiles, kFormatLimits.maxFiles);
  limits_.maxBlocks = std::min(limits.maxBlocks, kFormatLimits.maxBlocks);
  limits_.maxCabinetSize = std::min(limits.maxCabinetSize, kFormatLimits.maxCabinetSize);
  limits_.maxNameBytes = std::min(limits.maxNameBytes, kFormatLimits.maxNameBytes);
}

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
  fs::path name = FromUtf8(cabinetFileName);
  if (cabinetFileName.empty() || name.has_parent_path() || !name.has_filename())
    return Fail(ECabError::kBadDestination, cabinetFileName);
  fs::path folder = FromUtf8(cabinetFolder);
  std::error_code ec;
  if (!cabinetFolder.empty() && !fs::is_directory(folder, ec))
    return Fail(ECabError::kBadDestination, cabinetFolder);
  target_ = folder / name;
  open_ = true;
  return true;
}

bool CCabWriter::AddFolder(const std::string& rootFolder) {
  if (!open_) return Fail(ECabError::kNotCreated);
  fs::path root = FromUtf8(rootFolder);
  std::error_code ec;
  if (rootFolder.empty() || !fs::is_directory(root, ec)) return Fail(ECabError::kCannotEnumerate, rootFolder);
  std::vector<fs::path> ancestors;
  return AddTree(root, "", ancestors);
}

bool CCabWriter::AddTree(const fs::path& dir, const std::string& prefix, std::vector<fs::path>& ancestors) {
  std::error_code ec;
  fs::path real = fs::canonical(dir, ec);
  // A link back to a folder above would otherwise recurse without end.
  if (ec || std::find(ancestors.begin(), ancestors.end(), real) != ancestors.end())
    return Fail(ECabError::kCannotEnumerate, ToUtf8(dir));

  std::vector<std::pair<std::string, fs::path>> entries;
  fs::directory_iterator it(dir, ec);
  if (ec) return Fail(ECabError::kCannotEnumerate, ToUtf8(dir));
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return Fail(ECabError::kCannotEnumerate, ToUtf8(dir));
    entries.emplace_back(ToUtf8(it->path().filename()), it->path());
  }
  if (ec) return Fail(ECabError::kCannotEnumerate, ToUtf8(dir));
  // Directory listings come in no useful order on most file systems; byte order of the
  // names makes the cabinet the same for the same tree.
  std::sort(entries.begin(), entries.end());

  ancestors.push_back(real);
  for (const auto& [name, path] : entries) {
    std::error_code sec;
    bool ok = fs::is_directory(path, sec) ? AddTree(path, prefix + name + "\\", ancestors)
                                          : AddFile(path, prefix + name);
    if (!ok) return false;
  }
  ancestors.pop_back();
  return true;
}

bool CCabWriter::AddFile(const fs::path& source, const std::string& storedUtf8) {
  const std::string where = ToUtf8(source);
  auto stored = Utf8ToGb18030(storedUtf8);
  if (!stored) return Fail(ECabError::kNameNotEncodable, where);
  if (stored->size() > limits_.maxNameBytes) return Fail(ECabError::kNameTooLong, where);
  if (files_.size() >= limits_.maxFiles) return Fail(ECabError::kTooManyFiles, where);

  std::error_code ec;
  auto status = fs::status(source, ec);
  if (ec || !fs::is_regular_file(status)) return Fail(ECabError::kCannotReadFile, where);
  std::uint64_t size = fs::file_size(source, ec);
  if (ec) return Fail(ECabError::kCannotReadFile, where);
  if ((totalBytes_ + size + kBlockSize - 1) / kBlockSize > limits_.maxBlocks)
    return Fail(ECabError::kFolderTooLarge, where);
  auto written = fs::last_write_time(source, ec);
  if (ec) return Fail(ECabError::kCannotReadFile, where);
  {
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

unsigned CCabWriter::EffectiveThreads(std::size_t blocks) const {
  unsigned n = threads_ ? threads_ : std::thread::hardware_concurrency();
  if (n == 0) n = 1;
  if (n > blocks) n = static_cast<unsigned>(std::max<std::size_t>(blocks, 1));
  return n;
}

bool CCabWriter::Flush() {
  if (!open_) return Fail(ECabError::kNotCreated);
  const fs::path target = target_;
  if (files_.empty()) {
    Release();
    return Fail(ECabError::kNoFiles);
  }

  // Written beside the cabinet, then renamed over it: the cabinet is either the old
  // file or the complete new one.
  std::random_device rd;
  fs::path temp;
  std::error_code ec;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x%08x.tmp", rd(), rd());
    fs::path candidate = target;
    candidate += suffix;
    if (!fs::exists(candidate, ec)) {
      temp = candidate;
      break;
    }
  }
  std::filebuf out;
  if (temp.empty() || !out.open(temp, std::ios::out | std::ios::binary | std::ios::trunc)) {
    Release();
    return Fail(ECabError::kCannotWrite, ToUtf8(target));
  }

  bool ok = WriteCabinet(out);
  if (!out.close() && ok) ok = Fail(ECabError::kCannotWrite, ToUtf8(target));
  if (ok) {
    fs::rename(temp, target, ec);
    if (ec) ok = Fail(ECabError::kCannotWrite, ToUtf8(target));
  }
  if (!ok) fs::remove(temp, ec);
  Release();
  return ok;
}

bool CCabWriter::WriteCabinet(std::filebuf& out) {
  const std::string where = ToUtf8(target_);
  const std::size_t blocks = static_cast<std::size_t>((totalBytes_ + kBlockSize - 1) / kBlockSize);

  std::uint64_t entriesSize = 0;
  for (const auto& f : files_) entriesSize += cab::kFileEntryFixedSize + f.storedName.size() + 1;
  const std::uint64_t dataStart = cab::kHeaderSize + cab::kFolderEntrySize + entriesSize;
  if (dataStart > limits_.maxCabinetSize) return Fail(ECabError::kCabinetTooLarge, where);

  std::vector<unsigned char> head;
  head.reserve(static_cast<std::size_t>(dataStart));
  head.insert(head.end(), {'M', 'S', 'C', 'F'});
  Put32(head, 0);
  Put32(head, 0);  // cbCabinet, filled in at the end
  Put32(head, 0);
  Put32(head, cab::kHeaderSize + cab::kFolderEntrySize);  // the file entries follow the folder entry
  Put32(head, 0);
  head.push_back(3);  // versionMinor
  head.push_back(1);  // versionMajor
  Put16(head, 1);     // cFolders
  Put16(head, static_cast<std::uint32_t>(files_.size()));
  Put16(head, 0);  // flags: no neighbour cabinets, no reserve
  Put16(head, cab::kSetId);
  Put16(head, 0);  // iCabinet
  Put32(head, static_cast<std::uint32_t>(dataStart));
  Put16(head, static_cast<std::uint32_t>(blocks));
  Put16(head, cab::kCompressMszip);
  std::uint64_t offset = 0;
  for (const auto& f : files_) {
    Put32(head, static_cast<std::uint32_t>(f.size));
    Put32(head, static_cast<std::uint32_t>(offset));
    Put16(head, 0);  // iFolder
    Put16(head, f.stamp.date);
    Put16(head, f.stamp.time);
    Put16(head, f.attribs & cab::kAttrMask);
    head.insert(head.end(), f.storedName.begin(), f.storedName.end());
    head.push_back(0);
    offset += f.size;
  }
  if (!WriteAll(out, head.data(), head.size())) return Fail(ECabError::kCannotWrite, where);

  // Blocks are read and written in order on this thread and compressed by the workers.
  // A block's history is the block before it, so a ring slot is reused only once the
  // block after its occupant is written too: at most ring - 1 blocks are in flight,
  // which bounds memory to a few MB whatever the folder's size.
  const unsigned threads = EffectiveThreads(blocks);
  const std::size_t ring = threads == 1 ? 2 : 4 * std::size_t(threads) + 2;
  std::vector<Slot> slots(ring);
  for (auto& s : slots) s.data.reserve(kBlockSize);

  std::mutex m;
  std::condition_variable workReady, blockDone;
  std::size_t submitted = 0, claimed = 0;
  bool stop = false;

  auto encode = [&](cab::CMszipEncoder& enc, std::size_t b) {
    Slot& s = slots[b % ring];
    const Slot* prev = b ? &slots[(b - 1) % ring] : nullptr;
    return enc.IsValid() && enc.Encode(prev ? prev->data.data() : nullptr, prev ? prev->data.size() : 0,
                                       s.data.data(), s.data.size(), s.packed);
  };

  std::vector<std::thread> workers;
  if (threads > 1) {
    auto work = [&] {
      cab::CMszipEncoder enc(level_);
      for (;;) {
        std::size_t b;
        {
          std::unique_lock<std::mutex> lock(m);
          workReady.wait(lock, [&] { return stop || claimed < submitted; });
          if (stop) return;
          b = claimed++;
        }
        bool ok = encode(enc, b);
        {
          std::lock_guard<std::mutex> lock(m);
          slots[b % ring].ok = ok;
          slots[b % ring].done = true;
        }
        blockDone.notify_one();
      }
    };
    for (unsigned i = 0; i < threads; ++i) {
      try {
        workers.emplace_back(work);
      } catch (...) {
        break;  // fewer workers than asked, or none: the blocks are made here then
      }
    }
  }
  std::unique_ptr<cab::CMszipEncoder> local;
  if (workers.empty()) local = std::make_unique<cab::CMszipEncoder>(level_);

  FolderReader reader(files_);
  std::uint64_t cabinetSize = dataStart;
  bool ok = true;
  std::size_t nextRead = 0, nextWrite = 0;
  while (ok && nextWrite < blocks) {
    while (ok && nextRead < blocks && nextRead - nextWrite < ring - 1) {
      Slot& s = slots[nextRead % ring];
      std::uint64_t left = totalBytes_ - std::uint64_t(nextRead) * kBlockSize;
      s.data.resize(static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlockSize)));
      if (!reader.Read(s.data.data(), s.data.size())) {
        ok = Fail(reader.Error(), reader.ErrorPath());
        break;
      }
      if (local) {
        s.ok = encode(*local, nextRead);
        s.done = true;
        ++nextRead;
      } else {
        {
          std::lock_guard<std::mutex> lock(m);
          s.done = false;
          submitted = ++nextRead;
        }
        workReady.notify_one();
      }
    }
    if (!ok) break;
    Slot& s = slots[nextWrite % ring];
    if (!local) {
      std::unique_lock<std::mutex> lock(m);
      blockDone.wait(lock, [&] { return s.done; });
    }
    if (!s.ok) {
      ok = Fail(ECabError::kCompressionFailed, where);
      break;
    }
    cabinetSize += cab::kDataEntryHeaderSize + s.packed.size();
    if (cabinetSize > limits_.maxCabinetSize) {
      ok = Fail(ECabError::kCabinetTooLarge, where);
      break;
    }
    const auto cbData = static_cast<std::uint16_t>(s.packed.size());
    const auto cbUncomp = static_cast<std::uint16_t>(s.data.size());
    std::vector<unsigned char> entry;
    entry.reserve(cab::kDataEntryHeaderSize);
    Put32(entry, cab::DataBlockChecksum(s.packed.data(), cbData, cbUncomp));
    Put16(entry, cbData);
    Put16(entry, cbUncomp);
    if (!WriteAll(out, entry.data(), entry.size()) || !WriteAll(out, s.packed.data(), s.packed.size())) {
      ok = Fail(ECabError::kCannotWrite, where);
      break;
    }
    ++nextWrite;
  }
  {
    std::lock_guard<std::mutex> lock(m);
    stop = true;
  }
  workReady.notify_all();
  for (auto& w : workers) w.join();
  if (!ok) return false;
  if (!reader.Finish()) return Fail(reader.Error(), reader.ErrorPath());

  std::vector<unsigned char> size;
  Put32(size, static_cast<std::uint32_t>(cabinetSize));
  if (out.pubseekpos(8) != std::streampos(8) || !WriteAll(out, size.data(), size.size()))
    return Fail(ECabError::kCannotWrite, where);
  return true;
}

}  // namespace pelio
