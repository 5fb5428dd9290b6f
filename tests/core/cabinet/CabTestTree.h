#pragma once
// Builds source trees for the cabinet tests and packs them.
#include <map>
#include <string>

#include "cabinet/CabWriter.h"
#include "support/TempDir.h"

namespace pelio::test {

// Writes files named with "\" between folders below root; returns what ReadTree gives.
void WriteTree(const std::string& root, const std::map<std::string, std::string>& files);

struct PackResult {
  bool ok = false;
  ECabError error = ECabError::kNone;
};

// Create, AddFolder(folder), Flush, as the packaging flow calls them.
PackResult PackFolder(const std::string& cabinet, const std::string& folder, unsigned threads = 0,
                      const CabLimits& limits = {});

// Deterministic content of the kinds a scene holds.
std::string RandomBytes(std::size_t size, unsigned seed);
std::string TextBytes(std::size_t size, unsigned seed);

}  // namespace pelio::test
