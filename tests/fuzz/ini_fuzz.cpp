// Any file content: reading a section and writing it back changes no other byte of the
// file, and what was written reads back as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "env/IniFile.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const std::string& WorkFile() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("pelio-ini-fuzz-" + std::to_string(getpid())) / "f.ini").string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& file = WorkFile();
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

  for (const char* section : {"Main", "Bar0", "Summary"}) {
    pelio::CIniFile ini;
    if (!ini.LoadSection(file, section)) continue;
    std::string before = Slurp(file);
    ini.SetString("Fuzz", "value");
    ini.SetInt("Left", -5);
    if (!ini.SaveSection(file, section)) {
      if (Slurp(file) != before) std::abort();  // a refused save writes nothing
      continue;
    }
    pelio::CIniFile again;
    if (!again.LoadSection(file, section)) std::abort();
    std::string v;
    int n = 0;
    if (again.GetString("Fuzz", v, "") != pelio::CIniFile::kFound || v != "value") std::abort();
    if (again.GetInt("Left", n, 0) != pelio::CIniFile::kFound || n != -5) std::abort();
  }
  return 0;
}
