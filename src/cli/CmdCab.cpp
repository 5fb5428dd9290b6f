// cab OUTPUT.cab FOLDER: the cabinet writer alone, every file below FOLDER stored under
// its path relative to FOLDER.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Command.h"
#include "cabinet/CabErrorText.h"
#include "cabinet/CabWriter.h"
#include "env/StringUtil.h"
#include "res/Strings.h"

namespace {

int CmdCab(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0].empty() || args[1].empty() || args[0].rfind("--", 0) == 0 ||
      args[1].rfind("--", 0) == 0) {
    std::fprintf(stderr, "%s\n", std::string(pelio::str::CabCliUsage).c_str());
    return 2;
  }
  const std::string& output = args[0];
  const std::string& folder = args[1];
  std::filesystem::path out(output);

  pelio::CCabWriter writer;
  bool ok = writer.Create(out.filename().string(), out.parent_path().string()) && writer.AddFolder(folder) &&
            writer.Flush();
  if (ok) return 0;

  std::string where = writer.LastErrorPath();
  if (where.empty()) where = writer.LastError() == pelio::ECabError::kNoFiles ? folder : output;
  std::fprintf(stderr, "error: %s\n", pelio::FillIn(pelio::CabErrorText(writer.LastError()), where).c_str());
  return 1;
}

pelio::cli::CommandRegistrar reg("cab", &CmdCab);

}  // namespace
