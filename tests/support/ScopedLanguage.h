#pragma once
// The language a test expects, made current for its scope; the one before comes back
// at its end. Tests speak Chinese unless they pin another language.
#include "res/Text.h"

namespace pelio::test {

class ScopedLanguage {
 public:
  explicit ScopedLanguage(Language language) : before_(CurrentLanguage()) { SetCurrentLanguage(language); }
  ~ScopedLanguage() { SetCurrentLanguage(before_); }
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

 private:
  Language before_;
};

}  // namespace pelio::test
