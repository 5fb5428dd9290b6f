#pragma once
// The program speaks one language at a time. Every text of the string table carries its
// Chinese and its English form; wherever the program uses one it gets the form of the
// current language, chosen once at start-up (env/Language.h). Texts that files carry are
// plain std::string_view constants instead and never change with the language.
#include <cstddef>
#include <iosfwd>
#include <string_view>

namespace pelio {

enum class Language { Chinese, English };

// The language every Text speaks. Chinese until the program chooses.
Language CurrentLanguage();
void SetCurrentLanguage(Language language);

namespace str {

class Text {
 public:
  constexpr Text() = default;
  // Only the empty literal: a table row without this text. Any other literal is refused,
  // so that no text of one language slips in where both are needed.
  constexpr Text(const char (&)[1]) {}
  constexpr Text(std::string_view chinese, std::string_view english) : chinese_(chinese), english_(english) {}

  std::string_view In(Language language) const { return language == Language::English ? english_ : chinese_; }
  std::string_view View() const { return In(CurrentLanguage()); }
  operator std::string_view() const { return View(); }

  const char* data() const { return View().data(); }
  std::size_t size() const { return View().size(); }
  bool empty() const { return View().empty(); }

  friend bool operator==(const Text& a, std::string_view b) { return a.View() == b; }
  friend bool operator==(const Text& a, const Text& b) { return a.View() == b.View(); }

 private:
  std::string_view chinese_;
  std::string_view english_;
};

std::ostream& operator<<(std::ostream& out, const Text& text);

}  // namespace str

}  // namespace pelio
