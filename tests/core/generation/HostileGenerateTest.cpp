// Generate and pack run as a hostile or unlucky user would run them: names that are no
// names, projects and media inside the folder being replaced, links planted where the
// program writes, a trash that will not take the old sounds. Whatever happens, nothing
// outside the scene's own folder is touched and an old scene is never left half deleted.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/generation/GenerationTestSupport.h"
#include "env/StringUtil.h"
#include "env/TextEncoding.h"
#include "res/Strings.h"
#include "support/MediaFixtures.h"

namespace pelio {
namespace {

namespace fs = std::filesystem;

std::string Cli(const std::string& args) {
  // A hang is a failure too: nothing here may wait for more than a few seconds.
  return test::PinLanguage(Language::Chinese) + "timeout 20 " + test::Quote(PELIO_CLI_PATH) + " " + args;
}

// A project whose scene and only action show one picture at media.
std::string ProjectText(const std::string& sceneName, const std::string& actionName,
                        const std::string& media) {
  return "<?xml version=\"1.0\" encoding=\"gb2312\"?><Scene Name=\"" + sceneName +
         "\">\r\n<Designer Width=\"310\" Height=\"230\"/>\r\n<ElementsLibrary>\r\n<Element0 FileName=\"" +
         media + "\"/>\r\n</ElementsLibrary>\r\n<Background/>\r\n<ActionList>\r\n<Action0 Name=\"" +
         actionName + "\"><Image0 FileName=\"" + media +
         "\"><Frame0 Time=\"0\" Visible=\"1\"/></Image0></Action0>\r\n" + "</ActionList>\r\n</Scene>\r\n";
}

// Every file below folder with its bytes, for comparing a tree before and after.
std::vector<std::pair<std::string, std::string>> Tree(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string rel = fs::relative(it->path(), folder).string();
    out.emplace_back(rel, it->is_regular_file() ? test::ReadFileBytes(it->path().string()) : "<dir>");
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The world of one case: a scene root holding someone's installed scene "Other" and an
// old scene "T", a victim folder that links may point at, and a picture outside them.
struct World {
  World() : env("") {
    root = env.Dir().File("root");
    victim = env.Dir().File("victim");
    env.Dir().Write("root/Other/Config.pvs", "installed");
    env.Dir().Write("root/T/Config.pvs", "old scene");
    env.Dir().Write("root/T/E000001.jpg", "old picture");
    env.Dir().Write("root/T/E000002.mp3", "old sound");
    env.Dir().Write("victim/T/keep.txt", "not ours");
    env.Dir().Write("victim/keep.txt", "not ours either");
    picture = env.Dir().File("media/p.jpg");
    fs::create_directories(env.Dir().File("media"));
    EXPECT_TRUE(test::WriteJpeg(picture, 4, 4, {1, 2, 3}));
  }
  std::string Project(const std::string& sceneName, const std::string& actionName = "A",
                      const std::string& at = "p.psn") {
    return env.Dir().Write(at, *Utf8ToGb18030(ProjectText(sceneName, actionName, picture)));
  }
  test::CGenerationEnv env;
  std::string root, victim, picture;
};

struct HostileCase {
  const char* what;
  // Prepares the world and returns the CLI's arguments.
  std::function<std::string(World&)> setUp;
  int status;
  // A text the output must hold.
  std::function<std::string(World&)> says;
};

std::string Q(const std::string& s) {
  return test::Quote(s);
}

const std::vector<HostileCase>& Cases() {
  static const std::vector<HostileCase> cases = {
      {"a scene name that starts with NUL",
       [](World& w) {
         return "generate " + Q(w.Project(std::string("\0T", 2))) + " --root " + Q(w.root) +
                " --existing replace";
       },
       1, [](World&) { return FillIn(str::ReadControlCharName, "?T"); }},
      {"packing a scene whose name starts with NUL",
       [](World& w) {
         w.env.Dir().Write("tmp/PelioScenePack/Someone/keep.txt", "theirs");
         return "pack " + Q(w.Project(std::string("\0", 1))) + " " + Q(w.env.Dir().File("out.cip"));
       },
       1, [](World&) { return FillIn(str::ReadControlCharName, "?"); }},
      {"a control character in an action name",
       [](World& w) { return "generate " + Q(w.Project("N", "a\x01")) + " --root " + Q(w.root); }, 1,
       [](World&) { return FillIn(str::ReadControlCharName, "a?"); }},
      {"a line break in the scene name",
       [](World& w) { return "pack " + Q(w.Project("A\nB")) + " " + Q(w.env.Dir().File("out.cip")); }, 1,
       [](World&) { return FillIn(str::ReadControlCharName, "A?B"); }},
      {"the project saved inside the scene folder it replaces, by a bare file name",
       [](World& w) {
         w.Project("T", "A", "root/T/p.psn");
         return "generate p.psn --root .. --existing replace";
       },
       1, [](World&) { return std::string(str::GenOwnFolder); }},
      {"the project in a subfolder of the scene folder it replaces",
       [](World& w) {
         return "generate " + Q(w.Project("T", "A", "root/T/sub/p.psn")) + " --root " + Q(w.root) +
                " --existing replace";
       },
       1, [](World&) { return std::string(str::GenOwnFolder); }},
      {"media in use inside the scene folder being replaced",
       [](World& w) {
         w.picture = w.root + "/T/mine.jpg";
         EXPECT_TRUE(test::WriteJpeg(w.picture, 4, 4, {1, 2, 3}));
         return "generate " + Q(w.Project("T")) + " --root " + Q(w.root) + " --existing replace";
       },
       1, [](World& w) { return FillIn(str::GenMediaInTarget, w.root + "/T/mine.jpg"); }},
      {"the existing scene folder is a link to someone else's folder",
       [](World& w) {
         fs::remove_all(w.root + "/T");
         fs::create_directory_symlink(w.victim, w.root + "/T");
         return "generate " + Q(w.Project("T")) + " --root " + Q(w.root) + " --existing replace";
       },
       1, [](World& w) { return FillIn(str::GenTargetNotFolder, w.root + "/T"); }},
      {"the root named through a link, the scene folder a link inside it",
       [](World& w) {
         fs::remove_all(w.root + "/T");
         fs::create_directory_symlink(w.victim + "/T", w.root + "/T");
         fs::create_directory_symlink(w.root, w.env.Dir().File("rootlink"));
         return "generate " + Q(w.Project("T")) + " --root " + Q(w.env.Dir().File("rootlink")) +
                " --existing replace";
       },
       1, [](World& w) { return FillIn(str::GenTargetNotFolder, w.root + "/T"); }},
      {"a trash that cannot take the old scene's sounds",
       [](World& w) {
         // The trash's parent is a file, so no trash folder can be made.
         w.env.Dir().Write("data", "not a folder");
         return "generate " + Q(w.Project("T")) + " --root " + Q(w.root) + " --existing replace";
       },
       1, [](World& w) { return FillIn(str::GenTrashFailed, w.root + "/T"); }},
      {"a FIFO as the picture",
       [](World& w) {
         const std::string project = w.Project("T");
         fs::remove(w.picture);
         mkfifo(w.picture.c_str(), 0600);
         return "generate " + Q(project) + " --root " + Q(w.root) + " --existing replace";
       },
       1, [](World&) { return std::string(str::ReadBadElementFile); }},
      {"a sound that cannot be copied while replacing (as on a full disk)",
       [](World& w) {
         std::string text = ProjectText("T", "A", w.picture);
         const std::string sound = w.env.Dir().File("media/s.wav");
         mkfifo(sound.c_str(), 0600);
         text.replace(text.find("<Background/>"), 13, "<Background Sound=\"" + sound + "\"/>");
         text.replace(text.find("</ElementsLibrary>"), 0, "<Element1 FileName=\"" + sound + "\"/>\r\n");
         return "generate " + Q(w.env.Dir().Write("p.psn", text)) + " --root " + Q(w.root) +
                " --existing replace";
       },
       1, [](World&) { return FillIn(str::GenCopyFailed, "s"); }},
      {"a new name that is not UTF-8",
       [](World& w) {
         return "generate " + Q(w.Project("T")) + " --root " + Q(w.root) + " --existing rename=\xff\xfe";
       },
       1, [](World&) { return std::string(str::NameCheckNotText); }},
      {"a new name with a line break",
       [](World& w) {
         return "generate " + Q(w.Project("T")) + " --root " + Q(w.root) + " --existing 'rename=a\nb'";
       },
       1, [](World&) { return std::string(str::NameCheckNotText); }},
  };
  return cases;
}

TEST(HostileGenerate, NothingOutsideTheScenesOwnFolderIsTouched) {
  for (const HostileCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    World w;
    const std::string args = c.setUp(w);
    const auto rootBefore = Tree(w.root);
    const auto victimBefore = Tree(w.victim);
    const auto tmpBefore = Tree(w.env.Dir().File("tmp"));
    auto r =
        test::RunCommand("cd " + Q(w.root + "/T") + " 2>/dev/null || cd " + Q(w.root) + "; " + Cli(args));
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.says(w)), std::string::npos) << r.output;
    // Refused before anything was made or deleted, with no half-made scene beside it.
    EXPECT_EQ(Tree(w.root), rootBefore);
    EXPECT_EQ(Tree(w.victim), victimBefore);
    EXPECT_EQ(Tree(w.env.Dir().File("tmp")), tmpBefore);
  }
}

TEST(HostileGenerate, PackBuildsInAPrivateFolderWhateverIsPlanted) {
  for (const char* planted : {"link", "file", "folder"}) {
    SCOPED_TRACE(planted);
    World w;
    const std::string shared = w.env.Dir().File("tmp/PelioScenePack");
    if (std::string(planted) == "link") fs::create_directory_symlink(w.victim, shared);
    if (std::string(planted) == "file") w.env.Dir().Write("tmp/PelioScenePack", "someone's");
    if (std::string(planted) == "folder") w.env.Dir().Write("tmp/PelioScenePack/T/VBScript.pvs", "theirs");
    const auto victimBefore = Tree(w.victim);
    const std::string cab = w.env.Dir().File("T.cab");
    auto r = test::RunCommand(Cli("pack " + Q(w.Project("T")) + " " + Q(cab)));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Tree(w.victim), victimBefore);
    // The package holds our scene and nothing planted.
    const std::string listing = test::RunCommand("cabextract -q -l " + Q(cab)).output;
    EXPECT_NE(listing.find("VBScript.pvs"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("keep.txt"), std::string::npos) << listing;
    const std::string x = w.env.Dir().File("x");
    ASSERT_EQ(test::RunCommand("cabextract -q -d " + Q(x) + " " + Q(cab)).status, 0);
    EXPECT_NE(test::ReadFileBytes(x + "/VBScript.pvs"), "theirs");
    // Only what was planted is left in the temporary directory.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(w.env.Dir().File("tmp"))) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"PelioScenePack"});
  }
}

TEST(HostileGenerate, ReplaceSwapsInACompleteSceneAndTrashesTheOldSounds) {
  World w;
  const auto otherBefore = Tree(w.root + "/Other");
  auto r =
      test::RunCommand(Cli("generate " + Q(w.Project("T")) + " --root " + Q(w.root) + " --existing replace"));
  ASSERT_EQ(r.status, 0) << r.output;
  const auto scene = Tree(w.root + "/T");
  std::vector<std::string> names;
  for (const auto& [name, bytes] : scene) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Config.pvs", "E000002.jpg", "VBScript.pvs"}));
  EXPECT_EQ(Tree(w.root + "/Other"), otherBefore);
  // Only the scenes are left in the root: no work folder beside them.
  std::vector<std::string> top;
  for (const auto& e : fs::directory_iterator(w.root)) top.push_back(e.path().filename());
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{"Other", "T"}));
  // The old sound can be had back from the trash; the old picture is gone for good.
  EXPECT_EQ(test::ReadFileBytes(w.env.TrashFiles() + "/E000002.mp3"), "old sound");
  EXPECT_FALSE(fs::exists(w.env.TrashFiles() + "/E000001.jpg"));
  // A scene folder is as readable as any folder the user makes.
  struct stat st {};
  ASSERT_EQ(stat((w.root + "/T").c_str(), &st), 0);
  const mode_t mask = umask(022);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0777u & ~static_cast<unsigned>(mask));
}

}  // namespace
}  // namespace pelio
