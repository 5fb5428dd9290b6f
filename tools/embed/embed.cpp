// Build-time tool: turns the string table files and the text templates of resources/
// into C++ sources, so the program carries them without reading anything at run time.
//
//   embed strings OUT.h  FILE.tsv...   lines "Key<TAB>text"; text may use \n \t \\ \"
//   embed blobs   OUT.cpp FILE...      each file named TYPE_ID.ext becomes template TYPE/ID
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Emits bytes as a C++ literal; every byte goes out as an octal escape when it is not
// plain printable ASCII, so the generated file is pure ASCII whatever the text holds.
std::string Literal(const std::string& bytes) {
  std::string s = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F && c != '?') {
      s += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      s += buf;
    }
  }
  return s + "\"";
}

bool Unescape(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    if (++i == in.size()) return false;
    switch (in[i]) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      default: return false;
    }
  }
  return true;
}

int Strings(const std::string& outPath, const std::vector<std::string>& files) {
  std::map<std::string, std::string> table;
  for (const auto& f : files) {
    std::string text;
    if (!ReadAll(f, text)) {
      std::cerr << f << ": cannot read\n";
      return 1;
    }
    std::istringstream lines(text);
    std::string line;
    int no = 0;
    while (std::getline(lines, line)) {
      ++no;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      auto tab = line.find('\t');
      std::string value;
      if (tab == std::string::npos || tab == 0 || !Unescape(line.substr(tab + 1), value)) {
        std::cerr << f << ":" << no << ": expected Key<TAB>text\n";
        return 1;
      }
      std::string key = line.substr(0, tab);
      if (!table.emplace(key, value).second) {
        std::cerr << f << ":" << no << ": duplicate key " << key << "\n";
        return 1;
      }
    }
  }
  std::ostringstream o;
  o << "// Generated from resources/strings by tools/embed; do not edit.\n#pragma once\n"
       "#include <string_view>\n\nnamespace pelio::str {\n\n";
  for (const auto& [k, v] : table) o << "inline constexpr std::string_view " << k << " = " << Literal(v) << ";\n";
  o << "\nstruct Entry {\n  std::string_view key;\n  std::string_view text;\n};\n\n"
       "inline constexpr Entry kAll[] = {\n";
  for (const auto& [k, v] : table) o << "    {\"" << k << "\", " << k << "},\n";
  o << "};\n\n}  // namespace pelio::str\n";
  std::string prev;
  if (ReadAll(outPath, prev) && prev == o.str()) return 0;  // keep the timestamp: no rebuild
  std::ofstream(outPath, std::ios::binary) << o.str();
  return 0;
}

int Blobs(const std::string& outPath, const std::vector<std::string>& files) {
  std::ostringstream o;
  o << "// Generated from resources/templates by tools/embed; do not edit.\n"
       "#include \"res/Templates.h\"\n\nnamespace pelio {\n\nnamespace {\n"
       "struct Blob {\n  std::string_view type;\n  int id;\n  std::string_view bytes;\n};\n"
       "const Blob kBlobs[] = {\n";
  for (const auto& f : files) {
    std::string bytes;
    if (!ReadAll(f, bytes)) {
      std::cerr << f << ": cannot read\n";
      return 1;
    }
    std::string name = f.substr(f.find_last_of("/\\") + 1);
    auto us = name.find('_');
    auto dot = name.find('.', us == std::string::npos ? 0 : us);
    if (us == std::string::npos || dot == std::string::npos) {
      std::cerr << f << ": template files are named TYPE_ID.ext\n";
      return 1;
    }
    o << "    {\"" << name.substr(0, us) << "\", " << std::stoi(name.substr(us + 1, dot - us - 1)) << ", {"
      << Literal(bytes) << ", " << bytes.size() << "}},\n";
  }
  o << "    {\"\", 0, {}},  // keeps the array non-empty\n};\n}  // namespace\n\n"
       "std::optional<std::string_view> FindTemplate(std::string_view type, int id) {\n"
       "  for (const auto& b : kBlobs)\n"
       "    if (!b.type.empty() && b.type == type && b.id == id) return b.bytes;\n"
       "  return std::nullopt;\n}\n\n}  // namespace pelio\n";
  std::ofstream(outPath, std::ios::binary) << o.str();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: embed strings|blobs OUT FILE...\n";
    return 2;
  }
  std::string mode = argv[1];
  std::vector<std::string> files(argv + 3, argv + argc);
  if (mode == "strings") return Strings(argv[2], files);
  if (mode == "blobs") return Blobs(argv[2], files);
  std::cerr << "unknown mode " << mode << "\n";
  return 2;
}
