#include "generation/player/RuntimeScriptReader.h"

#include <cmath>

#include "env/StringUtil.h"
#include "generation/player/SceneFileText.h"
#include "generation/player/ScriptTokens.h"
#include "res/Strings.h"

namespace pelio {

namespace {

struct Line {
  int number = 0;
  std::vector<ScriptToken> tokens;
};

using Tokens = std::vector<ScriptToken>;

bool IsName(const Tokens& t, size_t i, std::string_view s = {}) {
  return i < t.size() && t[i].kind == ScriptToken::Kind::Name && (s.empty() || t[i].text == s);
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
  if (j >= t.size() || t[j].kind != ScriptToken::Kind::Number || !t[j].integral || !(t[j].number < 9.0e15))
    return false;
  out = static_cast<long long>(t[j].number);
  if (neg) out = -out;
  i = j + 1;
  return true;
}

class Reader {
 public:
  Reader(std::string_view name, std::string& error) : m_name(name), m_error(error) {}

  std::optional<RuntimeScript> Run(std::string_view text) {
    if (!Split(text)) return std::nullopt;
    for (const char* r : {"scene_oninit", "setimagepos", "backgroundonsize", "initdata"}) {
      if (!m_routines.count(r)) {
        m_error = FillIn(str::PlayScriptMissingRoutine, m_name, RoutineDisplayName(r));
        return std::nullopt;
      }
    }
    if (!ReadDims() || !ReadDesignSize() || !ReadInitData() || !ReadDispatch() || !ReadBackground())
      return std::nullopt;
    return std::move(m_script);
  }

 private:
  static std::string RoutineDisplayName(std::string_view r) {
    if (r == "scene_oninit") return "Scene_OnInit";
    if (r == "setimagepos") return "SetImagePos";
    if (r == "backgroundonsize") return "BackgroundOnSize";
    return "InitData";
  }

  bool BadLine(int number) {
    m_error = FillIn(str::PlayScriptBadLine, m_name, std::to_string(number));
    return false;
  }
  bool BadArray(int number) {
    m_error = FillIn(str::PlayScriptBadArray, m_name, std::to_string(number));
    return false;
  }

  // Sorts the lines into the top level and the routines; blank and comment lines drop out.
  bool Split(std::string_view text) {
    std::string current;
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
      size_t nl = text.find('\n', pos);
      std::string_view raw =
          text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
      pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
      ++number;
      auto tokens = TokenizeScriptLine(raw);
      if (!tokens) {
        // Only the lines we interpret must be plain; the template's own routines are
        // the player's business, not the file's.
        if (current.empty() || IsInterpreted(current)) return BadLine(number);
        continue;
      }
      if (tokens->empty()) continue;
      const Tokens& t = *tokens;
      if ((IsName(t, 0, "sub") || IsName(t, 0, "function")) && IsName(t, 1)) {
        current = t[1].text;
        m_routines[current];
        continue;
      }
      if (IsName(t, 0, "end") && (IsName(t, 1, "sub") || IsName(t, 1, "function"))) {
        current.clear();
        continue;
      }
      if (current.empty())
        m_top.push_back({number, std::move(*tokens)});
      else
        m_routines[current].push_back({number, std::move(*tokens)});
    }
    return true;
  }

  static bool IsInterpreted(const std::string& r) {
    return r == "setimagepos" || r == "backgroundonsize" || r == "initdata";
  }

  // "Dim name(b1, b2, ...)" at the top level; scalar declarations need nothing.
  bool ReadDims() {
    for (const Line& l : m_top) {
      const Tokens& t = l.tokens;
      if (!IsName(t, 0, "dim")) continue;
      size_t i = 1;
      while (true) {
        if (!IsName(t, i)) return BadLine(l.number);
        std::string name = t[i].text;
        ++i;
        if (IsSym(t, i, "(")) {
          ++i;
          std::vector<long long> bounds;
          while (true) {
            long long b = 0;
            if (!ReadInteger(t, i, b)) return BadLine(l.number);
            if (b < 0 || b > CRuntimeScriptReader::kMaxBound) return BadArray(l.number);
            bounds.push_back(b);
            if (IsSym(t, i, ",")) {
              ++i;
              continue;
            }
            if (IsSym(t, i, ")")) {
              ++i;
              break;
            }
            return BadLine(l.number);
          }
          m_script.arrays[name] = CScriptArray(std::move(bounds));
        }
        if (i == t.size()) break;
        if (!IsSym(t, i, ",")) return BadLine(l.number);
        ++i;
      }
    }
    return true;
  }

  // "g_nInitWinWidth = 310" and "g_nInitWinHeight = 230" in Scene_OnInit.
  bool ReadDesignSize() {
    bool haveW = false, haveH = false;
    for (const Line& l : m_routines["scene_oninit"]) {
      const Tokens& t = l.tokens;
      bool w = IsName(t, 0, "g_ninitwinwidth"), h = IsName(t, 0, "g_ninitwinheight");
      if ((!w && !h) || !IsSym(t, 1, "=")) continue;
      auto e = CScriptExpression::Parse(t, 2, t.size());
      if (!e) return BadLine(l.number);
      CScriptExpression::EvalError err;
      std::string culprit;
      // A constant: any name in it is not set yet when Scene_OnInit runs, so it is Empty.
      auto v = e->Evaluate([](std::string_view) { return std::optional<ScriptValue>(ScriptValue{}); }, err,
                           culprit);
      if (!v) return BadLine(l.number);
      (w ? m_script.initWinWidth : m_script.initWinHeight) = *v;
      (w ? haveW : haveH) = true;
    }
    if (!haveW || !haveH) {
      m_error = FillIn(str::PlayScriptNoDesignSize, m_name);
      return false;
    }
    return true;
  }

  // "name(a, i, f) = value" with a literal value.
  bool ReadInitData() {
    for (const Line& l : m_routines["initdata"]) {
      const Tokens& t = l.tokens;
      if (!IsName(t, 0) || !IsSym(t, 1, "(")) return BadLine(l.number);
      size_t i = 2;
      std::vector<long long> index;
      while (true) {
        long long v = 0;
        if (!ReadInteger(t, i, v)) return BadLine(l.number);
        index.push_back(v);
        if (IsSym(t, i, ",")) {
          ++i;
          continue;
        }
        if (IsSym(t, i, ")")) {
          ++i;
          break;
        }
        return BadLine(l.number);
      }
      if (!IsSym(t, i, "=")) return BadLine(l.number);
      ++i;
      ScriptValue value;
      if (IsName(t, i, "true") || IsName(t, i, "false")) {
        value = ScriptValue::Bool(t[i].text == "true");
        ++i;
      } else {
        bool neg = IsSym(t, i, "-");
        if (neg) ++i;
        if (i >= t.size() || t[i].kind != ScriptToken::Kind::Number) return BadLine(l.number);
        value = ScriptValue::Num(neg ? -t[i].number : t[i].number);
        ++i;
      }
      if (i != t.size()) return BadLine(l.number);
      auto it = m_script.arrays.find(t[0].text);
      if (it == m_script.arrays.end() || !it->second.Set(index, value)) return BadArray(l.number);
    }
    return true;
  }

  // "id.Prop = " at the start of a statement; gives the position after "=".
  static bool PropertyAssignment(const Tokens& t, std::string_view prop, size_t& after) {
    if (!IsName(t, 0) || !IsSym(t, 1, ".") || !IsName(t, 2, prop) || !IsSym(t, 3, "=")) return false;
    after = 4;
    return true;
  }

  // "(a, i)" at position p; exactly the rest of the line.
  static bool PairArgs(const Tokens& t, size_t p, long long& a, long long& i) {
    if (!IsSym(t, p, "(")) return false;
    ++p;
    if (!ReadInteger(t, p, a) || !IsSym(t, p, ",")) return false;
    ++p;
    if (!ReadInteger(t, p, i) || !IsSym(t, p, ")")) return false;
    return p + 1 == t.size();
  }

  bool ReadDispatch() {
    auto& lines = m_routines["setimagepos"];
    std::vector<DispatchBranch>& out = m_script.dispatch;
    bool open = false, closed = false;
    for (size_t n = 0; n < lines.size(); ++n) {
      const Line& l = lines[n];
      const Tokens& t = l.tokens;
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
        if (n + 2 >= lines.size()) return BadLine(l.number);
        const Tokens& body = lines[n + 1].tokens;
        const Tokens& end = lines[n + 2].tokens;
        if (!PropertyAssignment(body, "visible", p) || body[0].text != t[1].text || p + 1 != body.size() ||
            !IsName(body, p, "g_bcurvisible"))
          return BadLine(lines[n + 1].number);
        if (!(IsName(end, 0, "end") && IsName(end, 1, "if") && end.size() == 2))
          return BadLine(lines[n + 2].number);
        s.kind = ImageStatement::Kind::SyncVisible;
        s.object = t[1].raw;
        out.back().statements.push_back(s);
        n += 2;
        continue;
      }
      s.object = IsName(t, 0) ? t[0].raw : std::string();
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
      s.action = a;
      s.image = i;
      out.back().statements.push_back(s);
    }
    // A dispatch that opens a branch must close it, as the script host insists.
    if (open) return BadLine(lines.empty() ? 0 : lines.back().number);
    return true;
  }

  bool ReadBackground() {
    for (const Line& l : m_routines["backgroundonsize"]) {
      const Tokens& t = l.tokens;
      if (!IsName(t, 0) || !IsSym(t, 1, ".") || !IsName(t, 2) || !IsSym(t, 3, "=")) return BadLine(l.number);
      const std::string& prop = t[2].text;
      if (prop != "left" && prop != "top" && prop != "width" && prop != "height") return BadLine(l.number);
      auto e = CScriptExpression::Parse(t, 4, t.size());
      if (!e) return BadLine(l.number);
      m_script.background.push_back({t[0].raw, prop, std::move(*e), l.number});
    }
    return true;
  }

  std::string m_name;
  std::string& m_error;
  std::vector<Line> m_top;
  std::map<std::string, std::vector<Line>> m_routines;
  RuntimeScript m_script;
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
  return Parse(*text, path, error);
}

}  // namespace pelio
