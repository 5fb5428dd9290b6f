// info PROJECT.psn [--json]: reads the project and prints what it holds: the scene
// information, the design size, the library, the background and each action with their
// images (front to back) and keyframes.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "CliProject.h"
#include "CliPrompt.h"
#include "Command.h"
#include "JsonText.h"
#include "document/PelioSceneDoc.h"
#include "env/StringUtil.h"
#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/KeyFrame.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "model/SoundElement.h"
#include "res/Strings.h"

namespace {

using namespace pelio;

// Builds either form from the same walk: a flat "key=value" text or one JSON object.
class Printer {
 public:
  explicit Printer(bool json) : json_(json) {}

  // Opens an object. The text form only starts a line here and keeps it in line_, where the
  // following fields are appended; it is written out when a nested object begins or this one ends.
  // An object's own fields must therefore come before its first nested Begin, or they would land
  // on a line without a label.
  void Begin(std::string_view label) {
    if (json_) {
      Sep();
      // Items of a list carry no key.
      if (!label.empty() && !(inList_.size() && inList_.back())) out_ += Quote(label) + ":";
      out_ += "{";
      first_.push_back(true);
      inList_.push_back(false);
    } else {
      // The pending line belongs to the enclosing object and has to be written before the line of
      // its child.
      if (!line_.empty()) Flush();
      // The whole object has no line of its own in the text form.
      counted_.push_back(!label.empty());
      // Returns only after counted_ has its entry, since End pops one for every Begin.
      if (label.empty()) return;
      // Two spaces a level: a keyframe of an action's image is at depth 2 and starts after four
      // spaces.
      line_ = std::string(static_cast<size_t>(depth_) * 2, ' ') + std::string(label);
      ++depth_;
    }
  }
  void End() {
    if (json_) {
      out_ += "}";
      first_.pop_back();
      inList_.pop_back();
    } else {
      // Empty when a nested object has already caused this object's line to be written.
      if (!line_.empty()) Flush();
      if (counted_.back()) --depth_;
      counted_.pop_back();
    }
  }
  // Only JSON shows lists. In the text form the items stand one level below the object that holds
  // them, each under its own label.
  void BeginList(std::string_view label) {
    if (json_) {
      Sep();
      out_ += Quote(label) + ":[";
      first_.push_back(true);
      inList_.push_back(true);
    }
  }
  void EndList() {
    if (json_) {
      out_ += "]";
      first_.pop_back();
      inList_.pop_back();
    }
  }
  // Quoted and escaped in the text form too, so a name with spaces or a line break stays one value
  // on one line.
  void Text(std::string_view key, std::string_view value) { Field(key, Quote(value)); }
  void Int(std::string_view key, long long value) { Field(key, std::to_string(value)); }
  void Bool(std::string_view key, bool value) { Field(key, value ? "true" : "false"); }

  // Each text line already ends in a line break; the JSON object still needs its one.
  std::string Finish() {
    if (!json_ && !line_.empty()) Flush();
    return json_ ? out_ + "\n" : out_;
  }

 private:
  // Writes the comma due before a member or item. The first one at each level only clears the
  // mark, and the outermost object has no level around it, so it gets none.
  void Sep() {
    if (first_.empty()) return;
    if (!first_.back()) out_ += ",";
    first_.back() = false;
  }
  // The value arrives in its final written form, quoted or bare, and is not escaped here.
  void Field(std::string_view key, const std::string& value) {
    if (json_) {
      Sep();
      out_ += Quote(key) + ":" + value;
    } else {
      line_ += " " + std::string(key) + "=" + value;
    }
  }
  void Flush() {
    out_ += line_ + "\n";
    line_.clear();
  }
  static std::string Quote(std::string_view s) { return cli::JsonQuote(s); }

  bool json_;
  std::string out_;
  // Text form only: the line being gathered, not yet in out_.
  std::string line_;
  int depth_ = 0;
  // JSON only, one entry for each open brace or bracket: true until something is written in it.
  std::vector<bool> first_;
  // Text form only, one entry for each open Begin: whether it raised depth_, so that End lowers it
  // only then.
  std::vector<bool> counted_;
  // JSON only, kept in step with first_: true for a list, whose items Begin writes without a key.
  std::vector<bool> inList_;
};

std::string SoundOf(const CSceneContainer& c) {
  return c.GetSound() ? c.GetSound()->GetFileName() : std::string();
}

// Serves the background and the actions alike. It nests objects, so callers print the container's
// own fields first.
void PrintImages(Printer& p, const CSceneContainer& c) {
  p.BeginList("images");
  // Raw entries with a count of the live ones: the visible-position look-ups would scan
  // the list for every entry.
  for (int r = 0, i = 0; r < c.RawImageCount(); ++r) {
    const CSceneImage& image = *c.RawImageAt(r);
    if (image.IsDeleted()) continue;
    p.Begin("image");
    // Numbers live images only: with raw entries live, deleted, live the printed indexes are 0 and
    // 1.
    p.Int("index", i++);
    p.Text("name", image.GetName());
    // An image without a library element gets an empty file name, so the key is present either
    // way.
    p.Text("file", image.GetElement() ? image.GetElement()->GetFileName() : "");
    p.Int("width", image.GetWidth());
    p.Int("height", image.GetHeight());
    p.Int("align", image.GetAlign());
    p.Bool("horiStretch", image.IsHoriStretch());
    p.Bool("vertStretch", image.IsVertStretch());
    p.BeginList("keyframes");
    for (int k = 0; k < image.RawKeyFrameCount(); ++k) {
      const CKeyFrame& f = *image.RawKeyFrameAt(k);
      if (f.IsDeleted()) continue;
      p.Begin("keyframe");
      p.Int("time", f.GetTime());
      p.Bool("visible", f.GetVisible());
      p.Int("left", f.GetLeft());
      p.Int("top", f.GetTop());
      p.Bool("animate", f.GetAnimate());
      // The keyframe's stretch values are numbers and go out as anchors, apart from the image's
      // own horiStretch and vertStretch, which are true or false.
      p.Int("horiAnchor", f.GetHoriStretch());
      p.Int("vertAnchor", f.GetVertStretch());
      p.End();
    }
    p.EndList();
    p.End();
  }
  p.EndList();
}

// Walks the document once and leaves the choice of form to Printer. Begin and End, and BeginList
// and EndList, must pair up on every path, because the printer's stacks and the indentation depend
// on it.
std::string Describe(const CPelioSceneDoc& doc, bool json) {
  Printer p(json);
  // The empty label gives JSON its outer braces and the text form neither a line nor a level, so
  // "scene" starts unindented.
  p.Begin("");
  const CSceneInfo& info = *doc.GetSceneInfo();
  p.Begin("scene");
  p.Text("name", info.GetName());
  p.Text("author", info.GetAuthor());
  p.Text("mail", info.GetMail());
  p.Text("homepage", info.GetHomepage());
  p.End();
  p.Begin("design");
  p.Int("width", doc.GetDesignWidth());
  p.Int("height", doc.GetDesignHeight());
  p.End();

  const CElementsLibrary& lib = *doc.GetElementsLibrary();
  p.BeginList("library");
  for (int r = 0, i = 0; r < lib.RawElementCount(); ++r) {
    const CElement& e = *lib.RawElementAt(r);
    // Skipped before Begin, so a deleted element leaves neither an empty object nor a gap in the
    // indexes.
    if (e.IsDeleted()) continue;
    p.Begin("element");
    p.Int("index", i++);
    p.Text("kind", e.IsImage() ? "image" : "sound");
    p.Text("name", e.GetName());
    p.Text("file", e.GetFileName());
    if (e.IsImage()) {
      // The cast holds only because IsImage was tested; sounds have no width or height keys.
      p.Int("width", static_cast<const CImageElement&>(e).GetWidth());
      p.Int("height", static_cast<const CImageElement&>(e).GetHeight());
    }
    p.End();
  }
  p.EndList();

  const CBackground& bg = *doc.GetBackground();
  p.Begin("background");
  p.Text("sound", SoundOf(bg));
  p.Bool("loopSound", bg.GetLoopSound());
  p.Int("bkColor", bg.GetBKColor());
  p.Int("friendColor", bg.GetFriendColor());
  p.Int("selfColor", bg.GetSelfColor());
  p.Int("msgColor", bg.GetMsgColor());
  p.Int("sysLinkColor", bg.GetSysLinkColor());
  p.Int("sysMsgColor", bg.GetSysMsgColor());
  p.Int("minWidth", bg.GetMinWidth());
  p.Int("minHeight", bg.GetMinHeight());
  p.Bool("previewColor", bg.GetPreviewColor());
  // Comes after the last background field, since the images end the background's own text line.
  PrintImages(p, bg);
  p.End();

  const CActionList& actions = *doc.GetActionList();
  p.BeginList("actions");
  for (int r = 0, i = 0; r < actions.RawActionCount(); ++r) {
    const CAction& a = *actions.RawActionAt(r);
    if (a.IsDeleted()) continue;
    p.Begin("action");
    p.Int("index", i++);
    p.Text("name", a.GetName());
    p.Text("sound", SoundOf(a));
    p.Bool("loopSound", a.GetLoopSound());
    p.Bool("loopAnimation", a.GetLoopAnimation());
    p.Bool("useBKSound", a.GetUseBKSound());
    p.Int("interval", a.GetAnimationInterval());
    PrintImages(p, a);
    p.End();
  }
  p.EndList();
  p.End();
  return p.Finish();
}

int CmdInfo(const std::vector<std::string>& args) {
  auto line = cli::ParseCommandLine(args, {"--skip-bad", "--json"}, {}, 1);
  if (!line) return cli::kBadUsage;
  cli::CCliPrompt prompt;
  cli::AnswerBadEntries(prompt, line->Has("--skip-bad"));
  CPelioSceneDoc& doc = cli::CommandDocument();
  if (!cli::OpenProjectForCli(doc, line->words[0], prompt)) return 1;
  // The whole text is built before any of it is written.
  std::string text = Describe(doc, line->Has("--json"));
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

cli::CommandRegistrar reg("info", &CmdInfo, {&str::CliInfoUsage, {&str::CliInfoHelp, &str::CliHelpSkipBad}});

}  // namespace
