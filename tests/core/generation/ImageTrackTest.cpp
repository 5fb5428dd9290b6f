// The scene player's compiled tracks against its interpreter: random scripts far outside
// what the generator writes (values of any kind, keyframe times out of order, frame counts
// beyond the arrays, modes no Case matches, a design size of 0, names the config lacks,
// statements out of the generator's order) play the same steps and stop with the same
// errors either way.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "generation/player/RuntimeConfigReader.h"
#include "generation/player/RuntimeScriptReader.h"
#include "generation/player/ScenePlayer.h"

namespace pelio {
namespace {

class CRandomScript {
 public:
  explicit CRandomScript(unsigned seed) : rng_(seed) {}

  // The script text and the config it runs against.
  std::pair<std::string, RuntimeConfig> Make() {
    const int actions = Between(1, 3), images = Between(1, 4), frames = Between(0, 3);
    std::string text;
    const char* perAction[] = {"g_bLoop", "g_nMaxTime", "g_nActionAnimationInterval"};
    const char* perImage[] = {"g_nImageFrameCount", "g_bFrameImageVertAlign", "g_bFrameImageHoriAlign",
                              "g_nFrameImageWidth", "g_nFrameImageHeight"};
    const char* perFrame[] = {"g_bFrameImageAnimate", "g_nFrameImageTime",    "g_nFrameImageLeft",
                              "g_nFrameImageTop",     "g_bFrameImageVisible", "g_nFrameImageVert",
                              "g_nFrameImageHori"};
    // Now and then an array is not declared (nor filled): reading it stops the script.
    std::set<std::string> undeclared;
    auto dim = [&](const char* name, const std::string& bounds) {
      if (Chance(40))
        undeclared.insert(name);
      else
        text += "Dim " + std::string(name) + "(" + bounds + ")\r\n";
    };
    const std::string a = std::to_string(actions - 1), i = std::to_string(images - 1),
                      f = std::to_string(frames);
    for (const char* n : perAction) dim(n, a);
    for (const char* n : perImage) dim(n, a + ", " + i);
    for (const char* n : perFrame) dim(n, a + ", " + i + ", " + f);

    text += "Sub Scene_OnInit(cx, cy)\r\n";
    text += "\tg_nInitWinWidth = " + Pick({"310", "0", "7"}) + "\r\n";
    text += "\tg_nInitWinHeight = " + Pick({"230", "0", "9"}) + "\r\n";
    text += "End Sub\r\n";

    RuntimeConfig config;
    config.actionCount = actions;
    text += "Sub SetImagePos()\r\n";
    for (int ac = 0; ac < actions; ++ac) {
      text += std::string(ac ? "\tElseIf" : "\tIf") + " g_nCurAction = " + std::to_string(ac) + " Then\r\n";
      for (int im = 0; im < images; ++im) {
        const std::string id = "E" + std::to_string(ac) + std::to_string(im);
        RuntimeImage img;
        img.id = id;
        img.visible = Chance(2);
        img.left = Between(-5, 5);
        config.images.push_back(img);
        text += ImageStatements(id, ac, im, images);
      }
    }
    text += "\tEnd If\r\nEnd Sub\r\n";

    // The background reads the globals GetImagePos leaves behind.
    text += "Sub BackgroundOnSize()\r\n";
    if (Chance(2)) text += "\tE00.left = g_nCurLeft + g_bCurVisible * 3 - g_nCurTop\r\n";
    text += "End Sub\r\n";

    text += "Sub InitData()\r\n";
    auto set = [&](const char* name, const std::string& index, const std::string& value) {
      if (!undeclared.count(name) && !Chance(12))
        text += "\t" + std::string(name) + "(" + index + ") = " + value + "\r\n";
    };
    for (int ac = 0; ac < actions; ++ac) {
      const std::string sa = std::to_string(ac);
      set("g_bLoop", sa, Pick({"true", "false", "false", "1"}));
      set("g_nMaxTime", sa, std::to_string(Between(0, 8)));
      set("g_nActionAnimationInterval", sa, "50");
      for (int im = 0; im < images; ++im) {
        const std::string ai = sa + ", " + std::to_string(im);
        set("g_nImageFrameCount", ai, Pick({std::to_string(Between(0, frames + 2)), "2.5", "true"}));
        set("g_nFrameImageWidth", ai, Number());
        set("g_nFrameImageHeight", ai, Number());
        set("g_bFrameImageHoriAlign", ai, Pick({"true", "false", "false", "1"}));
        set("g_bFrameImageVertAlign", ai, Pick({"true", "false", "false", "1"}));
        for (int fr = 0; fr <= frames; ++fr) {
          const std::string aif = ai + ", " + std::to_string(fr);
          set("g_bFrameImageAnimate", aif, Pick({"true", "false", "1"}));
          set("g_nFrameImageTime", aif,
              Pick({std::to_string(fr * 2 + Between(0, 2)), std::to_string(Between(0, 8))}));
          set("g_nFrameImageLeft", aif, Number());
          set("g_nFrameImageTop", aif, Number());
          set("g_bFrameImageVisible", aif, Pick({"true", "false", "5", "0"}));
          set("g_nFrameImageVert", aif, Pick({"0", "1", "2", "3", "true"}));
          set("g_nFrameImageHori", aif, Pick({"0", "1", "2", "3", "true"}));
        }
      }
    }
    text += "End Sub\r\n";
    return {text, config};
  }

 private:
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int oneIn) { return Between(1, oneIn) == 1; }
  std::string Pick(std::initializer_list<std::string> options) {
    return *(options.begin() + Between(0, static_cast<int>(options.size()) - 1));
  }
  std::string Number() {
    return Pick({std::to_string(Between(-60, 60)), std::to_string(Between(0, 9)) + ".5"});
  }

  // The generator's six statements for one image, now and then changed so that the
  // compiler must leave them to the interpreter.
  std::string ImageStatements(const std::string& id, int ac, int im, int images) {
    const std::string ai = std::to_string(ac) + ", " + std::to_string(im);
    std::string getArgs = ai;
    std::string sizeArgs = ai;
    std::string object = id;
    std::string top = id;
    std::string height = id;
    switch (Between(0, 14)) {
      case 0:  // an image beyond the arrays
        getArgs = std::to_string(ac) + ", " + std::to_string(images + 1);
        break;
      case 1:  // another image's size
        sizeArgs = std::to_string(ac) + ", " + std::to_string((im + 1) % images);
        break;
      case 2:  // an object the config does not have
        object = "X" + id;
        break;
      case 3:
        top = "X" + id;
        break;
      case 4:  // another object gets the height
        height = "E" + std::to_string(ac) + std::to_string((im + 1) % images);
        break;
      default:
        break;
    }
    std::vector<std::string> lines = {
        "\t\tGetImagePos " + getArgs + "\r\n",
        "\t\tIf " + object + ".Visible <> g_bCurVisible Then\r\n\t\t\t" + object +
            ".Visible = g_bCurVisible\r\n\t\tEnd If\r\n",
        "\t\t" + object + ".Left = g_nCurLeft\r\n",
        "\t\t" + top + ".Top = g_nCurTop\r\n",
        "\t\t" + id + ".Width = GetWidth(" + sizeArgs + ")\r\n",
        "\t\t" + height + ".Height = GetHeight(" + sizeArgs + ")\r\n",
    };
    if (Chance(10)) std::swap(lines[2], lines[3]);
    if (Chance(10)) lines.erase(lines.begin() + Between(0, 5));
    std::string out;
    for (const std::string& l : lines) out += l;
    return out;
  }

  std::mt19937 rng_;
};

// Every printed step, each resize in the middle of a run, and how the run ended.
std::string PlayAndResize(const RuntimeConfig& config, const RuntimeScript& script,
                          CScenePlayer::Dispatch dispatch, long long action,
                          std::optional<std::pair<long long, long long>> window, size_t& compiled) {
  CScenePlayer player;
  player.Load(config, script, dispatch);
  compiled = player.CompiledImages();
  std::string out;
  const bool played = player.Play({action, window, 12}, out);
  out += played ? "played\n" : "stopped: " + player.LastError() + "\n";
  if (!played) return out;
  // The client resizes the window while the action runs, then the timer goes on.
  const bool resized = player.SceneOnSize(400, 300) && player.TimerOnTimer(action);
  out += player.FormatImages();
  out += resized ? "resized\n" : "stopped: " + player.LastError() + "\n";
  return out;
}

TEST(ImageTracks, PlayAsTheInterpreterDoes) {
  size_t compiledImages = 0, interpretedImages = 0, stopped = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    auto [text, config] = CRandomScript(seed).Make();
    std::string error;
    auto script = CRuntimeScriptReader::Parse(text, "VBScript.pvs", error);
    ASSERT_TRUE(script) << error << "\n" << text;
    const std::optional<std::pair<long long, long long>> windows[] = {std::nullopt, std::make_pair(0LL, 0LL),
                                                                      std::make_pair(333LL, 251LL)};
    for (long long action = -1; action < config.actionCount; ++action) {
      for (const auto& window : windows) {
        size_t compiled = 0, none = 0;
        const std::string tracked =
            PlayAndResize(config, *script, CScenePlayer::Dispatch::Compiled, action, window, compiled);
        const std::string interpreted =
            PlayAndResize(config, *script, CScenePlayer::Dispatch::Interpreted, action, window, none);
        ASSERT_EQ(tracked, interpreted) << text;
        EXPECT_EQ(none, 0u);
        if (action == 0 && !window) {
          compiledImages += compiled;
          interpretedImages += config.images.size() - compiled;
          stopped += tracked.find("stopped") != std::string::npos;
        }
      }
    }
  }
  // Both paths and the script's errors were all exercised.
  EXPECT_GT(compiledImages, 300u);
  EXPECT_GT(interpretedImages, 300u);
  EXPECT_GT(stopped, 50u);
}

}  // namespace
}  // namespace pelio
