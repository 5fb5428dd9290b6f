/*
 * Plays a scene by carrying out the script's routines on the images held in config_. Load binds
 * names to image slots and arrays and turns dispatch statements into precomputed tracks where it
 * can. After that SceneOnInit, SceneOnChangeAction and repeated TimerOnTimer calls drive the
 * scene, in that order, and Play runs this sequence while reporting each step to an observer. The
 * script's globals are members shared by the routines. A routine that fails returns false or
 * nothing with error_ set, and whatever it changed before that point stays changed.
 */
#include "generation/player/ScenePlayer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>

#include "env/StringUtil.h"
#include "res/Strings.h"

namespace pelio {

namespace {

const ScriptValue kMinusOne = ScriptValue::Num(-1);
const ScriptValue kZero = ScriptValue::Num(0);
const ScriptValue kFalse = ScriptValue::Bool(false);
const ScriptValue kTrue = ScriptValue::Bool(true);

// Display names of CScenePlayer::Array, in its order.
constexpr const char* kArrayNames[] = {
    "g_nMaxTime",
    "g_bLoop",
    "g_nActionAnimationInterval",
    "g_nImageFrameCount",
    "g_nFrameImageTime",
    "g_bFrameImageVisible",
    "g_bFrameImageAnimate",
    "g_bFrameImageHoriAlign",
    "g_bFrameImageVertAlign",
    "g_nFrameImageWidth",
    "g_nFrameImageHeight",
    "g_nFrameImageLeft",
    "g_nFrameImageTop",
    "g_nFrameImageHori",
    "g_nFrameImageVert",
};

// Spells an array element as the script would, for messages: array g_nFrameImageTime with
// subscripts 1, 0 and 4 gives "g_nFrameImageTime(1, 0, 4)".
std::string IndexText(std::string_view array, std::span<const long long> index) {
  std::string s(array);
  s += '(';
  for (size_t k = 0; k < index.size(); ++k) {
    if (k) s += ", ";
    s += std::to_string(index[k]);
  }
  return s + ')';
}

}  // namespace

// Both files are parsed before the player is touched, so a failed load changes only error_ and
// leaves the scene loaded earlier in place.
bool CScenePlayer::Load(const std::string& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return Fail(FillIn(str::PlayNotFolder, folder));
  std::filesystem::path dir(folder);
  auto config = CRuntimeConfigReader::ReadFile((dir / "Config.pvs").string(), error_);
  if (!config) return false;
  auto script = CRuntimeScriptReader::ReadFile((dir / "VBScript.pvs").string(), error_);
  if (!script) return false;
  Load(std::move(*config), std::move(*script));
  return true;
}

// The order matters. The script is moved in first because arrays_ points into script_.arrays; the
// image slots must exist before SlotOf is asked for the statements' slots; and CompileDispatch
// comes last because it reads both the arrays and the slots.
void CScenePlayer::Load(RuntimeConfig config, RuntimeScript script, Dispatch dispatch) {
  config_ = std::move(config);
  script_ = std::move(script);
  timers_.clear();
  error_.clear();
  // The script's globals go back to Empty, as before any routine has run; SceneOnInit gives them
  // their starting values.
  curAction_ = curTime_ = recall_ = curWinWidth_ = curWinHeight_ = initWinWidth_ = initWinHeight_ =
      curVisible_ = curLeft_ = curTop_ = ScriptValue{};
  static_assert(std::size(kArrayNames) == kArrayCount);
  for (size_t k = 0; k < kArrayCount; ++k) {
    // An array the script lacks becomes a null pointer without an error here. The message appears
    // only when a routine reads it.
    auto it = script_.arrays.find(ToLowerAscii(kArrayNames[k]));
    arrays_[k] = it == script_.arrays.end() ? nullptr : &it->second;
  }
  // Image names are not case-sensitive; the first image of a name is the one used.
  imageSlots_.clear();
  imageSlots_.reserve(config_.images.size());
  for (size_t k = 0; k < config_.images.size(); ++k)
    imageSlots_.emplace(ToLowerAscii(config_.images[k].id), static_cast<int>(k));
  dispatchSlots_.clear();
  for (const DispatchBranch& b : script_.dispatch) {
    // Runs parallel to script_.dispatch: dispatchSlots_[bi][si] belongs to statement si of branch
    // bi. An unknown image gives -1, which is reported only if that statement runs.
    std::vector<int>& slots = dispatchSlots_.emplace_back();
    slots.reserve(b.statements.size());
    for (const ImageStatement& st : b.statements) slots.push_back(SlotOf(st.object));
  }
  backgroundSlots_.clear();
  for (const ResizeStatement& st : script_.background) backgroundSlots_.push_back(SlotOf(st.object));
  CompileDispatch(dispatch);
}

namespace {

// The statements the generator writes for one image, in its order.
constexpr ImageStatement::Kind kImageGroup[] = {
    ImageStatement::Kind::GetImagePos, ImageStatement::Kind::SyncVisible, ImageStatement::Kind::SetLeft,
    ImageStatement::Kind::SetTop,      ImageStatement::Kind::SetWidth,    ImageStatement::Kind::SetHeight,
};
constexpr size_t kImageGroupSize = std::size(kImageGroup);

}  // namespace

// True when the six statements from first on are exactly one image's group: the right kinds in the
// right order, one known image, and one pair of action and image numbers. Only then can a single
// track replace them.
bool CScenePlayer::IsImageGroup(size_t branch, size_t first) const {
  const std::vector<ImageStatement>& st = script_.dispatch[branch].statements;
  // Must come before the indexing below. With 8 statements a group can start at 0, 1 or 2; from 3
  // it would need 9.
  if (first + kImageGroupSize > st.size()) return false;
  // Taken from the second statement because GetImagePos, the first, names no image object.
  // Comparing slots instead of names lets spellings that differ only in case match.
  const int slot = dispatchSlots_[branch][first + 1];
  if (slot < 0) return false;
  for (size_t k = 0; k < kImageGroupSize; ++k) {
    const ImageStatement& s = st[first + k];
    if (s.kind != kImageGroup[k]) return false;
    if (k > 0 && dispatchSlots_[branch][first + k] != slot) return false;
  }
  // The sizes of the same image of the same action that GetImagePos placed.
  for (size_t k : {size_t{4}, size_t{5}})
    if (st[first + k].action != st[first].action || st[first + k].image != st[first].image) return false;
  return true;
}

// Copies all values of one image in one action into track and a run of consecutive entries in
// trackFrames_. On false trackFrames_ has its former length again, while track may be half filled
// and must be dropped.
bool CScenePlayer::CompileTrack(long long action, long long image, ImageTrack& track) {
  // Every value the routines might read for this image must be there: anything they would
  // stop on (a missing array, a subscript out of range) is left to them.
  const long long a = action, i = image;
  auto count = Peek(Array::FrameCount, {a, i});
  auto loop = Peek(Array::Loop, {a});
  auto horiAlign = Peek(Array::HoriAlign, {a, i});
  auto vertAlign = Peek(Array::VertAlign, {a, i});
  auto width = Peek(Array::Width, {a, i});
  auto height = Peek(Array::Height, {a, i});
  if (!count || !loop || !horiAlign || !vertAlign || !width || !height) return false;
  // For k = 0 To count - 1 runs while k <= count - 1; no frame lies beyond the largest bound.
  const double last = count->AsNumber() - 1;
  // Written as a negated comparison so that a NaN count is refused too.
  if (!(last <= static_cast<double>(CRuntimeScriptReader::kMaxBound))) return false;
  // Matches the number of rounds of the script's loop: a count of 3 gives last 2 and 3 frames, a
  // count of 2.5 gives last 1.5 and 2 frames, a count of 0 gives none.
  const auto frames = last >= 0 ? static_cast<std::uint32_t>(std::floor(last)) + 1 : std::uint32_t{0};
  // An index and not a pointer, since trackFrames_ may reallocate as later tracks are added.
  track.first = static_cast<std::uint32_t>(trackFrames_.size());
  // Can be 0 although one entry is stored, because frame 0 is copied even then.
  track.count = frames;
  track.width = width->AsNumber();
  track.height = height->AsNumber();
  track.horiStretched = ScriptEquals(*horiAlign, kTrue);
  track.vertStretched = ScriptEquals(*vertAlign, kTrue);
  track.vanishesAtEnd = ScriptEquals(*loop, kFalse);
  // With no frame to look at the routines read frame 0.
  for (long long f = 0; f < std::max<long long>(frames, 1); ++f) {
    auto time = Peek(Array::FrameTime, {a, i, f});
    auto left = Peek(Array::Left, {a, i, f});
    auto top = Peek(Array::Top, {a, i, f});
    auto hori = Peek(Array::Hori, {a, i, f});
    auto vert = Peek(Array::Vert, {a, i, f});
    auto visible = Peek(Array::FrameVisible, {a, i, f});
    auto animate = Peek(Array::FrameAnimate, {a, i, f});
    if (!time || !left || !top || !hori || !vert || !visible || !animate) {
      // Drops the frames already added for this image, so that the next track starts where this
      // one would have.
      trackFrames_.resize(track.first);
      return false;
    }
    trackFrames_.push_back({time->AsNumber(), left->AsNumber(), top->AsNumber(), visible->AsNumber(),
                            AxisModeOf(hori->AsNumber()), AxisModeOf(vert->AsNumber()),
                            ScriptEquals(*animate, kTrue)});
  }
  return true;
}

// Builds one list of steps per branch. A compiled group becomes one step holding its track number;
// any other statement becomes a step of its own with track -1. For instance, a compiled group
// followed by a single statement gives the steps {0, 0} and {6, -1} if it is the first track.
// Unless dispatch is Compiled, every statement is a step of its own.
void CScenePlayer::CompileDispatch(Dispatch dispatch) {
  dispatchSteps_.clear();
  tracks_.clear();
  trackFrames_.clear();
  for (size_t bi = 0; bi < script_.dispatch.size(); ++bi) {
    const std::vector<ImageStatement>& st = script_.dispatch[bi].statements;
    std::vector<DispatchStep>& steps = dispatchSteps_.emplace_back();
    for (size_t si = 0; si < st.size();) {
      ImageTrack track;
      if (dispatch == Dispatch::Compiled && IsImageGroup(bi, si) &&
          CompileTrack(st[si].action, st[si].image, track)) {
        track.image = dispatchSlots_[bi][si + 1];
        steps.push_back({static_cast<std::uint32_t>(si), static_cast<std::int32_t>(tracks_.size())});
        tracks_.push_back(track);
        si += kImageGroupSize;
      } else {
        // Also taken when CompileTrack refuses a group: its statements then run one by one and
        // stop at the same place as the script.
        steps.push_back({static_cast<std::uint32_t>(si), -1});
        ++si;
      }
    }
  }
  tracks_.shrink_to_fit();
  trackFrames_.shrink_to_fit();
}

// Gives an index into config_.images, or -1 when no image has that name in any spelling of upper
// and lower case.
int CScenePlayer::SlotOf(std::string_view object) const {
  auto it = imageSlots_.find(ToLowerAscii(object));
  return it == imageSlots_.end() ? -1 : it->second;
}

// Returns false so that a routine can set the message and leave in one statement.
bool CScenePlayer::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

bool CScenePlayer::SubscriptError(std::string_view array, std::span<const long long> index) {
  return Fail(FillIn(str::PlayRunSubscript, IndexText(array, index)));
}

// The read used by the running routines: a missing array and a subscript out of range both set the
// script host's subscript error. It takes at most three subscripts, the size of sub.
std::optional<ScriptValue> CScenePlayer::Read(Array array, std::initializer_list<ScriptValue> index) {
  std::array<long long, 3> sub{};
  size_t n = 0;
  for (const ScriptValue& v : index) {
    auto s = ScriptSubscript(v);
    // A value that cannot be a subscript is replaced by a number far above kMaxBound, so it ends
    // as a subscript error like any other bad index.
    sub[n++] = s ? *s : LLONG_MAX;
  }
  const std::span<const long long> subscripts(sub.data(), n);
  const CScriptArray* a = arrays_[static_cast<size_t>(array)];
  std::optional<ScriptValue> v;
  if (a) v = a->Get(subscripts);
  if (!v) SubscriptError(kArrayNames[static_cast<size_t>(array)], subscripts);
  return v;
}

// The same lookup as Read but without a message, so that CompileTrack can probe for missing values
// and leave error_ alone.
std::optional<ScriptValue> CScenePlayer::Peek(Array array, std::initializer_list<long long> index) const {
  const CScriptArray* a = arrays_[static_cast<size_t>(array)];
  if (!a) return std::nullopt;
  return a->Get(std::span<const long long>(index.begin(), index.size()));
}

// object serves only for the message; the image itself comes from the slot. The pointer refers
// into config_.images and is good until the next Load.
RuntimeImage* CScenePlayer::FindImage(int slot, const std::string& object) {
  if (slot >= 0) return &config_.images[static_cast<size_t>(slot)];
  Fail(FillIn(str::PlayRunNoObject, object));
  return nullptr;
}

// Supplies the names used in background expressions. name must already be lower-cased, because it
// is compared exactly with the table. Globals are tried before images, so an image named like a
// global does not hide it.
std::optional<ScriptValue> CScenePlayer::Lookup(std::string_view name) const {
  static const std::pair<const char*, ScriptValue CScenePlayer::*> kGlobals[] = {
      {"g_ncuraction", &CScenePlayer::curAction_},
      {"g_ncurtime", &CScenePlayer::curTime_},
      {"g_brecall", &CScenePlayer::recall_},
      {"g_ncurwinwidth", &CScenePlayer::curWinWidth_},
      {"g_ncurwinheight", &CScenePlayer::curWinHeight_},
      {"g_ninitwinwidth", &CScenePlayer::initWinWidth_},
      {"g_ninitwinheight", &CScenePlayer::initWinHeight_},
      {"g_bcurvisible", &CScenePlayer::curVisible_},
      {"g_ncurleft", &CScenePlayer::curLeft_},
      {"g_ncurtop", &CScenePlayer::curTop_},
  };
  for (const auto& [n, member] : kGlobals)
    if (name == n) return this->*member;
  if (name == "true") return kTrue;
  if (name == "false") return kFalse;
  // An image object is no number: the script host stops there.
  if (SlotOf(name) >= 0) return std::nullopt;
  return ScriptValue{};  // any other name is a fresh variable, Empty
}

// Action -1 means that none is running, so the SceneOnSize at the end only resizes the background
// and draws no action.
bool CScenePlayer::SceneOnInit(double cx, double cy) {
  // InitData: the reader has already filled the arrays with the script's data.
  curAction_ = kMinusOne;
  curTime_ = kZero;
  recall_ = kFalse;
  // The design size has to be set before SceneOnSize, since the background expressions may refer
  // to it.
  initWinWidth_ = ScriptValue::Num(script_.initWinWidth);
  initWinHeight_ = ScriptValue::Num(script_.initWinHeight);
  return SceneOnSize(cx, cy);
}

// Stores the new window size before anything is placed, then resizes the background and redraws
// the running action, if there is one.
bool CScenePlayer::SceneOnSize(double cx, double cy) {
  curWinWidth_ = ScriptValue::Num(cx);
  curWinHeight_ = ScriptValue::Num(cy);
  if (!BackgroundOnSize()) return false;
  if (!ScriptEquals(curAction_, kMinusOne)) {
    // While recall_ is True, TimerOnTimer leaves the time alone: a resize at time 7 redraws time 7
    // and does not move on to 8. It is set back even if the redraw fails, or later ticks would
    // stand still.
    recall_ = kTrue;
    bool ok = TimerOnTimer(ScriptSubscript(curAction_).value_or(0));
    recall_ = kFalse;
    return ok;
  }
  return true;
}

// Switching from action 2 to 5 removes timer 2, and ChangeAction then enters timer 5. Passing -1
// stops the running action and leaves its last picture.
bool CScenePlayer::SceneOnChangeAction(long long action) {
  ScriptValue n = ScriptValue::Num(static_cast<double>(action));
  // Choosing the running action again restarts it without stopping its timer first.
  if (!ScriptEquals(curAction_, kMinusOne) && !ScriptEquals(n, curAction_)) {
    if (auto id = ScriptSubscript(curAction_)) timers_.erase(*id);
  }
  curAction_ = n;
  curTime_ = kZero;
  if (!ScriptEquals(curAction_, kMinusOne)) return ChangeAction();
  return true;
}

bool CScenePlayer::TimerOnTimer(long long /*id*/) {
  // The script does not look at the timer id: every tick drives the current action.
  if (ScriptEquals(curAction_, kMinusOne)) return true;
  // The time is raised before it is checked. With a maximum of 10, the tenth tick draws time 10
  // and the eleventh reaches 11, which either wraps to 0 or ends the action, so a full loop takes
  // 11 ticks.
  if (ScriptEquals(recall_, kFalse)) {
    curTime_ = ScriptValue::Num(curTime_.AsNumber() + 1);
    auto maxTime = Read(Array::MaxTime, {curAction_});
    if (!maxTime) return false;
    if (curTime_.AsNumber() > maxTime->AsNumber()) {
      auto loop = Read(Array::Loop, {curAction_});
      if (!loop) return false;
      if (ScriptEquals(*loop, kFalse)) {
        // A finished action keeps its last picture; nothing is redrawn.
        if (auto id = ScriptSubscript(curAction_)) timers_.erase(*id);
        return true;
      }
      curTime_ = kZero;
    }
  }
  return SetImagePos();
}

// Starts the timer and draws time 0 at once, without waiting for the first tick. For an action
// that is already running, the timer entry is simply overwritten.
bool CScenePlayer::ChangeAction() {
  auto interval = Read(Array::Interval, {curAction_});
  if (!interval) return false;
  if (auto id = ScriptSubscript(curAction_)) timers_[*id] = *interval;
  return SetImagePos();
}

// Runs the resize statements in script order and stops at the first that fails; the properties set
// before it keep their new values. The image is looked up before the expression is evaluated, so a
// missing image is the error reported first.
bool CScenePlayer::BackgroundOnSize() {
  for (size_t k = 0; k < script_.background.size(); ++k) {
    const ResizeStatement& s = script_.background[k];
    RuntimeImage* img = FindImage(backgroundSlots_[k], s.object);
    if (!img) return false;
    CScriptExpression::EvalError err;
    std::string culprit;
    auto v = s.value.Evaluate([this](std::string_view n) { return Lookup(n); }, err, culprit);
    if (!v) {
      if (err == CScriptExpression::EvalError::UnknownName)
        return Fail(FillIn(str::PlayRunNoObject, culprit));
      // Every evaluation error other than an unknown name is reported as a division error.
      return Fail(FillIn(str::PlayRunDivision, "BackgroundOnSize"));
    }
    // Only three names are tested; the last branch takes whatever is left, which by the reader's
    // rule is "height".
    if (s.property == "left")
      img->left = *v;
    else if (s.property == "top")
      img->top = *v;
    else if (s.property == "width")
      img->width = *v;
    else
      img->height = *v;
  }
  return true;
}

// Runs the first branch whose action equals the current one. If no branch matches, that is no
// error and the images keep their state.
bool CScenePlayer::SetImagePos() {
  for (size_t bi = 0; bi < script_.dispatch.size(); ++bi) {
    const DispatchBranch& b = script_.dispatch[bi];
    if (!ScriptEquals(curAction_, ScriptValue::Num(static_cast<double>(b.action)))) continue;
    // Window size and time can be taken once for the whole branch, because its statements change
    // only curVisible_, curLeft_, curTop_ and the images.
    const TrackWindow window{curWinWidth_.AsNumber(), curWinHeight_.AsNumber(), initWinWidth_.AsNumber(),
                             initWinHeight_.AsNumber()};
    const double time = curTime_.AsNumber();
    for (const DispatchStep& step : dispatchSteps_[bi]) {
      if (step.track < 0) {
        if (!RunStatement(bi, step.statement)) return false;
        continue;
      }
      const ImageTrack& track = tracks_[static_cast<size_t>(step.track)];
      TrackPlace place;
      if (PlaceAt(track, trackFrames_.data(), time, window, place)) {
        // The globals are set as GetImagePos would have set them, because a later statement of the
        // branch that runs on its own may read them.
        curVisible_ = ScriptValue::Num(place.visible);
        curLeft_ = ScriptValue::Num(place.left);
        curTop_ = ScriptValue::Num(place.top);
        // The slot needs no check here: IsImageGroup has turned down groups with a negative one.
        RuntimeImage& img = config_.images[static_cast<size_t>(track.image)];
        img.visible = curVisible_.AsBool();
        img.left = place.left;
        img.top = place.top;
        img.width = place.width;
        img.height = place.height;
        continue;
      }
      // The routines stop in this image: they run as written to say where.
      for (size_t si = step.statement; si < step.statement + kImageGroupSize; ++si)
        if (!RunStatement(bi, si)) return false;
    }
    return true;  // If ... ElseIf: only the first matching branch runs
  }
  return true;
}

// Runs a single statement as the script would. GetImagePos is handled before the image lookup
// because it works on the globals and not on an image; the others copy those globals or a computed
// size into their image.
bool CScenePlayer::RunStatement(size_t bi, size_t si) {
  const ImageStatement& s = script_.dispatch[bi].statements[si];
  if (s.kind == ImageStatement::Kind::GetImagePos) return GetImagePos(s.action, s.image);
  RuntimeImage* img = FindImage(dispatchSlots_[bi][si], s.object);
  if (!img) return false;
  switch (s.kind) {
    case ImageStatement::Kind::SyncVisible:
      if (!ScriptEquals(ScriptValue::Bool(img->visible), curVisible_)) img->visible = curVisible_.AsBool();
      break;
    case ImageStatement::Kind::SetLeft:
      img->left = curLeft_.AsNumber();
      break;
    case ImageStatement::Kind::SetTop:
      img->top = curTop_.AsNumber();
      break;
    case ImageStatement::Kind::SetWidth:
    case ImageStatement::Kind::SetHeight: {
      // The action and image numbers come from the statement itself, so the size can belong to
      // another pair than the last GetImagePos.
      auto v = GetSize(s.kind == ImageStatement::Kind::SetWidth, s.action, s.image);
      if (!v) return false;
      (s.kind == ImageStatement::Kind::SetWidth ? img->width : img->height) = v->AsNumber();
      break;
    }
    default:
      break;
  }
  return true;
}

// Finds the keyframes on either side of the current time and leaves the resulting visibility and
// position in curVisible_, curLeft_ and curTop_, where the statements that follow pick them up.
// The order of the reads decides which missing element is reported.
bool CScenePlayer::GetImagePos(long long action, long long image) {
  const ScriptValue a = ScriptValue::Num(static_cast<double>(action));
  const ScriptValue i = ScriptValue::Num(static_cast<double>(image));
  // Key 0 doubles as the mark for no later keyframe, which the tests of nextKey below depend on.
  ScriptValue prevKey = kZero, nextKey = kZero;
  auto count = Read(Array::FrameCount, {a, i});
  if (!count) return false;
  // For k = 0 To count - 1: the loop runs while k <= the end value.
  const double last = count->AsNumber() - 1;
  for (double k = 0; k <= last; ++k) {
    const ScriptValue f = ScriptValue::Num(k);
    auto t = Read(Array::FrameTime, {a, i, f});
    if (!t) return false;
    // With keyframes at 0, 10 and 20, time 12 gives prevKey 1 and nextKey 2. At time 20 prevKey is
    // 2 and nextKey stays 0. A time equal to a keyframe's already belongs to that keyframe.
    if (curTime_.AsNumber() >= t->AsNumber()) prevKey = f;
    if (curTime_.AsNumber() < t->AsNumber()) {
      nextKey = f;
      break;
    }
  }
  auto prevLeft = GetPos(true, action, image, prevKey);
  if (!prevLeft) return false;
  auto prevTop = GetPos(false, action, image, prevKey);
  if (!prevTop) return false;

  // In an action that does not loop, an image vanishes once the time reaches its last
  // keyframe (no later keyframe was found).
  auto loop = Read(Array::Loop, {a});
  if (!loop) return false;
  if (ScriptEquals(nextKey, kZero) && ScriptEquals(*loop, kFalse)) {
    curVisible_ = kFalse;
  } else {
    // Visibility is never blended: it holds from one keyframe until the next is reached.
    auto vis = Read(Array::FrameVisible, {a, i, prevKey});
    if (!vis) return false;
    curVisible_ = *vis;
  }

  // The position of the earlier keyframe stands unless the block below replaces it, so an image
  // that is not animated jumps from keyframe to keyframe.
  curLeft_ = *prevLeft;
  curTop_ = *prevTop;
  auto animate = Read(Array::FrameAnimate, {a, i, prevKey});
  if (!animate) return false;
  if (ScriptEquals(*animate, kTrue) && !ScriptEquals(nextKey, kZero)) {
    // Both ends go through GetPos, so they are already fitted to the current window before the
    // position between them is computed.
    auto nextLeft = GetPos(true, action, image, nextKey);
    if (!nextLeft) return false;
    auto nextTop = GetPos(false, action, image, nextKey);
    if (!nextTop) return false;
    auto tPrev = Read(Array::FrameTime, {a, i, prevKey});
    auto tNext = Read(Array::FrameTime, {a, i, nextKey});
    if (!tPrev || !tNext) return false;
    // For keyframes at 10 and 20 and time 12, span is 10 and elapsed is 2.
    const double span = tNext->AsNumber() - tPrev->AsNumber();
    if (span == 0) return Fail(FillIn(str::PlayRunDivision, "GetImagePos"));
    // The script's own expression, evaluated in its order: floating-point division, so
    // the position can be fractional, and the image object keeps it as it is.
    const double elapsed = curTime_.AsNumber() - tPrev->AsNumber();
    curLeft_ = ScriptValue::Num(Interpolated(prevLeft->AsNumber(), nextLeft->AsNumber(), elapsed, span));
    curTop_ = ScriptValue::Num(Interpolated(prevTop->AsNumber(), nextTop->AsNumber(), elapsed, span));
  }
  return true;
}

// The size depends on the action and image but not on the keyframe. It changes with the window
// only if the image's alignment flag for that axis is True; otherwise the stored size is returned
// unchanged.
std::optional<ScriptValue> CScenePlayer::GetSize(bool horizontal, long long action, long long image) {
  const ScriptValue a = ScriptValue::Num(static_cast<double>(action));
  const ScriptValue i = ScriptValue::Num(static_cast<double>(image));
  auto align = Read(horizontal ? Array::HoriAlign : Array::VertAlign, {a, i});
  if (!align) return std::nullopt;
  auto size = Read(horizontal ? Array::Width : Array::Height, {a, i});
  if (!size) return std::nullopt;
  if (!ScriptEquals(*align, kTrue)) return size;
  const ScriptValue& cur = horizontal ? curWinWidth_ : curWinHeight_;
  const ScriptValue& init = horizontal ? initWinWidth_ : initWinHeight_;
  return ScriptValue::Num(StretchedSize(size->AsNumber(), cur.AsNumber(), init.AsNumber()));
}

// Gives one keyframe's left or top for the current window. With the axis's alignment flag True, or
// with mode 0, the stored position is used as it is; mode 1 and mode 2 recompute it from the
// current and the design size.
std::optional<ScriptValue> CScenePlayer::GetPos(bool horizontal, long long action, long long image,
                                                const ScriptValue& frame) {
  const ScriptValue a = ScriptValue::Num(static_cast<double>(action));
  const ScriptValue i = ScriptValue::Num(static_cast<double>(image));
  const Array posArray = horizontal ? Array::Left : Array::Top;
  auto align = Read(horizontal ? Array::HoriAlign : Array::VertAlign, {a, i});
  if (!align) return std::nullopt;
  // Returns before the mode is read, so a missing mode entry causes no error for such an image.
  if (ScriptEquals(*align, kTrue)) return Read(posArray, {a, i, frame});
  auto mode = Read(horizontal ? Array::Hori : Array::Vert, {a, i, frame});
  if (!mode) return std::nullopt;
  const ScriptValue& cur = horizontal ? curWinWidth_ : curWinHeight_;
  const ScriptValue& init = horizontal ? initWinWidth_ : initWinHeight_;
  if (ScriptEquals(*mode, ScriptValue::Num(0))) return Read(posArray, {a, i, frame});
  if (ScriptEquals(*mode, ScriptValue::Num(1))) {
    auto pos = Read(posArray, {a, i, frame});
    if (!pos) return std::nullopt;
    return ScriptValue::Num(FarEdgePosition(pos->AsNumber(), cur.AsNumber(), init.AsNumber()));
  }
  if (ScriptEquals(*mode, ScriptValue::Num(2))) {
    auto pos = Read(posArray, {a, i, frame});
    if (!pos) return std::nullopt;
    auto size = Read(horizontal ? Array::Width : Array::Height, {a, i});
    if (!size) return std::nullopt;
    // The script divides by the design size here, so a size of 0 must stop the play with the
    // division error, under the name of the script function concerned.
    if (init.AsNumber() == 0) {
      Fail(FillIn(str::PlayRunDivision, horizontal ? "GetLeft" : "GetTop"));
      return std::nullopt;
    }
    return ScriptValue::Num(
        CentredPosition(pos->AsNumber(), size->AsNumber(), cur.AsNumber(), init.AsNumber()));
  }
  return ScriptValue{};  // no Case matched: the function's result stays Empty
}

namespace {

// Without a precision, to_chars writes the shortest text that reads back as the same number: 200
// becomes "200" and 77.5 becomes "77.5". This does not depend on the locale.
void AppendNumber(std::string& out, double v) {
  if (v == 0) v = 0;  // the script host shows negative zero as 0
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) {
    out += '0';
    return;
  }
  out.append(buf, p);
}

}  // namespace

std::string CScenePlayer::FormatNumber(double v) {
  std::string out;
  AppendNumber(out, v);
  return out;
}

std::string CScenePlayer::FormatImages() const {
  std::string out;
  AppendImages(out);
  return out;
}

// Writes one line per image in the order of config_, such as "a visible=true left=0 top=5
// width=310 height=77.5". Images that share a name are all listed, although the script reaches
// only the first.
void CScenePlayer::AppendImages(std::string& out) const {
  for (const RuntimeImage& img : config_.images) {
    out += img.id;
    out += img.visible ? " visible=true" : " visible=false";
    out += " left=";
    AppendNumber(out, img.left);
    out += " top=";
    AppendNumber(out, img.top);
    out += " width=";
    AppendNumber(out, img.width);
    out += " height=";
    AppendNumber(out, img.height);
    out += '\n';
  }
}

// Reads an action's interval and loop flag without starting it or touching the play. A missing
// entry gives nothing and sets error_.
std::optional<CScenePlayer::ActionTiming> CScenePlayer::Timing(long long action) {
  const ScriptValue a = ScriptValue::Num(static_cast<double>(action));
  auto interval = Read(Array::Interval, {a});
  if (!interval) return std::nullopt;
  auto loop = Read(Array::Loop, {a});
  if (!loop) return std::nullopt;
  return ActionTiming{interval->AsNumber(), !ScriptEquals(*loop, kFalse)};
}

namespace {

// The printed form of a play, handed on piece by piece; printed counts what went before.
class CPrintedPlay : public CScenePlayer::IStepObserver {
 public:
  // Keeps references to player and write, so both must outlive this object.
  CPrintedPlay(const CScenePlayer& player, const std::function<void(std::string_view)>& write, size_t printed)
      : player_(player), write_(write), printed_(printed) {}

  bool BeginStep(const CScenePlayer::StepInfo& s) override {
    text_.clear();
    switch (s.kind) {
      case CScenePlayer::StepKind::Init:
        text_ += "step 0 init " + CScenePlayer::FormatNumber(s.windowWidth) + "x" +
                 CScenePlayer::FormatNumber(s.windowHeight) + "\n";
        break;
      case CScenePlayer::StepKind::Action:
        text_ += "step 1 action " + std::to_string(s.action) + "\n";
        break;
      case CScenePlayer::StepKind::Tick:
        // Only ticks are held to the limit, and before their text is added. The first two steps
        // are therefore always printed, and the last tick can carry the output past kMaxOutput.
        if (printed_ > CScenePlayer::kMaxOutput) return false;
        text_ += "step " + std::to_string(s.step) + " tick\n";
        break;
    }
    Write();
    return true;
  }
  bool StepShown(const CScenePlayer::StepInfo&) override {
    text_.clear();
    player_.AppendImages(text_);
    Write();
    return true;
  }
  std::string StopMessage() const override {
    // Shifting by 20 turns the byte count into whole mebibytes.
    return FillIn(str::PlayOutputTooLarge, std::to_string(CScenePlayer::kMaxOutput >> 20));
  }

 private:
  void Write() {
    printed_ += text_.size();
    write_(text_);
  }

  const CScenePlayer& player_;
  const std::function<void(std::string_view)>& write_;
  size_t printed_;
  std::string text_;  // one buffer for every piece
};

}  // namespace

bool CScenePlayer::Play(const PlayOptions& options, std::string& out) {
  // Needs a name of its own: the observer stores a reference, and a temporary made from the lambda
  // would be gone before Play runs.
  const std::function<void(std::string_view)> append = [&out](std::string_view s) { out += s; };
  // Starting the count at out.size() makes text already in out count towards the limit.
  CPrintedPlay printed(*this, append, out.size());
  return Play(options, printed);
}

bool CScenePlayer::Play(const PlayOptions& options, const std::function<void(std::string_view)>& write) {
  CPrintedPlay printed(*this, write, 0);
  return Play(options, printed);
}

// Runs init, action and ticks in turn. BeginStep is called before the script's routine and
// StepShown after it, so a step that fails has been announced but not shown. An observer that
// returns false ends the play with its StopMessage as the error.
bool CScenePlayer::Play(const PlayOptions& options, IStepObserver& observer) {
  const long long n = options.action;
  // -1 is allowed and plays no action: the first two steps still run, but no timer exists for it,
  // so no tick follows.
  if (n < -1 || n >= config_.actionCount)
    return Fail(FillIn(str::PlayNoAction, std::to_string(n), std::to_string(config_.actionCount)));
  StepInfo step;
  step.action = n;
  step.windowWidth = script_.initWinWidth;
  step.windowHeight = script_.initWinHeight;
  if (options.window) {
    step.windowWidth = static_cast<double>(options.window->first);
    step.windowHeight = static_cast<double>(options.window->second);
  }
  auto stopped = [&] { return Fail(observer.StopMessage()); };
  if (!observer.BeginStep(step)) return stopped();
  if (!SceneOnInit(step.windowWidth, step.windowHeight)) return false;
  if (!observer.StepShown(step)) return stopped();
  step.step = 1;
  step.kind = StepKind::Action;
  if (!observer.BeginStep(step)) return stopped();
  if (!SceneOnChangeAction(n)) return false;
  if (!observer.StepShown(step)) return stopped();

  // A non-looping action stops its timer by itself once the time passes its last unit.
  long long limit = LLONG_MAX;
  // A given number of ticks is used as it stands, and the length check below is then skipped.
  if (options.ticks) {
    limit = *options.ticks;
  } else if (n >= 0) {
    const ScriptValue a = ScriptValue::Num(static_cast<double>(n));
    auto loop = Read(Array::Loop, {a});
    if (!loop) return false;
    auto maxTime = Read(Array::MaxTime, {a});
    if (!maxTime) return false;
    // A time no array of the script could describe would make the default play endless
    // (or, once the count passes 2^53, stuck on one time): refused up front.
    const double last = maxTime->AsNumber();
    // The negated comparison also refuses NaN.
    if (!(last <= static_cast<double>(CRuntimeScriptReader::kMaxBound)))
      return Fail(FillIn(str::PlayActionTooLong, std::to_string(n), FormatNumber(last)));
    if (!ScriptEquals(*loop, kFalse)) {
      // Two full rounds: with a maximum of 10 a round is 11 ticks, and 2 * 10 + 2 is 22. A maximum
      // of -1 or less gives no ticks.
      const double ticks = 2 * last + 2;
      limit = ticks <= 0 ? 0 : static_cast<long long>(ticks);
    }
  }
  step.kind = StepKind::Tick;
  // The timer entry ends an action that does not loop: with a maximum of 10 the eleventh tick
  // removes it, is still shown, and is the last.
  for (long long tick = 0; tick < limit && timers_.count(n); ++tick) {
    // Init is step 0 and the action step 1, so the first tick is step 2.
    step.step = tick + 2;
    if (!observer.BeginStep(step)) return stopped();
    if (!TimerOnTimer(n)) return false;
    if (!observer.StepShown(step)) return stopped();
  }
  return true;
}

}  // namespace pelio
