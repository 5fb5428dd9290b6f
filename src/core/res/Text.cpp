#include "res/Text.h"

#include <atomic>
#include <ostream>

namespace pelio {

namespace {
// Chosen on the main thread before any other starts; helper threads only read it.
std::atomic<Language> g_language{Language::Chinese};
}  // namespace

Language CurrentLanguage() {
  return g_language.load(std::memory_order_relaxed);
}

void SetCurrentLanguage(Language language) {
  g_language.store(language, std::memory_order_relaxed);
}

namespace str {

std::ostream& operator<<(std::ostream& out, const Text& text) {
  return out << text.View();
}

}  // namespace str

}  // namespace pelio
