/*
 * Runs shell command lines, collecting status and output, and builds the language prefix and
 * quoted paths that go into them.
 */
#include "support/Shell.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace pelio::test {

CommandResult RunCommand(const std::string& commandLine) {
  CommandResult r;
  FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  int st = pclose(p);
  // Exit code 3 gives 3; a death by signal gives -1.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string PinLanguage(Language language) {
  return std::string(language == Language::English ? "LANGUAGE=en_US " : "LANGUAGE=zh_CN ") +
         "PELIO_SETTINGS=\"${PELIO_SETTINGS:-/nonexistent/PelioScene.ini}\" ";
}

std::string Quote(const std::string& path) {
  std::string q = "'";
  // Closes the quotes, adds an escaped quote and reopens them: a'b becomes 'a'\''b'.
  for (char c : path) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace pelio::test
