// The model driven by a recording host, linked without the document: what each edit asks
// of its host, in order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/Action.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ImageElement.h"
#include "model/SceneHost.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "model/UndoGroup.h"

namespace pelio {
namespace {

// Writes every call as one line; the design area and the scene information are its own.
class RecordingHost : public ISceneHost {
 public:
  // info is the last member, so the log, the sizes and current are already initialised when its
  // constructor receives this host.
  RecordingHost() : info(this) {}

  // The kind is logged as its enum number, so renumbering UndoKind changes the strings the tests
  // expect. The name is read at the moment of the call, which lets a log line show whether the
  // object still had its old name.
  void RecordUndo(UndoKind kind, CSceneObject* object) override {
    log.push_back("record " + std::to_string(static_cast<int>(kind)) + " " + Name(object));
  }
  void BeginUndoGroup() override { log.push_back("begin"); }
  void EndUndoGroup() override { log.push_back("end"); }
  bool IsLoading() const override { return false; }
  void NotifyViews(Hint hint, CSceneObject* object) override {
    log.push_back("notify " + std::to_string(static_cast<int>(hint)) + " " + Name(object));
  }
  // Besides logging, this keeps the object, so a later GetCurrentObject answers with the latest
  // selection.
  void SelectObject(CSceneObject* object) override {
    log.push_back("select " + Name(object));
    current = object;
  }
  CSceneObject* GetCurrentObject() const override { return current; }
  // The first call gives E000001. The zeros are fixed text, so a tenth call would give the longer
  // E0000010. Like the other getters it leaves no line in the log.
  std::string NextRuntimeId() override { return "E00000" + std::to_string(++ids); }
  int GetDesignWidth() const override { return width; }
  int GetDesignHeight() const override { return height; }
  // Neither offset is zero and the two differ, so mixing up design and view coordinates, or x and
  // y, shows in the results.
  Point GetDesignOrigin() const override { return Point{10, 20}; }
  // The new size is stored as well as logged, because later size queries must see the grown area.
  void SetDesignSize(int w, int h) override {
    log.push_back("design " + std::to_string(w) + "x" + std::to_string(h));
    width = w;
    height = h;
  }
  CSceneInfo* GetSceneInfo() const override { return const_cast<CSceneInfo*>(&info); }
  CElementsLibrary* GetElementsLibrary() const override { return nullptr; }
  bool IsElementInUse(const CElement*) const override { return false; }
  void OnSceneRenamed(const std::string& name) override { log.push_back("renamed " + name); }
  IUserPrompt* GetUserPrompt() const override { return nullptr; }

  // A null object reads as "-", while an object without a name gives an empty string and leaves
  // the log line ending in a blank.
  static std::string Name(const CSceneObject* object) { return object ? object->GetName() : "-"; }

  std::vector<std::string> log;
  int width = 100;
  int height = 80;
  int ids = 0;
  CSceneObject* current = nullptr;
  CSceneInfo info;
};

TEST(SceneHostTest, SetterRecordsBeforeTheChangeAndThenNotifies) {
  RecordingHost host;
  CBackground background(&host);
  // AssignName asks nothing of the host, so naming the object leaves the log empty for the setter
  // under test.
  background.AssignName("bg");
  background.SetBKColor(0x123456);
  background.SetBKColor(0x123456);  // no change: nothing asked
  EXPECT_EQ(host.log, (std::vector<std::string>{"record 2 bg", "notify 130 bg"}));
}

TEST(SceneHostTest, MinimumSizeGrowsTheDesignAreaInsideOneGroupBeforeTheHint) {
  RecordingHost host;
  CBackground background(&host);
  background.AssignName("bg");
  background.SetMinSize(120, 60);
  // 120 is wider than the area's 100, so the host is asked for a new size within the group; the
  // request carries 120x60 although 60 is below the present height of 80. The notification follows
  // only after the group has closed.
  EXPECT_EQ(host.log,
            (std::vector<std::string>{"begin", "record 2 bg", "design 120x60", "end", "notify 130 bg"}));
  host.log.clear();
  // The area is 120x60 by now, as the host kept the first request. The group is opened even though
  // there is nothing to grow.
  background.SetMinSize(90, 50);  // fits the area: no growth
  EXPECT_EQ(host.log, (std::vector<std::string>{"begin", "record 2 bg", "end", "notify 130 bg"}));
}

TEST(SceneHostTest, NewImageTakesTheHostsIdentifierAndIsCentredInItsDesignArea) {
  RecordingHost host;
  CBackground background(&host);
  CImageElement picture(&host, nullptr);
  picture.AssignName("pic");
  picture.SetPictureSize(40, 20);
  CSceneImage* image = background.AddImage(&picture);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetRuntimeId(), "E000001");
  // Centring in 100x80 gives left (100 - 40) / 2 = 30 and top (80 - 20) / 2 = 30; adding the
  // picture's 40x20 gives right 70 and bottom 50.
  EXPECT_EQ(image->GetRect(), (Rect{30, 30, 70, 50}));
  // The view rectangle is the same one shifted by the design origin (10, 20).
  EXPECT_EQ(image->GetViewRect(), (Rect{40, 50, 80, 70}));
  EXPECT_EQ(host.log, (std::vector<std::string>{"record 0 pic"}));
}

TEST(SceneHostTest, MovingAnImageAtATimeWithoutKeyframePinsItThereInOneGroup) {
  RecordingHost host;
  CAction action(&host);
  CImageElement picture(&host, nullptr);
  picture.AssignName("pic");
  picture.SetPictureSize(10, 10);
  CSceneImage* image = action.AddImage(&picture);
  action.SetCurrentTime(5);
  // Drops what adding the image logged, so that only the move is compared.
  host.log.clear();
  image->MoveTo(10 + 3, 20 + 4);  // view coordinates: the host puts the area at (10, 20)
  // The second record is for an added object whose name is empty, hence the trailing blank in
  // "record 0 ".
  EXPECT_EQ(host.log,
            (std::vector<std::string>{"begin", "record 2 pic", "record 0 ", "end", "notify 112 pic"}));
  EXPECT_TRUE(image->HasKeyFrameAt(5));
  EXPECT_EQ(image->GetRect().left, 3);
}

TEST(SceneHostTest, RenamingTheSceneTellsTheHost) {
  RecordingHost host;
  host.info.AssignName("old");
  host.info.SetName("new");
  host.info.SetName("NEW");  // letter case only: ignored
  // The record still carries "old" and the notification already "new", which places the change
  // between the two calls.
  EXPECT_EQ(host.log, (std::vector<std::string>{"record 2 old", "renamed new", "notify 142 new"}));
}

TEST(SceneHostTest, DeletingAnActionSelectsTheSceneThenTheNextAction) {
  RecordingHost host;
  host.info.AssignName("scene");
  CActionList list(&host);
  CAction* first = list.AddAction();
  CAction* second = list.AddAction();
  host.log.clear();
  ASSERT_TRUE(list.DeleteAction(first));
  // The scene becomes current before the deletion is recorded, and the following action is
  // selected only after that.
  EXPECT_EQ(host.log, (std::vector<std::string>{"select scene", "record 1 " + first->GetName(),
                                                "select " + second->GetName()}));
  EXPECT_EQ(list.ActionCount(), 1);
}

TEST(SceneHostTest, UndoGroupClosesOnEveryExit) {
  RecordingHost host;
  {
    CUndoGroup group(&host);
    // Ending the group early must leave its destructor nothing to do, or a second "end" would
    // follow. The next block relies on the destructor alone.
    group.End();
  }
  { CUndoGroup group(&host); }
  EXPECT_EQ(host.log, (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

TEST(SceneHostTest, HintTableAnswersPerTypeAndKind) {
  struct Case {
    ObjectType type;
    UndoKind kind;
    std::optional<Hint> hint;
  };
  // An empty optional means that the pair has no hint. A hint need not name the object's own type:
  // deleting a key frame answers ImageChanged.
  const Case cases[] = {
      {ObjectType::SceneInfo, UndoKind::Modified, Hint::SceneInfoChanged},
      {ObjectType::SceneInfo, UndoKind::Added, std::nullopt},
      {ObjectType::Action, UndoKind::Deleted, Hint::ActionDeleted},
      {ObjectType::Background, UndoKind::Added, Hint::BackgroundChanged},
      {ObjectType::SceneImage, UndoKind::Added, Hint::ImageAdded},
      {ObjectType::SceneImage, UndoKind::Reordered, std::nullopt},
      {ObjectType::KeyFrame, UndoKind::Modified, std::nullopt},
      {ObjectType::KeyFrame, UndoKind::Deleted, Hint::ImageChanged},
      {ObjectType::SoundElement, UndoKind::Added, Hint::ElementAdded},
      {ObjectType::None, UndoKind::Modified, std::nullopt},
  };
  // The type is printed as a number on failure, but not the kind, so rows of one type share the
  // same message.
  for (const Case& c : cases) EXPECT_EQ(HintFor(c.type, c.kind), c.hint) << static_cast<int>(c.type);
  EXPECT_EQ(SelectedHintFor(ObjectType::Background), Hint::BackgroundSelected);
  EXPECT_EQ(SelectedHintFor(ObjectType::KeyFrame), std::nullopt);
}

}  // namespace
}  // namespace pelio
