#include "env/TextEncoding.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace pelio {

namespace {

#ifdef _WIN32
constexpr UINT kGb18030 = 54936;

std::optional<std::string> Convert(std::string_view in, UINT from, UINT to) {
  if (in.empty()) return std::string();
  int wn = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(in.size()), nullptr, 0);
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
std::optional<std::string> Convert(std::string_view in, const char* from, const char* to) {
  // Pure ASCII is the same in both encodings; most text is, so skip iconv for it.
  bool ascii = true;
  for (unsigned char c : in)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) return std::string(in);

  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(in.size() * 2 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  size_t done = 0;
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = out.data() + done;
    size_t dstLeft = out.size() - done;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    done = out.size() - dstLeft;
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      ok = false;  // EILSEQ or EINVAL: bytes that are not text of the source encoding
      break;
    }
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(done);
  return out;
}
#endif

}  // namespace

#ifdef _WIN32
std::optional<std::string> Utf8ToGb18030(std::string_view utf8) { return Convert(utf8, CP_UTF8, kGb18030); }
std::optional<std::string> Gb18030ToUtf8(std::string_view gb) { return Convert(gb, kGb18030, CP_UTF8); }
#else
std::optional<std::string> Utf8ToGb18030(std::string_view utf8) { return Convert(utf8, "UTF-8", "GB18030"); }
std::optional<std::string> Gb18030ToUtf8(std::string_view gb) { return Convert(gb, "GB18030", "UTF-8"); }
#endif

}  // namespace pelio
