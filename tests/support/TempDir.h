#pragma once
// A fresh folder under the system's temporary folder, removed with its contents when the
// test ends.
#include <filesystem>
#include <string>

namespace pelio::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // path() / name as native text.
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Writes bytes to path() / name (parents created) and returns the full path.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

std::string ReadFileBytes(const std::string& path);

}  // namespace pelio::test
