/*
 * Reads a scene script into a RuntimeScript without running it. Split sorts the lines into the top
 * level and the routines, as views into the text, and one pass for each kind of data then
 * tokenizes its own lines again. The passes share one token buffer and fill one result. The first
 * failure writes the error and ends the reading.
 */
#include "generation/player/RuntimeScriptReader.h"

#include <algorithm>
#include <cmath>

#include "env/StringUtil.h"
#include "generation/player/SceneFileText.h"
#include "generation/player/ScriptTokens.h"
#include "res/Strings.h"

namespace pelio {

namespace {

using Tokens = std::vector<ScriptToken>;

// A run of whole lines of the script, as a view into its text.
struct Section {
  std::string_view text;
  // Counted from 1 over the whole script, so that messages can name the line in the file.
  int firstLine = 0;
};
using Sections = std::vector<Section>;

// One statement line kept for a look ahead, re-tokenized when read.
struct Line {
  int number = 0;
  std::string_view text;
};

// Calls f(number, text) for every line of the sections.
template <typename F>
void ForEachRawLine(const Sections& sections, F f) {
  for (const Section& s : sections) {
    size_t pos = 0;
    int number = s.firstLine;
    // A newline at the very end adds no empty line: "a\nb\n" gives two lines. Without it, pos ends
    // one past the size, which also stops the loop.
    while (pos < s.text.size()) {
      size_t nl = s.text.find('\n', pos);
      size_t end = nl == std::string_view::npos ? s.text.size() : nl;
      f(number, s.text.substr(pos, end - pos));
      pos = end + 1;
      ++number;
    }
  }
}

// Calls f(number, tokens) for every statement line of the sections (blank, comment and
// untokenizable lines left out, as the split left them), until f returns false.
template <typename F>
bool ForEachLine(const Sections& sections, Tokens& buffer, F f) {
  bool ok = true;
  ForEachRawLine(sections, [&](int number, std::string_view raw) {
    // After f has returned false the remaining lines are still walked, but ok is tested first, so
    // they are neither tokenized nor passed on.
    if (!ok || !TokenizeScriptLine(raw, buffer) || buffer.empty()) return;
    ok = f(number, static_cast<const Tokens&>(buffer));
  });
  return ok;
}

// An empty s accepts any name; an index past the end of the line is simply no match, so callers
// need no length check.
bool IsName(const Tokens& t, size_t i, std::string_view s = {}) {
  return i < t.size() && t[i].kind == ScriptToken::Kind::Name && (s.empty() || t[i].Is(s));
}
bool IsSym(const Tokens& t, size_t i, std::string_view s) {
  return i < t.size() && t[i].kind == ScriptToken::Kind::Symbol && t[i].text == s;
}
// A whole number, optionally negative, starting at i; advances i past it.
bool ReadInteger(const Tokens& t, size_t& i, long long& out) {
  bool neg = false;
  size_t j = i;
  if (IsSym(t, j, "-")) {
    neg = true;
    ++j;
  }
  // The limit lies below 2^53, so the double converts to an exact integer, and the negated
  // comparison also refuses NaN. On failure i and out keep their values.
  if (j >= t.size() || t[j].kind != ScriptToken::Kind::Number || !t[j].integral || !(t[j].number < 9.0e15))
    return false;
  out = static_cast<long long>(t[j].number);
  if (neg) out = -out;
  i = j + 1;
  return true;
}

// Good for one Run, which moves the result out. It writes to the caller's error string through a
// reference, so that string must outlive it.
class Reader {
 public:
  Reader(std::string_view name, std::string& error) : name_(name), error_(error) {}

  std::optional<RuntimeScript> Run(std::string_view text) {
    if (!Split(text)) return std::nullopt;
    // Checked before any pass, so the lookups by routine name further down find existing entries.
    // A routine with an empty body counts as present.
    for (const char* r : {"scene_oninit", "setimagepos", "backgroundonsize", "initdata"}) {
      if (!routines_.count(r)) {
        error_ = FillIn(str::PlayScriptMissingRoutine, name_, RoutineDisplayName(r));
        return std::nullopt;
      }
    }
    // ReadDims has to come before ReadInitData, which can only fill arrays that are already
    // declared. The chain stops at the first failure, so a later pass cannot replace its message.
    if (!ReadDims() || !ReadDesignSize() || !ReadInitData() || !ReadDispatch() || !ReadBackground())
      return std::nullopt;
    return std::move(script_);
  }

 private:
  static std::string RoutineDisplayName(std::string_view r) {
    if (r == "scene_oninit") return "Scene_OnInit";
    if (r == "setimagepos") return "SetImagePos";
    if (r == "backgroundonsize") return "BackgroundOnSize";
    return "InitData";
  }

  bool BadLine(int number) {
    error_ = FillIn(str::PlayScriptBadLine, name_, std::to_string(number));
    return false;
  }
  bool BadArray(int number) {
    error_ = FillIn(str::PlayScriptBadArray, name_, std::to_string(number));
    return false;
  }

  // Sorts the lines into the top level and the routines, as views into the text.
  bool Split(std::string_view text) {
    std::string current;
    int number = 0;
    size_t pos = 0;
    size_t sectionStart = 0;
    int sectionLine = 1;
    // Files the text from sectionStart up to end under the current routine, or under the top level
    // when current is empty. A routine defined twice collects several sections, which are read one
    // after the other.
    auto close = [&](size_t end) {
      if (end > sectionStart) {
        Section sec{text.substr(sectionStart, end - sectionStart), sectionLine};
        (current.empty() ? top_ : routines_[current]).push_back(sec);
      }
    };
    while (pos <= text.size()) {
      size_t nl = text.find('\n', pos);
      const size_t lineStart = pos;
      std::string_view raw =
          text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
      // One past the size marks the end, so the last line is handled whether or not a newline
      // follows it.
      pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
      ++number;
      if (!TokenizeScriptLine(raw, tokens_)) {
        // Only the lines we interpret must be plain; the template's own routines are
        // the player's business, not the file's.
        if (current.empty() || IsInterpreted(current)) return BadLine(number);
        continue;
      }
      const Tokens& t = tokens_;
      const bool opens = (IsName(t, 0, "sub") || IsName(t, 0, "function")) && IsName(t, 1);
      const bool ends = IsName(t, 0, "end") && (IsName(t, 1, "sub") || IsName(t, 1, "function"));
      if (!opens && !ends) continue;
      // The section ends where this line starts and the next begins after it, so the Sub and End
      // Sub lines belong to no section. A Sub that opens inside another closes that one too.
      close(lineStart);
      current = opens ? ToLowerAscii(t[1].text) : std::string();
      // Makes the entry even if no line follows, which is how Run tells an empty routine from a
      // missing one.
      if (opens) routines_[current];
      sectionStart = std::min(pos, text.size());
      sectionLine = number + 1;
    }
    close(text.size());
    return true;
  }

  // The statement lines of a routine, for reading with a look ahead.
  static std::vector<Line> LinesOf(const Sections& sections, Tokens& buffer) {
    std::vector<Line> out;
    ForEachRawLine(sections, [&](int number, std::string_view raw) {
      if (TokenizeScriptLine(raw, buffer) && !buffer.empty()) out.push_back({number, raw});
    });
    return out;
  }

  // Scene_OnInit is left out although ReadDesignSize searches it: only its two size assignments
  // matter, so a line there that cannot be tokenized is passed over instead of refused.
  static bool IsInterpreted(const std::string& r) {
    return r == "setimagepos" || r == "backgroundonsize" || r == "initdata";
  }

  // "Dim name(b1, b2, ...)" at the top level; scalar declarations need nothing.
  bool ReadDims() {
    // "Dim a(2, 3), b" declares array a with the bounds 2 and 3 and skips b as a scalar. Empty
    // parentheses are refused, since a bound must follow the opening one.
    return ForEachLine(top_, tokens_, [this](int number, const Tokens& t) {
      if (!IsName(t, 0, "dim")) return true;
      size_t i = 1;
      while (true) {
        if (!IsName(t, i)) return BadLine(number);
        std::string name = ToLowerAscii(t[i].text);
        ++i;
        if (IsSym(t, i, "(")) {
          ++i;
          std::vector<long long> bounds;
          while (true) {
            long long b = 0;
            if (!ReadInteger(t, i, b)) return BadLine(number);
            // Tested before the array is made, so an oversized bound from the file never reaches
            // CScriptArray.
            if (b < 0 || b > CRuntimeScriptReader::kMaxBound) return BadArray(number);
            bounds.push_back(b);
            if (IsSym(t, i, ",")) {
              ++i;
              continue;
            }
            if (IsSym(t, i, ")")) {
              ++i;
              break;
            }
            return BadLine(number);
          }
          script_.arrays[name] = CScriptArray(std::move(bounds));
        }
        if (i == t.size()) break;
        if (!IsSym(t, i, ",")) return BadLine(number);
        ++i;
      }
      return true;
    });
  }

  // "g_nInitWinWidth = 310" and "g_nInitWinHeight = 230" in Scene_OnInit.
  bool ReadDesignSize() {
    bool haveW = false, haveH = false;
    const bool ok = ForEachLine(routines_["scene_oninit"], tokens_, [&](int number, const Tokens& t) {
      bool w = IsName(t, 0, "g_ninitwinwidth"), h = IsName(t, 0, "g_ninitwinheight");
      // Other statements of the routine are ignored. If a size is assigned more than once, the
      // last assignment counts.
      if ((!w && !h) || !IsSym(t, 1, "=")) return true;
      auto e = CScriptExpression::Parse(t, 2, t.size());
      if (!e) return BadLine(number);
      CScriptExpression::EvalError err;
      std::string culprit;
      // A constant: any name in it is not set yet when Scene_OnInit runs, so it is Empty.
      auto v = e->Evaluate([](std::string_view) { return std::optional<ScriptValue>(ScriptValue{}); }, err,
                           culprit);
      if (!v) return BadLine(number);
      (w ? script_.initWinWidth : script_.initWinHeight) = *v;
      (w ? haveW : haveH) = true;
      return true;
    });
    if (!ok) return false;
    if (!haveW || !haveH) {
      error_ = FillIn(str::PlayScriptNoDesignSize, name_);
      return false;
    }
    return true;
  }

  // "name(a, i, f) = value" with a literal value.
  bool ReadInitData() {
    // Declared outside the callback so that their storage is reused from line to line.
    std::vector<long long> index;
    std::string name;
    // Any line of another form fails the whole read. For "name(0, 2, 1) = -5" the index becomes 0,
    // 2, 1 and the value -5.
    return ForEachLine(routines_["initdata"], tokens_, [&](int number, const Tokens& t) {
      if (!IsName(t, 0) || !IsSym(t, 1, "(")) return BadLine(number);
      size_t i = 2;
      index.clear();
      while (true) {
        long long v = 0;
        if (!ReadInteger(t, i, v)) return BadLine(number);
        index.push_back(v);
        if (IsSym(t, i, ",")) {
          ++i;
          continue;
        }
        if (IsSym(t, i, ")")) {
          ++i;
          break;
        }
        return BadLine(number);
      }
      if (!IsSym(t, i, "=")) return BadLine(number);
      ++i;
      ScriptValue value;
      if (IsName(t, i, "true") || IsName(t, i, "false")) {
        value = ScriptValue::Bool(t[i].Is("true"));
        ++i;
      } else {
        // The minus sign is a token of its own, so the number after it is negated here.
        bool neg = IsSym(t, i, "-");
        if (neg) ++i;
        if (i >= t.size() || t[i].kind != ScriptToken::Kind::Number) return BadLine(number);
        value = ScriptValue::Num(neg ? -t[i].number : t[i].number);
        ++i;
      }
      if (i != t.size()) return BadLine(number);
      name.assign(t[0].text);
      for (char& c : name) c = ToLowerAscii(c);
      auto it = script_.arrays.find(name);
      // An undeclared array and an index that Set refuses give the same message.
      if (it == script_.arrays.end() || !it->second.Set(index, value)) return BadArray(number);
      return true;
    });
  }

  // "id.Prop = " at the start of a statement; gives the position after "=".
  static bool PropertyAssignment(const Tokens& t, std::string_view prop, size_t& after) {
    if (!IsName(t, 0) || !IsSym(t, 1, ".") || !IsName(t, 2, prop) || !IsSym(t, 3, "=")) return false;
    after = 4;
    return true;
  }

  // "(a, i)" at position p; exactly the rest of the line.
  static bool PairArgs(const Tokens& t, size_t p, long long& a, long long& i) {
    // ReadInteger moves p past each number, so for "(1, 4)" p ends on the closing parenthesis,
    // which must be the last token.
    if (!IsSym(t, p, "(")) return false;
    ++p;
    if (!ReadInteger(t, p, a) || !IsSym(t, p, ",")) return false;
    ++p;
    if (!ReadInteger(t, p, i) || !IsSym(t, p, ")")) return false;
    return p + 1 == t.size();
  }

  // Accepts a single If / ElseIf chain on g_nCurAction. Each condition opens a branch, and the
  // statements that follow go to the newest one. open holds inside the chain and closed after its
  // End If, when only paint brackets may follow. An empty routine gives no branches.
  bool ReadDispatch() {
    const std::vector<Line> lines = LinesOf(routines_["setimagepos"], tokens_);
    // These need buffers of their own: t refers to tokens_ and is still compared while the two
    // lines after it are read.
    Tokens body, end;
    std::vector<DispatchBranch>& out = script_.dispatch;
    bool open = false, closed = false;
    for (size_t n = 0; n < lines.size(); ++n) {
      const Line& l = lines[n];
      TokenizeScriptLine(l.text, tokens_);
      const Tokens& t = tokens_;
      size_t p = 0;
      long long a = 0, i = 0;
      // The template's own paint brackets around the dispatch.
      if (IsName(t, 0, "scene") && IsSym(t, 1, ".") &&
          (IsName(t, 2, "lockpaint") || IsName(t, 2, "unlockpaint")) && t.size() == 3)
        continue;
      if (closed) return BadLine(l.number);
      if ((IsName(t, 0, "if") && !open) || (IsName(t, 0, "elseif") && open)) {
        if (IsName(t, 1, "g_ncuraction") && IsSym(t, 2, "=")) {
          p = 3;
          if (ReadInteger(t, p, a) && IsName(t, p, "then") && p + 1 == t.size()) {
            out.push_back({a, {}});
            open = true;
            continue;
          }
        }
      }
      if (!open) return BadLine(l.number);
      if (IsName(t, 0, "end") && IsName(t, 1, "if") && t.size() == 2) {
        open = false;
        closed = true;
        continue;
      }
      ImageStatement s;
      s.line = l.number;
      if (IsName(t, 0, "getimagepos")) {
        p = 1;
        // The comma operator steps p over the comma before the second number is read. "GetImagePos
        // 1, 3" gives action 1 and image 3.
        if (ReadInteger(t, p, a) && IsSym(t, p, ",") && (++p, ReadInteger(t, p, i)) && p == t.size()) {
          s.kind = ImageStatement::Kind::GetImagePos;
          s.action = a;
          s.image = i;
          out.back().statements.push_back(s);
          continue;
        }
        return BadLine(l.number);
      }
      // If id.Visible <> g_bCurVisible Then / id.Visible = g_bCurVisible / End If
      if (IsName(t, 0, "if") && t.size() == 7 && IsName(t, 1) && IsSym(t, 2, ".") &&
          IsName(t, 3, "visible") && IsSym(t, 4, "<>") && IsName(t, 5, "g_bcurvisible") &&
          IsName(t, 6, "then")) {
        // Blank and comment lines were dropped by LinesOf, so the next two entries must be the
        // body and the End If even when such lines stand between them in the file.
        if (n + 2 >= lines.size()) return BadLine(l.number);
        TokenizeScriptLine(lines[n + 1].text, body);
        TokenizeScriptLine(lines[n + 2].text, end);
        // The assignment must name the same object as the condition, in any letter case, and end
        // right after g_bCurVisible.
        if (!PropertyAssignment(body, "visible", p) || !EqualsNoCase(body[0].text, t[1].text) ||
            p + 1 != body.size() || !IsName(body, p, "g_bcurvisible"))
          return BadLine(lines[n + 1].number);
        if (!(IsName(end, 0, "end") && IsName(end, 1, "if") && end.size() == 2))
          return BadLine(lines[n + 2].number);
        s.kind = ImageStatement::Kind::SyncVisible;
        s.object = t[1].text;
        out.back().statements.push_back(s);
        // Together with the loop's own step this passes all three lines.
        n += 2;
        continue;
      }
      s.object = IsName(t, 0) ? std::string(t[0].text) : std::string();
      if (PropertyAssignment(t, "left", p) && p + 1 == t.size() && IsName(t, p, "g_ncurleft")) {
        s.kind = ImageStatement::Kind::SetLeft;
      } else if (PropertyAssignment(t, "top", p) && p + 1 == t.size() && IsName(t, p, "g_ncurtop")) {
        s.kind = ImageStatement::Kind::SetTop;
      } else if (PropertyAssignment(t, "width", p) && IsName(t, p, "getwidth") && PairArgs(t, p + 1, a, i)) {
        s.kind = ImageStatement::Kind::SetWidth;
      } else if (PropertyAssignment(t, "height", p) && IsName(t, p, "getheight") &&
                 PairArgs(t, p + 1, a, i)) {
        s.kind = ImageStatement::Kind::SetHeight;
      } else {
        return BadLine(l.number);
      }
      // Both are still 0 for Left and Top, which carry no arguments of their own and take the
      // values that GetImagePos leaves behind.
      s.action = a;
      s.image = i;
      out.back().statements.push_back(s);
    }
    // A dispatch that opens a branch must close it, as the script host insists.
    if (open) return BadLine(lines.empty() ? 0 : lines.back().number);
    return true;
  }

  bool ReadBackground() {
    // Every statement must assign one of four properties of an object. The property is stored in
    // lower case, the object name as written, and the line number goes along with the parsed
    // expression.
    return ForEachLine(routines_["backgroundonsize"], tokens_, [this](int number, const Tokens& t) {
      if (!IsName(t, 0) || !IsSym(t, 1, ".") || !IsName(t, 2) || !IsSym(t, 3, "=")) return BadLine(number);
      const std::string prop = ToLowerAscii(t[2].text);
      if (prop != "left" && prop != "top" && prop != "width" && prop != "height") return BadLine(number);
      auto e = CScriptExpression::Parse(t, 4, t.size());
      if (!e) return BadLine(number);
      script_.background.push_back({std::string(t[0].text), prop, std::move(*e), number});
      return true;
    });
  }

  std::string name_;
  std::string& error_;
  Sections top_;
  // Keyed by the routine name in lower case, so lookups must use lower case as well.
  std::map<std::string, Sections> routines_;
  // Tokenizing the next line overwrites it, so a reference to its tokens is good for the current
  // line only.
  Tokens tokens_;  // one buffer for every line read
  RuntimeScript script_;
};

}  // namespace

std::optional<RuntimeScript> CRuntimeScriptReader::Parse(std::string_view text, std::string_view name,
                                                         std::string& error) {
  error.clear();
  return Reader(name, error).Run(text);
}

std::optional<RuntimeScript> CRuntimeScriptReader::ReadFile(const std::string& path, std::string& error) {
  auto text = ReadSceneFileText(path, error);
  if (!text) return std::nullopt;
  // The path serves as the name, so messages about a bad line show which file was read.
  return Parse(*text, path, error);
}

}  // namespace pelio
