/*
 * Writes a map of files to disk, packs a folder through CCabWriter and makes repeatable contents
 * for both, the same size and seed giving the same bytes.
 */
#include "CabTestTree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace pelio::test {

namespace fs = std::filesystem;

void WriteTree(const std::string& root, const std::map<std::string, std::string>& files) {
  fs::create_directories(fs::path(root));
  for (const auto& [name, bytes] : files) {
    std::string rel = name;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    fs::path p = fs::path(root) / rel;
    fs::create_directories(p.parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(p, std::ios::binary) << bytes;
  }
}

PackResult PackFolder(const std::string& cabinet, const std::string& folder, unsigned threads,
                      const CabLimits& limits) {
  CCabWriter w;
  w.SetThreadCount(threads);
  w.SetLimits(limits);
  fs::path c(cabinet);
  PackResult r;
  // The first call that fails ends the chain, so LastError belongs to that call.
  r.ok = w.Create(c.filename().string(), c.parent_path().string()) && w.AddFolder(folder) && w.Flush();
  r.error = w.LastError();
  return r;
}

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// Cut at the exact size, even inside a word. With one seed a shorter result is the beginning of a
// longer one.
std::string TextBytes(std::size_t size, unsigned seed) {
  static const char* words[] = {"scene ",   "action ",  "image ", "E000004 ",
                                "visible ", "true\r\n", "left=",  "12 "};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < size) s += words[rng() % 8];
  s.resize(size);
  return s;
}

}  // namespace pelio::test
