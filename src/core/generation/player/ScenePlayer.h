#pragma once
// How the Pelio client runs a generated scene folder: the images start as Config.pvs lays
// them out, then the entry points of VBScript.pvs are called as the client calls them.
// The routines are those of our script template; the data (keyframes, action dispatch,
// background resize statements) comes from the folder's own script, so what is shown is
// what the client will get from that folder.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "generation/player/ImageTrack.h"
#include "generation/player/RuntimeConfigReader.h"
#include "generation/player/RuntimeScriptReader.h"
#include "generation/player/ScriptValue.h"

namespace pelio {

class CScenePlayer {
 public:
  struct PlayOptions {
    long long action = 0;
    std::optional<std::pair<long long, long long>> window;  // default: the design size
    std::optional<long long> ticks;                         // default: see Play
  };

  enum class StepKind { Init, Action, Tick };
  struct StepInfo {
    long long step = 0;  // 0 init, 1 the action, 2 ... the ticks
    StepKind kind = StepKind::Init;
    long long action = 0;
    double windowWidth = 0;  // the size Scene_OnInit is given
    double windowHeight = 0;
  };
  // Follows a play step by step: BeginStep before a step runs, StepShown once Images()
  // hold what it left. Returning false stops the play; StopMessage() then tells why.
  class IStepObserver {
   public:
    virtual ~IStepObserver() = default;
    virtual bool BeginStep(const StepInfo& step) = 0;
    virtual bool StepShown(const StepInfo& step) = 0;
    virtual std::string StopMessage() const = 0;
  };

  struct ActionTiming {
    double interval = 0;  // milliseconds between two ticks
    bool loops = false;
  };

  // How the dispatch runs. Compiled: each image written as the generator writes it (its
  // GetImagePos and the five statements after it) is placed from a track made at load;
  // whatever the compiler does not take runs interpreted. Interpreted: every value is read
  // through the script's arrays as the routines read it, the reference the tracks are
  // held to.
  enum class Dispatch { Compiled, Interpreted };

  // Reads Config.pvs and VBScript.pvs of the folder. On false LastError() tells why.
  bool Load(const std::string& folder);
  // The same from data already read (tests, and a project generated in memory).
  void Load(RuntimeConfig config, RuntimeScript script, Dispatch dispatch = Dispatch::Compiled);
  // Images of the dispatch placed from tracks.
  size_t CompiledImages() const { return tracks_.size(); }

  // The client's calls into the script. False when the script stops with a run-time
  // error (LastError()); the images keep what was set before it.
  bool SceneOnInit(double cx, double cy);
  bool SceneOnSize(double cx, double cy);
  bool SceneOnChangeAction(long long action);
  bool TimerOnTimer(long long id);

  // Timers started by the script and not stopped, by id, with their interval.
  const std::map<long long, ScriptValue>& Timers() const { return timers_; }
  const std::vector<RuntimeImage>& Images() const { return config_.images; }
  const RuntimeScript& Script() const { return script_; }
  int ActionCount() const { return config_.actionCount; }
  std::uint32_t BackColor() const { return config_.backColor; }
  // The action's interval and loop flag as the script's data give them; none (with
  // LastError()) when the script has no such action.
  std::optional<ActionTiming> Timing(long long action);
  const std::string& LastError() const { return error_; }

  // One line per image: "E000003 visible=true left=30 top=12.5 width=100 height=40".
  std::string FormatImages() const;
  // The same lines appended to out.
  void AppendImages(std::string& out) const;
  // Numbers in the shortest form that reads back exactly.
  static std::string FormatNumber(double v);

  // The printed play is kept in memory; a folder with a great many images played for many
  // ticks stops with an error at this size instead of taking all memory.
  static constexpr size_t kMaxOutput = size_t{256} << 20;

  // Runs the whole play: step 0 init, step 1 the action, then one step per tick while
  // the action's timer runs, at most options.ticks ticks; by default until the timer
  // stops, and for a looping action twice its last time unit plus two. Appends the
  // printed blocks to out; false on an error (what was printed so far stays in out).
  bool Play(const PlayOptions& options, std::string& out);
  // The same text handed to write piece by piece as soon as it is made, so that nothing
  // of the printed play is kept (the size limit counts what was written).
  bool Play(const PlayOptions& options, const std::function<void(std::string_view)>& write);
  // The same steps, each shown to observer instead of printed.
  bool Play(const PlayOptions& options, IStepObserver& observer);

 private:
  // The script's arrays the player reads, found once per load.
  enum class Array {
    MaxTime,
    Loop,
    Interval,
    FrameCount,
    FrameTime,
    FrameVisible,
    FrameAnimate,
    HoriAlign,
    VertAlign,
    Width,
    Height,
    Left,
    Top,
    Hori,
    Vert,
    Count
  };
  static constexpr size_t kArrayCount = static_cast<size_t>(Array::Count);

  bool Fail(std::string message);
  bool SubscriptError(std::string_view array, std::span<const long long> index);
  std::optional<ScriptValue> Read(Array array, std::initializer_list<ScriptValue> index);
  // The same without an error: nullopt for a missing array or a subscript out of range.
  std::optional<ScriptValue> Peek(Array array, std::initializer_list<long long> index) const;
  // The image a statement names, found by its place in Images() resolved at load;
  // an error naming the object when the folder has no such image.
  RuntimeImage* FindImage(int slot, const std::string& object);
  int SlotOf(std::string_view object) const;

  bool BackgroundOnSize();
  bool ChangeAction();
  bool SetImagePos();
  bool RunStatement(size_t branch, size_t statement);
  void CompileDispatch(Dispatch dispatch);
  // The six statements from first are one image as the generator writes it.
  bool IsImageGroup(size_t branch, size_t first) const;
  bool CompileTrack(long long action, long long image, ImageTrack& track);
  bool GetImagePos(long long action, long long image);
  std::optional<ScriptValue> GetSize(bool horizontal, long long action, long long image);
  std::optional<ScriptValue> GetPos(bool horizontal, long long action, long long image,
                                    const ScriptValue& frame);
  std::optional<ScriptValue> Lookup(std::string_view name) const;

  RuntimeConfig config_;
  RuntimeScript script_;
  std::unordered_map<std::string, int> imageSlots_;  // lower-cased id -> place in the images
  std::vector<std::vector<int>> dispatchSlots_;      // per branch, per statement
  // A branch's work: an image placed from its track (covering its six statements), or one
  // statement interpreted.
  struct DispatchStep {
    std::uint32_t statement = 0;
    std::int32_t track = -1;
  };
  std::vector<std::vector<DispatchStep>> dispatchSteps_;  // per branch
  std::vector<ImageTrack> tracks_;
  std::vector<TrackFrame> trackFrames_;
  std::vector<int> backgroundSlots_;  // per resize statement
  std::array<const CScriptArray*, kArrayCount> arrays_{};
  std::string error_;
  std::map<long long, ScriptValue> timers_;

  // The script's global variables.
  ScriptValue curAction_, curTime_, recall_, curWinWidth_, curWinHeight_, initWinWidth_, initWinHeight_,
      curVisible_, curLeft_, curTop_;
};

}  // namespace pelio
