// cab OUTPUT.cab FOLDER: the cabinet writer alone, every file below FOLDER stored under
// its path relative to FOLDER.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Command.h"
#include "PlayTarget.h"
#include "cabinet/CabErrorText.h"
#include "cabinet/CabWriter.h"
#include "res/Strings.h"

namespace {

int CmdCab(const std::vector<std::string>& args) {
  auto line = pelio::cli::ParseCommandLine(args, {}, {}, 2);
  if (!line) return pelio::cli::kBadUsage;
  const std::string& output = line->words[0];
  const std::string& folder = line->words[1];
  std::filesystem::path out(output);

  pelio::CCabWriter writer;
  // The steps run in this order and stop at the first failure, so Flush runs only after the folder
  // was added. For "out/a.cab" Create gets "a.cab" and "out"; for a bare "a.cab" the second
  // argument is empty.
  bool ok = writer.Create(out.filename().string(), out.parent_path().string()) && writer.AddFolder(folder) &&
            writer.Flush();
  if (ok) return 0;

  std::string where = writer.LastErrorPath();
  // When the writer names no path, having no files points to the input folder; other errors point
  // to the output.
  if (where.empty()) where = writer.LastError() == pelio::ECabError::kNoFiles ? folder : output;
  return pelio::cli::PrintError(pelio::CabFailureText(writer, where));
}

pelio::cli::CommandRegistrar reg("cab", &CmdCab, {&pelio::str::CabCliUsage, {&pelio::str::CabCliHelp}});

}  // namespace
