#include "Command.h"

#include <map>

namespace pelio::cli {

namespace {
std::map<std::string, CommandFn>& Table() {
  static std::map<std::string, CommandFn> t;
  return t;
}
}  // namespace

CommandRegistrar::CommandRegistrar(const char* name, CommandFn fn) {
  Table()[name] = fn;
}

CommandFn FindCommand(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second;
}

}  // namespace pelio::cli
