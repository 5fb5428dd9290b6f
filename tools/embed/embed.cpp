// Build-time tool: turns the string table files and the text templates of resources/
// into C++ sources, so the program carries them without reading anything at run time.
//
//   embed strings OUT.h [--fixed FIXED.tsv]... FILE.tsv...
//       lines "Key<TAB>text"; text may use \n \t \\ \". Each FILE.tsv holds the Chinese
//       texts and en/FILE.tsv beside it the English ones under the same keys; both must
//       hold the same keys with the same % arguments. FIXED tables hold texts that files
//       carry, one text for every language.
//   embed blobs   OUT.cpp FILE...      each file named TYPE_ID.ext becomes template TYPE/ID
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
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
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      default:
        return false;
    }
  }
  return true;
}

using Table = std::map<std::string, std::string>;

// Reads one table; false (with a message) on a malformed line or a key given twice in it.
bool ReadTable(const std::string& path, Table& table) {
  std::string text;
  if (!ReadAll(path, text)) {
    std::cerr << path << ": cannot read\n";
    return false;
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
      std::cerr << path << ":" << no << ": expected Key<TAB>text\n";
      return false;
    }
    std::string key = line.substr(0, tab);
    if (!table.emplace(key, value).second) {
      std::cerr << path << ":" << no << ": duplicate key " << key << "\n";
      return false;
    }
  }
  return true;
}

// The printf conversions of a text in order ("%s", "%.2d", "%%" ...): both languages of a
// key must take the same arguments, or formatting the other language would misread them.
std::vector<std::string> Conversions(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    size_t j = i + 1;
    while (j < text.size() && std::strchr("0123456789.-+ #l", text[j])) ++j;
    // A "%" before anything but a conversion ("100%显示") is plain text.
    if (j < text.size() && std::strchr("diouxXeEfFgGcsp%", text[j])) {
      out.push_back(text.substr(i, j - i + 1));
      i = j;
    }
  }
  return out;
}

std::string EnglishTwinOf(const std::string& path) {
  auto slash = path.find_last_of("/\\");
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  return folder + "en/" + path.substr(slash == std::string::npos ? 0 : slash + 1);
}

struct Translated {
  std::string chinese;
  std::string english;
};

// Checks one Chinese table against its English twin and adds both to texts.
bool AddTranslatedTable(const std::string& path, std::map<std::string, Translated>& texts,
                        const std::map<std::string, std::string>& fixed) {
  Table chinese, english;
  const std::string twin = EnglishTwinOf(path);
  if (!ReadTable(path, chinese)) return false;
  if (!ReadTable(twin, english)) {
    std::cerr << path << ": every table needs its English twin " << twin << "\n";
    return false;
  }
  bool ok = true;
  for (const auto& [key, text] : chinese) {
    auto en = english.find(key);
    if (en == english.end()) {
      std::cerr << twin << ": no English text for " << key << "\n";
      ok = false;
    } else if (Conversions(text) != Conversions(en->second)) {
      std::cerr << twin << ": the English text of " << key << " takes other % arguments than the Chinese\n";
      ok = false;
    } else if (!text.empty() && en->second.empty()) {
      std::cerr << twin << ": the English text of " << key << " is empty\n";
      ok = false;
    }
    if (texts.count(key) || fixed.count(key)) {
      std::cerr << path << ": key " << key << " is defined in another table too\n";
      ok = false;
    }
    if (ok) texts[key] = {text, en == english.end() ? std::string() : en->second};
  }
  for (const auto& [key, text] : english)
    if (!chinese.count(key)) {
      std::cerr << twin << ": " << key << " has no Chinese text in " << path << "\n";
      ok = false;
    }
  return ok;
}

// An English table whose Chinese one is missing would be left out without a word.
bool NoEnglishTableAlone(const std::vector<std::string>& translated) {
  std::set<std::filesystem::path> folders, known;
  for (const auto& f : translated) {
    const std::filesystem::path twin = std::filesystem::path(EnglishTwinOf(f)).lexically_normal();
    folders.insert(twin.parent_path());
    known.insert(twin);
  }
  bool ok = true;
  for (const auto& folder : folders) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      const std::filesystem::path path = entry.path().lexically_normal();
      if (path.extension() == ".tsv" && !known.count(path)) {
        std::cerr << path.string() << ": an English table without its Chinese one\n";
        ok = false;
      }
    }
  }
  return ok;
}

int Strings(const std::string& outPath, const std::vector<std::string>& args) {
  std::vector<std::string> translated;
  Table fixed;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--fixed") {
      translated.push_back(args[i]);
      continue;
    }
    if (++i == args.size()) {
      std::cerr << "--fixed needs a table\n";
      return 2;
    }
    Table one;
    if (!ReadTable(args[i], one)) return 1;
    for (auto& [key, text] : one)
      if (!fixed.emplace(key, text).second) {
        std::cerr << args[i] << ": key " << key << " is defined in another table too\n";
        return 1;
      }
  }
  std::map<std::string, Translated> texts;
  bool ok = true;
  for (const auto& f : translated) ok = AddTranslatedTable(f, texts, fixed) && ok;
  ok = NoEnglishTableAlone(translated) && ok;
  if (!ok) return 1;

  std::ostringstream o;
  o << "// Generated from resources/strings by tools/embed; do not edit.\n#pragma once\n"
       "#include <string_view>\n\n#include \"res/Text.h\"\n\nnamespace pelio::str {\n\n"
       "// Texts that files carry: the same in every language.\n";
  for (const auto& [k, v] : fixed)
    o << "inline constexpr std::string_view " << k << " = " << Literal(v) << ";\n";
  o << "\n// Texts shown to a person: Chinese, English.\n";
  for (const auto& [k, v] : texts)
    o << "inline constexpr Text " << k << "{" << Literal(v.chinese) << ", " << Literal(v.english) << "};\n";
  o << "\nstruct Entry {\n  std::string_view key;\n  Text text;\n};\n\n"
       "// Every text shown to a person, by key.\n"
       "inline constexpr Entry kAll[] = {\n";
  for (const auto& [k, v] : texts) o << "    {\"" << k << "\", " << k << "},\n";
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
    std::cerr << "usage: embed strings OUT.h [--fixed FILE.tsv]... FILE.tsv... | embed blobs OUT FILE...\n";
    return 2;
  }
  std::string mode = argv[1];
  std::vector<std::string> files(argv + 3, argv + argc);
  if (mode == "strings") return Strings(argv[2], files);
  if (mode == "blobs") return Blobs(argv[2], files);
  std::cerr << "unknown mode " << mode << "\n";
  return 2;
}
