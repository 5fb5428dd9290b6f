#pragma once
// One section of an INI file as its list of "key=value" lines. Reading keeps the lines of
// the section in order (comments and blank lines dropped); writing replaces that section
// and leaves every other byte of the file as it was.
#include <string>
#include <string_view>
#include <vector>

namespace pelio {

class CIniFile {
 public:
  // What a getter found.
  enum Code {
    kNoKey = 1,       // no line for the key: out is the default
    kEmptyValue = 2,  // strings: out is empty; numbers and booleans: the default
    kNotNumber = 3,   // numbers and booleans: out is the default
    kFound = 4,       // out is the value
  };

  // The section's text, each line and the whole NUL-terminated, must fit this many bytes.
  static constexpr size_t kMaxSectionBytes = 32767;

  // Empties the list, then reads the section's lines. A missing file gives an empty
  // section; false only when the file exists but cannot be read (the list stays empty).
  bool LoadSection(const std::string& file, const std::string& section);

  // Writes the lines as the whole section (appended when the file has none; the file and
  // its folders are created when missing). False without writing when the section is too
  // large, a line holds a line break or NUL, or the existing file cannot be read.
  bool SaveSection(const std::string& file, const std::string& section) const;

  Code GetString(std::string_view key, std::string& out, std::string_view def) const;
  Code GetInt(std::string_view key, int& out, int def) const;
  Code GetLong(std::string_view key, long& out, long def) const;
  Code GetBool(std::string_view key, bool& out, bool def) const;

  // Replaces the first line of the key, or appends one.
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void SetLong(std::string_view key, long value);
  void SetBool(std::string_view key, bool value);

  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  // Index of the first line that is key directly followed by "=", ignoring case; -1.
  long FindLine(std::string_view key) const;
  Code GetNumber(std::string_view key, long long& out, long long def, long long lo, long long hi) const;

  std::vector<std::string> lines_;
};

}  // namespace pelio
