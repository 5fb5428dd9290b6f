#include "env/TextEncoding.h"

#include <cstdint>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#endif

namespace pelio {

namespace {

// Index of the first byte at or after i that is 0x80 or above (in.size() when none).
std::size_t SkipAscii(std::string_view in, std::size_t i) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  // Four words at a time over the long ASCII stretches, then one at a time up to the byte.
  for (std::uint64_t words[4]; i + sizeof words <= in.size(); i += sizeof words) {
    std::memcpy(words, in.data() + i, sizeof words);
    if ((words[0] | words[1] | words[2] | words[3]) & kHighBits) break;
  }
  for (std::uint64_t word; i + 8 <= in.size(); i += 8) {
    std::memcpy(&word, in.data() + i, 8);
    if (word & kHighBits) break;
  }
  while (i < in.size() && static_cast<unsigned char>(in[i]) < 0x80) ++i;
  return i;
}

#ifdef _WIN32
constexpr UINT kGb18030 = 54936;

std::optional<std::string> Convert(std::string_view in, UINT from, UINT to) {
  if (in.empty()) return std::string();
  int wn =
      MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(in.size()), nullptr, 0);
  if (wn <= 0) return std::nullopt;
  std::wstring w(static_cast<size_t>(wn), L'\0');
  MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(in.size()), w.data(), wn);
  int n = WideCharToMultiByte(to, 0, w.data(), wn, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::nullopt;
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(to, 0, w.data(), wn, out.data(), n, nullptr, nullptr);
  return out;
}
#else
// End of the run of multibyte characters that starts at i. In UTF-8 every byte of such a
// character is 0x80 or above. In GB18030 a trail byte may be ASCII, so the run is walked by
// character: a lead byte and one trail byte, or four bytes when the second is a digit.
// Malformed bytes stay inside the run, where iconv refuses them.
std::size_t RunEnd(std::string_view in, std::size_t i, bool gb18030) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(in[k]); };
  while (i < in.size() && byte(i) >= 0x80) {
    if (!gb18030) {
      ++i;
      continue;
    }
    const bool fourBytes = i + 1 < in.size() && byte(i + 1) >= 0x30 && byte(i + 1) <= 0x39;
    i = std::min(in.size(), i + (fourBytes ? 4 : 2));
  }
  return i;
}

// Appends the conversion of run (whole characters) to out; false when iconv refuses it.
bool AppendConverted(iconv_t cd, std::string_view run, std::string& out) {
  // Room for twice the run's bytes is enough for any character; E2BIG grows it anyway.
  std::size_t done = out.size();
  char* src = const_cast<char*>(run.data());
  std::size_t srcLeft = run.size();
  for (std::size_t room = srcLeft * 2 + 8;; room *= 2) {
    out.resize(done + room);
    char* dst = out.data() + done;
    std::size_t dstLeft = room;
    const bool converted = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1);
    done = out.size() - dstLeft;
    out.resize(done);
    // EILSEQ or EINVAL: bytes that are not text of the source encoding, or a character
    // cut short.
    if (converted || errno != E2BIG) return converted && srcLeft == 0;
  }
}

// ASCII is the same in both encodings and is most of what we convert, so only the runs of
// multibyte characters go through iconv. Both encodings are stateless and the runs start and
// end on character boundaries, so the result and the refusals are those of converting the
// whole text at once.
std::optional<std::string> Convert(std::string_view in, const char* from, const char* to, bool fromGb18030) {
  std::size_t i = SkipAscii(in, 0);
  if (i == in.size()) return std::string(in);

  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  out.reserve(in.size() + in.size() / 2 + 16);
  bool ok = true;
  for (std::size_t plain = 0; ok && plain < in.size();) {
    out.append(in.substr(plain, i - plain));
    if (i == in.size()) break;
    const std::size_t end = RunEnd(in, i, fromGb18030);
    ok = AppendConverted(cd, in.substr(i, end - i), out);
    plain = end;
    i = SkipAscii(in, end);
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return out;
}

enum class InPlace { Done, Refused, NotPossible };

// GB18030 to UTF-8 in the buffer that holds it, for a large file whose few multibyte runs
// would otherwise cost a second buffer of its size: the runs are converted aside, then the
// text is spread out from its end, each stretch of ASCII moved once to its place. Possible
// while no run before a stretch shrank the text (4-byte GB18030 forms can), so that every
// move goes towards the end, and within the buffer's capacity.
InPlace Gb18030ToUtf8InPlace(std::string& text) {
  struct Run {
    std::size_t begin, end;  // in text
    std::size_t converted;   // where its UTF-8 starts in converted
  };
  std::vector<Run> runs;
  std::string converted;
  iconv_t cd = iconv_open("UTF-8", "GB18030");
  if (cd == reinterpret_cast<iconv_t>(-1)) return InPlace::Refused;
  bool ok = true;
  // Worth it for a text of few and short runs; one mostly of other characters is converted
  // into a buffer of its own rather than listed run by run.
  const std::size_t mostAside = text.size() / 8 + 4096;
  bool few = true;
  for (std::size_t i = SkipAscii(text, 0); ok && few && i < text.size();) {
    const std::size_t end = RunEnd(text, i, true);
    runs.push_back(Run{i, end, converted.size()});
    ok = AppendConverted(cd, std::string_view(text).substr(i, end - i), converted);
    few = runs.size() * sizeof(Run) + converted.size() <= mostAside;
    i = SkipAscii(text, end);
  }
  iconv_close(cd);
  if (!ok) return InPlace::Refused;
  if (!few) return InPlace::NotPossible;
  if (runs.empty()) return InPlace::Done;
  // How far the stretch after each run moves: what the runs up to it grew by.
  std::vector<std::size_t> shift(runs.size());
  std::size_t inBytes = 0;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    inBytes += runs[k].end - runs[k].begin;
    const std::size_t outBytes = (k + 1 < runs.size() ? runs[k + 1].converted : converted.size());
    if (outBytes < inBytes) return InPlace::NotPossible;
    shift[k] = outBytes - inBytes;
  }
  const std::size_t oldSize = text.size();
  const std::size_t newSize = oldSize + shift.back();
  if (newSize > text.capacity()) return InPlace::NotPossible;
  text.resize(newSize);
  char* data = text.data();
  for (std::size_t k = runs.size(); k-- > 0;) {
    const std::size_t stretchEnd = k + 1 < runs.size() ? runs[k + 1].begin : oldSize;
    std::memmove(data + runs[k].end + shift[k], data + runs[k].end, stretchEnd - runs[k].end);
    const std::size_t outEnd = k + 1 < runs.size() ? runs[k + 1].converted : converted.size();
    std::memcpy(data + runs[k].end + shift[k] - (outEnd - runs[k].converted),
                converted.data() + runs[k].converted, outEnd - runs[k].converted);
  }
  return InPlace::Done;
}
#endif

}  // namespace

#ifdef _WIN32
std::optional<std::string> Utf8ToGb18030(std::string_view utf8) {
  return Convert(utf8, CP_UTF8, kGb18030);
}
std::optional<std::string> Gb18030ToUtf8(std::string_view gb) {
  return Convert(gb, kGb18030, CP_UTF8);
}
#else
std::optional<std::string> Utf8ToGb18030(std::string_view utf8) {
  return Convert(utf8, "UTF-8", "GB18030", false);
}
std::optional<std::string> Gb18030ToUtf8(std::string_view gb) {
  return Convert(gb, "GB18030", "UTF-8", true);
}
#endif

namespace {

std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  const auto unit = [&](std::size_t i) -> char32_t {
    const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (char32_t(b0) << 8 | b1) : (char32_t(b1) << 8 | b0);
  };
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 3 >= bytes.size()) return std::nullopt;
      const char32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsValidUtf8(std::string_view bytes) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char b = at(i);
    std::size_t n;
    char32_t c, min;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      n = 1, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      n = 2, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      n = 3, c = b & 0x07, min = 0x10000;
    } else {
      return false;
    }
    if (i + n >= bytes.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      if ((at(i + k) & 0xC0) != 0x80) return false;
      c = (c << 6) | (at(i + k) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

std::optional<std::string> DecodeFileText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    bytes.remove_prefix(3);
    if (!IsValidUtf8(bytes)) return std::nullopt;
    return std::string(bytes);
  }
  if (bytes.starts_with("\xFF\xFE")) return Utf16ToUtf8(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return Utf16ToUtf8(bytes.substr(2), true);
  if (bytes.size() >= 2 && bytes[0] == '<' && bytes[1] == '\0') return Utf16ToUtf8(bytes, false);
  if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] == '<') return Utf16ToUtf8(bytes, true);
  return Gb18030ToUtf8(bytes);
}

std::optional<std::string> DecodeOwnedFileText(std::string&& bytes) {
  // ASCII has no byte-order mark; only a NUL in the first two bytes could make it UTF-16.
  const bool mayBeUtf16 = bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0');
  if (!mayBeUtf16 && SkipAscii(bytes, 0) == bytes.size()) return std::move(bytes);
#ifndef _WIN32
  const bool marked =
      bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
  if (!mayBeUtf16 && !marked) {
    switch (Gb18030ToUtf8InPlace(bytes)) {
      case InPlace::Done:
        return std::move(bytes);
      case InPlace::Refused:
        return std::nullopt;
      case InPlace::NotPossible:
        break;
    }
  }
#endif
  return DecodeFileText(std::string_view(bytes));
}

}  // namespace pelio
