/*
 * Makes a uniquely named folder, fills it with files on request and deletes it on destruction.
 */
#include "support/TempDir.h"

#include <fstream>
#include <random>
#include <sstream>

namespace pelio::test {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto p = base / ("pelio-test-" + std::to_string(rd()));
    std::error_code ec;
    // False for a name already taken, so the loop draws again and path_ is a folder made here,
    // which the destructor may delete.
    if (std::filesystem::create_directory(p, ec)) {
      path_ = p;
      break;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  auto p = path_ / name;
  std::filesystem::create_directories(p.parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the path is returned.
  std::ofstream(p, std::ios::binary) << bytes;
  return p.string();
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace pelio::test
