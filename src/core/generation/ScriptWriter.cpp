#include "generation/ScriptWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <fstream>
#include <functional>
#include <string_view>
#include <vector>

#include "document/PelioSceneDoc.h"
#include "env/Paths.h"
#include "env/StringUtil.h"
#include "env/UserPrompt.h"
#include "generation/ClientContact.h"
#include "generation/RuntimeImages.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/SceneImage.h"
#include "res/Strings.h"
#include "res/Templates.h"

namespace pelio {

namespace {

char* Put(char* p, std::string_view s) {
  std::memcpy(p, s.data(), s.size());
  return p + s.size();
}

char* PutAnyNum(char* p, long long v) {
  return std::to_chars(p, p + 24, v).ptr;
}

// Keyframe values are nearly always small; two digits at most skip the general routine.
inline char* PutNum(char* p, long long v) {
  if (v < 0 || v >= 100) return PutAnyNum(p, v);
  if (v >= 10) *p++ = static_cast<char>('0' + v / 10);
  *p++ = static_cast<char>('0' + v % 10);
  return p;
}

char* PutBool(char* p, bool v) {
  return v ? Put(p, "true") : Put(p, "false");
}

// Where the script goes: a string for BuildScriptText, the file for WriteScriptFile. The
// keyframe data of a big scene runs to megabytes, so it is put together in a small buffer
// handed on whenever it fills, rather than built as one text and copied again for every
// placeholder.
class CLineWriter {
 public:
  using Sink = std::function<bool(std::string_view)>;
  explicit CLineWriter(Sink sink) : sink_(std::move(sink)) {}
  CLineWriter(const CLineWriter&) = delete;
  CLineWriter& operator=(const CLineWriter&) = delete;

  CLineWriter& Raw(std::string_view s) {
    if (s.size() > kSize - used_) {
      Flush();
      if (s.size() > kSize) {
        ok_ = ok_ && sink_(s);
        return *this;
      }
    }
    std::memcpy(buf_.data() + used_, s.data(), s.size());
    used_ += s.size();
    return *this;
  }
  CLineWriter& Num(long long v) {
    Commit(PutNum(Reserve(24), v));
    return *this;
  }
  CLineWriter& Bool(bool v) { return Raw(v ? std::string_view("true") : std::string_view("false")); }
  // Every generated line ends with one blank and CR LF.
  CLineWriter& End() { return Raw(" \r\n"); }
  // Room for n bytes written straight into the buffer (n at most a line's worth); Commit
  // takes the end of what was written.
  char* Reserve(size_t n) {
    if (n > kSize - used_) Flush();
    return buf_.data() + used_;
  }
  void Commit(char* end) { used_ = static_cast<size_t>(end - buf_.data()); }
  // Hands on what is buffered; false once any hand-over failed.
  bool Flush() {
    if (used_) ok_ = ok_ && sink_(std::string_view(buf_.data(), used_));
    used_ = 0;
    return ok_;
  }

 private:
  static constexpr size_t kSize = 64 * 1024;
  Sink sink_;
  std::vector<char> buf_ = std::vector<char>(kSize);
  size_t used_ = 0;
  bool ok_ = true;
};

// The fixed start of a keyframe line, "\tg_nFrameImageTime(a, i, ", made once per image.
// It is always copied whole, a fixed-size copy the compiler does in a few moves, and the
// write position then advances by its length; the bytes past it land in reserved room and
// are overwritten by what follows.
class CKeyLineHead {
 public:
  // The longest array name (20), two int indices (10 digits each) and the punctuation.
  static constexpr size_t kCapacity = 64;

  void Assign(std::string_view array, int a, int i) {
    char* p = bytes_.data();
    *p++ = '\t';
    p = Put(p, array);
    *p++ = '(';
    p = PutNum(p, a);
    p = Put(p, ", ");
    p = PutNum(p, i);
    p = Put(p, ", ");
    size_ = static_cast<size_t>(p - bytes_.data());
  }
  char* PutTo(char* p) const {
    std::memcpy(p, bytes_.data(), kCapacity);
    return p + size_;
  }

 private:
  std::array<char, kCapacity> bytes_{};
  size_t size_ = 0;
};

// The images Config.pvs defines, numbered as the script's arrays count them.
template <typename Fn>
void ForEachRuntimeImage(const CSceneContainer& container, Fn fn) {
  int i = 0;
  for (int r = 0; r < container.RawImageCount(); ++r) {
    const CSceneImage& image = *container.RawImageAt(r);
    if (IsRuntimeImage(image)) fn(i++, image);
  }
}

struct Bounds {
  long long actions = 0;
  long long images = 0;
  long long frames = 0;
};

// What the script says of the actions, gathered in one walk over the model: per live
// action its runtime images, per image its live keyframes' values in time order, and the
// array bounds. The keyframes of a big scene are tens of thousands of objects of their
// own; each is read once here, and the lines are then written from these packed arrays.
class CScriptPlan {
 public:
  struct Image {
    const CSceneImage* image;
    size_t firstFrame;
    size_t frameCount;
  };
  struct Action {
    const CAction* action;
    size_t firstImage;
    size_t imageCount;
  };

  explicit CScriptPlan(const CPelioSceneDoc& doc) {
    const CActionList* list = doc.GetActionList();
    if (!list) return;
    for (int r = 0; r < list->RawActionCount(); ++r) {
      const CAction& action = *list->RawActionAt(r);
      if (action.IsDeleted()) continue;
      const size_t firstImage = images_.size();
      ForEachRuntimeImage(action, [&](int, const CSceneImage& image) { AddImage(image); });
      actions_.push_back({&action, firstImage, images_.size() - firstImage});
      bounds_.images =
          std::max<long long>(bounds_.images, static_cast<long long>(images_.size() - firstImage));
    }
    bounds_.actions = static_cast<long long>(actions_.size());
  }

  const Bounds& GetBounds() const { return bounds_; }
  const std::vector<Action>& Actions() const { return actions_; }
  const Image& ImageAt(size_t n) const { return images_[n]; }
  const KeyFrameState& FrameAt(size_t n) const { return frames_[n]; }

 private:
  void AddImage(const CSceneImage& image) {
    const size_t first = frames_.size();
    const int count = image.RawKeyFrameCount();
    for (int k = 0; k < count; ++k) {
      const CKeyFrame* frame = image.RawKeyFrameAt(k);
      if (!frame->IsDeleted()) frames_.push_back(frame->GetKeyFrameState());
    }
    // The list is kept sorted; checking costs little.
    const auto begin = frames_.begin() + static_cast<std::ptrdiff_t>(first);
    auto earlier = [](const KeyFrameState& a, const KeyFrameState& b) { return a.time < b.time; };
    if (!std::is_sorted(begin, frames_.end(), earlier)) std::stable_sort(begin, frames_.end(), earlier);
    images_.push_back({&image, first, frames_.size() - first});
    bounds_.frames = std::max<long long>(bounds_.frames, static_cast<long long>(frames_.size() - first));
  }

  std::vector<Action> actions_;
  std::vector<Image> images_;
  std::vector<KeyFrameState> frames_;
  Bounds bounds_;
};

// The arrays of one keyframe, in the order their lines are written. Vertical comes
// before horizontal, as the client's scripts have always had it.
constexpr std::array<std::string_view, 7> kKeyArrays = {
    "g_bFrameImageAnimate", "g_nFrameImageTime", "g_nFrameImageLeft", "g_nFrameImageTop",
    "g_bFrameImageVisible", "g_nFrameImageVert", "g_nFrameImageHori"};
constexpr std::array<bool, 7> kKeyIsBool = {true, false, false, false, true, false, false};
static_assert(1 + 20 + 1 + 10 + 2 + 10 + 2 <= CKeyLineHead::kCapacity);

// Room for the seven lines of one keyframe: each a whole head copy, a keyframe index and a
// value of at most 20 characters each, and the punctuation.
constexpr size_t kKeyFrameRoom = kKeyArrays.size() * (CKeyLineHead::kCapacity + 20 + 4 + 20 + 3);

// The seven lines of keyframe f of one image.
char* PutKeyFrameLines(char* p, const std::array<CKeyLineHead, 7>& heads, size_t f, const KeyFrameState& k) {
  const long long values[7] = {k.animate, k.time, k.left, k.top, k.visible, k.vertStretch, k.horiStretch};
  for (size_t n = 0; n < kKeyArrays.size(); ++n) {
    p = heads[n].PutTo(p);
    p = PutNum(p, static_cast<long long>(f));
    p = Put(p, ") = ");
    p = kKeyIsBool[n] ? PutBool(p, values[n] != 0) : PutNum(p, values[n]);
    p = Put(p, " \r\n");
  }
  return p;
}

// %ActionData%: per action its loop flag and interval, the image blocks, its last time.
void WriteOneActionData(CLineWriter& out, const CScriptPlan& plan, int a,
                        const CScriptPlan::Action& planned) {
  const CAction& action = *planned.action;
  std::array<CKeyLineHead, kKeyArrays.size()> heads;
  out.Raw("\tg_bLoop(").Num(a).Raw(") = ").Bool(action.GetLoopAnimation()).End();
  out.Raw("\tg_nActionAnimationInterval(").Num(a).Raw(") = ").Num(action.GetAnimationInterval()).End();
  int maxTime = 0;
  for (size_t n = 0; n < planned.imageCount; ++n) {
    const int i = static_cast<int>(n);
    const CScriptPlan::Image& planImage = plan.ImageAt(planned.firstImage + n);
    const CSceneImage& image = *planImage.image;
    auto head = [&](std::string_view array) -> CLineWriter& {
      return out.Raw("\t").Raw(array).Raw("(").Num(a).Raw(", ").Num(i).Raw(") = ");
    };
    head("g_nImageFrameCount").Num(static_cast<long long>(planImage.frameCount)).End();
    head("g_nFrameImageWidth").Num(image.GetWidth()).End();
    head("g_nFrameImageHeight").Num(image.GetHeight()).End();
    head("g_bFrameImageHoriAlign").Bool(image.IsHoriStretch()).End();
    head("g_bFrameImageVertAlign").Bool(image.IsVertStretch()).End();
    // Seven lines per keyframe make up most of a big script, so they are written
    // straight into the buffer from heads made once per image.
    for (size_t k = 0; k < kKeyArrays.size(); ++k) heads[k].Assign(kKeyArrays[k], a, i);
    for (size_t f = 0; f < planImage.frameCount; ++f)
      out.Commit(
          PutKeyFrameLines(out.Reserve(kKeyFrameRoom), heads, f, plan.FrameAt(planImage.firstFrame + f)));
    if (planImage.frameCount > 0)
      maxTime = std::max(maxTime, plan.FrameAt(planImage.firstFrame + planImage.frameCount - 1).time);
  }
  out.Raw("\tg_nMaxTime(").Num(a).Raw(") = ").Num(maxTime).End();
}

void WriteActionData(CLineWriter& out, const CScriptPlan& plan) {
  int a = 0;
  for (const CScriptPlan::Action& action : plan.Actions()) WriteOneActionData(out, plan, a++, action);
}

// %SetImagePos%: a tab, then per action its If line and image statements; "\tElse" joins
// the next If line into an ElseIf, "\tEnd If" closes the last one without a line break.
void WriteDispatch(CLineWriter& out, const CScriptPlan& plan) {
  out.Raw("\t");
  int a = 0;
  for (const CScriptPlan::Action& action : plan.Actions()) {
    if (a > 0) out.Raw("\tElse");
    out.Raw("If g_nCurAction = ").Num(a).Raw(" Then").End();
    for (size_t n = 0; n < action.imageCount; ++n) {
      const int i = static_cast<int>(n);
      const std::string& id = plan.ImageAt(action.firstImage + n).image->GetRuntimeId();
      out.Raw("\t\tGetImagePos ").Num(a).Raw(", ").Num(i).End();
      out.Raw("\t\tIf ").Raw(id).Raw(".Visible <> g_bCurVisible Then").End();
      out.Raw("\t\t\t").Raw(id).Raw(".Visible = g_bCurVisible").End();
      out.Raw("\t\tEnd If").End();
      out.Raw("\t\t").Raw(id).Raw(".Left = g_nCurLeft").End();
      out.Raw("\t\t").Raw(id).Raw(".Top = g_nCurTop").End();
      out.Raw("\t\t").Raw(id).Raw(".Width = GetWidth(").Num(a).Raw(", ").Num(i).Raw(")").End();
      out.Raw("\t\t").Raw(id).Raw(".Height = GetHeight(").Num(a).Raw(", ").Num(i).Raw(")").End();
    }
    ++a;
  }
  if (a > 0) out.Raw("\tEnd If");
}

// One axis of a background image's resize rule; nothing for mode 0.
void WriteResizeLine(CLineWriter& out, const std::string& id, bool stretch, int mode,
                     std::string_view sizeProp, std::string_view posProp, std::string_view window, int design,
                     int pos, int size) {
  if (stretch) {
    out.Raw("\t").Raw(id).Raw(".").Raw(sizeProp).Raw(" = ").Raw(window).Raw(" - ").Num(design - size).End();
  } else if (mode == 1) {
    out.Raw("\t").Raw(id).Raw(".").Raw(posProp).Raw(" = ").Raw(window).Raw(" - ").Num(design - pos).End();
  } else if (mode == 2) {
    // Integer division truncates toward zero, as the half-size asks.
    out.Raw("\t").Raw(id).Raw(".").Raw(posProp).Raw(" = ").Raw(window).Raw(" * ").Num(pos + size / 2);
    out.Raw(" / ").Num(design).Raw(" - ").Num(size / 2).End();
  }
}

// %BackgroundOnSize%: up to two lines per live background image, front-most first.
void WriteBackgroundResize(CLineWriter& out, const CPelioSceneDoc& doc) {
  const CBackground* bg = doc.GetBackground();
  if (!bg) return;
  const int W = doc.GetDesignWidth(), H = doc.GetDesignHeight();
  ForEachRuntimeImage(*bg, [&](int, const CSceneImage& image) {
    const CKeyFrame& state = image.GetCurrentState();
    const CKeyFrame* first = image.KeyFrameAt(0);
    const CKeyFrame& modes = first ? *first : state;
    const std::string& id = image.GetRuntimeId();
    WriteResizeLine(out, id, image.IsHoriStretch(), modes.GetHoriStretch(), "width", "left", "g_nCurWinWidth",
                    W, state.GetLeft(), image.GetWidth());
    WriteResizeLine(out, id, image.IsVertStretch(), modes.GetVertStretch(), "height", "top",
                    "g_nCurWinHeight", H, state.GetTop(), image.GetHeight());
  });
}

// The template with every placeholder filled, in one pass. Generated text never holds a
// placeholder, so this is the same as replacing them one after the other.
bool WriteScript(const CPelioSceneDoc& doc, CLineWriter::Sink sink) {
  auto tmpl = FindTemplate(kScriptTemplate);
  if (!tmpl) return false;
  const CScriptPlan plan(doc);
  const Bounds& bounds = plan.GetBounds();
  CLineWriter out(std::move(sink));
  std::string_view rest = *tmpl;
  while (!rest.empty()) {
    size_t open = rest.find('%');
    size_t close = open == std::string_view::npos ? open : rest.find('%', open + 1);
    if (close == std::string_view::npos) {
      out.Raw(rest);
      break;
    }
    const std::string_view name = rest.substr(open, close - open + 1);
    out.Raw(rest.substr(0, open));
    if (name == "%MaxActionCount%") {
      out.Num(bounds.actions);
    } else if (name == "%MaxImageCount%") {
      out.Num(bounds.images);
    } else if (name == "%MaxFrameCount%") {
      out.Num(bounds.frames);
    } else if (name == "%BackgroundOnSize%") {
      WriteBackgroundResize(out, doc);
    } else if (name == "%SetImagePos%") {
      WriteDispatch(out, plan);
    } else if (name == "%ActionData%") {
      WriteActionData(out, plan);
    } else if (name == "%InitWinWidth%") {
      out.Num(doc.GetDesignWidth());
    } else if (name == "%InitWinHeight%") {
      out.Num(doc.GetDesignHeight());
    } else {
      // Not a placeholder: keep the first "%" and look again from the next one.
      out.Raw(rest.substr(open, 1));
      rest.remove_prefix(open + 1);
      continue;
    }
    rest.remove_prefix(close + 1);
  }
  return out.Flush();
}

}  // namespace

std::optional<std::string> BuildScriptText(const CPelioSceneDoc& doc) {
  std::string text;
  if (!WriteScript(doc, [&](std::string_view s) {
        text.append(s);
        return true;
      }))
    return std::nullopt;
  return text;
}

bool SaveScriptFile(const CPelioSceneDoc& doc, const std::string& folder) {
  std::ofstream file(PathFromUtf8(JoinPath(folder, client::kScriptFileName)),
                     std::ios::binary | std::ios::trunc);
  if (!file) return false;
  const bool ok = WriteScript(doc, [&](std::string_view s) {
    file.write(s.data(), static_cast<std::streamsize>(s.size()));
    return static_cast<bool>(file);
  });
  file.close();
  return ok && !file.fail();  // a full disk is a failure too
}

void ShowScriptFailed(IUserPrompt& prompt, const std::string& folder) {
  // Either answer has the same effect.
  prompt.ShowMessage(FillIn(str::GenScriptFailed, JoinPath(folder, client::kScriptFileName)), MsgIcon::None,
                     MsgButtons::OkCancel);
}

bool WriteScriptFile(const CPelioSceneDoc& doc, const std::string& folder, IUserPrompt& prompt) {
  if (SaveScriptFile(doc, folder)) return true;
  ShowScriptFailed(prompt, folder);
  return false;
}

}  // namespace pelio
