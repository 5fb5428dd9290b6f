/*
 * Drives a document through its own setters with choices drawn from one seeded generator. Build
 * fills the document while its loading flag is set; Edit then makes one change per call, running
 * the chosen lambda through Do, which hands back a label. Targets are looked up afresh in the
 * document each time, so what an edit does depends on the edits before it. Repeating a run
 * therefore takes the same seed, the same starting document and the same order of calls. Lookups
 * return null when there is nothing to choose, and such an edit is skipped or passes the null on.
 */
#pragma once
// Random scenes and random edits from a seed, for tests that compare whole models: the
// history test applies thousands of edits and undoes them, the project file tests write
// and read back what the generator built. Header-only so that any test suite can use it.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "document/PelioSceneDoc.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "model/SoundElement.h"
#include "model/UndoGroup.h"
#include "support/SceneBuilder.h"

namespace pelio::test {

class RandomScene {
 public:
  // A seed repeats its run within one build only: the standard leaves the distribution's algorithm
  // to the library, and the order in which two Int arguments of one call are drawn to the
  // compiler.
  explicit RandomScene(uint32_t seed) : rng_(seed) {}

  // Both ends are included and lo must not exceed hi, so callers that draw an index check for an
  // empty list first.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // Int(0, 99) has 100 equally likely values: Chance(30) holds for 0 to 29, Chance(0) never and
  // Chance(100) always.
  bool Chance(int percent) { return Int(0, 99) < percent; }
  template <typename T>
  T Pick(const std::vector<T>& items) {
    // items must not be empty, since size 0 would ask Int for 0 to -1. The result is a copy, so a
    // temporary list may be passed.
    return items[static_cast<size_t>(Int(0, static_cast<int>(items.size()) - 1))];
  }

  // Fills an open document the way a project reader would: no history, no hints.
  void Build(CPelioSceneDoc& doc) {
    // The flag spans the whole build, keyframes included; a step moved outside the pair of
    // SetLoading calls would run as an ordinary edit.
    doc.SetLoading(true);
    // Elements come first because the sounds and images below are picked from the library. Each
    // loop draws its count once, in the initialiser: a draw of 3 makes three pictures.
    for (int i = Int(2, 5); i > 0; --i) NewPicture(doc);
    for (int i = Int(1, 3); i > 0; --i) NewSound(doc);
    doc.GetSceneInfo()->SetName(Text());
    doc.GetSceneInfo()->SetAuthor(Text());
    CBackground* bg = doc.GetBackground();
    bg->SetBKColor(Colour());
    bg->SetMsgColor(Colour());
    if (Chance(50)) bg->SetSound(Sound(doc));
    for (int i = Int(0, 3); i > 0; --i) NewImage(doc, bg);
    for (int a = Int(1, 4); a > 0; --a) {
      CAction* action = doc.GetActionList()->AddAction();
      action->SetLoopAnimation(Chance(50));
      action->SetAnimationInterval(Int(10, 300));
      if (Chance(40)) action->SetSound(Sound(doc));
      for (int i = Int(0, 4); i > 0; --i) NewImage(doc, action);
    }
    doc.SetLoading(false);
  }

  // One random edit of any kind the editor offers, described for failure messages. Some
  // are not undoable (selection, current time, preview, view origin).
  std::string Edit(CPelioSceneDoc& doc) {
    CActionList& actions = *doc.GetActionList();
    CBackground* bg = doc.GetBackground();
    // Cases 0 to 30 and the default, which stands for 31, are equally likely. A new case needs a
    // higher upper bound to be reached, and that changes what every existing seed produces.
    switch (Int(0, 31)) {
      case 0:
        return Do("scene name", [&] { doc.GetSceneInfo()->SetName(Text()); });
      case 1:
        return Do("scene author/mail/homepage", [&] {
          CSceneInfo* info = doc.GetSceneInfo();
          int which = Int(0, 2);
          (which == 0   ? info->SetAuthor(Text())
           : which == 1 ? info->SetMail(Text())
                        : info->SetHomepage(Text()));
        });
      case 2:
        return Do("background colour", [&] {
          // Drawn before the setter is chosen, so the default branch uses up a colour it does not
          // need.
          uint32_t c = Colour();
          switch (Int(0, 6)) {
            case 0:
              bg->SetBKColor(c);
              break;
            case 1:
              bg->SetFriendColor(c);
              break;
            case 2:
              bg->SetSelfColor(c);
              break;
            case 3:
              bg->SetMsgColor(c);
              break;
            case 4:
              bg->SetSysLinkColor(c);
              break;
            case 5:
              bg->SetSysMsgColor(c);
              break;
            default:
              bg->SetPreviewColor(Chance(50));
              break;
          }
        });
      case 3:
        return Do("background min size", [&] { bg->SetMinSize(Int(250, 420), Int(200, 320)); });
      case 4:
        return Do("container sound", [&] {
          CSceneContainer* c = Container(doc);
          // Half the calls set the loop flag. The rest pass null 30 times in 100, so about 15% of
          // all calls pass null on purpose, and more do when the library has no live sound.
          if (Chance(50))
            c->SetLoopSound(Chance(50));
          else
            c->SetSound(Chance(30) ? nullptr : Sound(doc));
        });
      case 5:
        return Do("action setter", [&] {
          CAction* a = Action(doc);
          if (!a) return;
          switch (Int(0, 4)) {
            case 0:
              a->SetName(Text());
              break;
            case 1:
              a->SetLoopAnimation(Chance(50));
              break;
            case 2:
              a->SetUseBKSound(Chance(50));
              break;
            case 3:
              a->SetAnimationInterval(Int(5, 300));
              break;
            default:
              a->SetSound(Chance(30) ? nullptr : Sound(doc));
              break;
          }
        });
      case 6:
        return Do("add action", [&] { actions.AddAction(); });
      case 7:
        // Action gives null once no live action is left, so DeleteAction is also called with null.
        return Do("delete action", [&] { actions.DeleteAction(Action(doc)); });
      case 8:
        return Do("add image", [&] {
          // Lives to the end of the lambda, so the group covers both the add and the fit.
          CUndoGroup group(&doc);
          CSceneImage* image = Container(doc)->AddImage(Picture(doc));
          if (image && Chance(70)) doc.FitToDesignArea(image);
        });
      case 9:
        return Do("remove image", [&] {
          if (CSceneImage* i = Image(doc)) i->GetContainer()->RemoveImage(i);
        });
      case 10:
        return Do("delete selected images", [&] { Container(doc)->DeleteSelectedImages(); });
      case 11:
        return Do("add or remove keyframe", [&] {
          CSceneImage* i = Image(doc);
          if (!i) return;
          // The narrow range of 0 to 40 makes repeated hits likely, so adds meet existing
          // keyframes and removals find some. One time in ten the range widens to -2 to 601 to try
          // the edges.
          int t = Chance(10) ? Int(-2, 601) : Int(0, 40);
          if (Chance(60))
            i->AddKeyFrame(t);
          else
            i->RemoveKeyFrame(t);
        });
      case 12:
        return Do("tween", [&] {
          CSceneImage* i = Image(doc);
          if (!i) return;
          int t = Int(0, 40);
          if (Chance(60))
            i->CreateTween(t);
          else
            i->DeleteTween(t);
        });
      case 13:
        return Do("set rect", [&] {
          CSceneImage* i = Image(doc);
          if (!i) return;
          // MoveTo changes only the position, while SetRect also draws a size from -2 up, so zero
          // and negative sizes are tried as well.
          Rect r = i->GetViewRect();
          if (Chance(50))
            i->MoveTo(r.left + Int(-30, 30), r.top + Int(-30, 30));
          else
            i->SetRect(r.left + Int(-20, 20), r.top + Int(-20, 20), Int(-2, 300), Int(-2, 300));
        });
      case 14:
        return Do("visibility or anchor", [&] {
          CSceneImage* i = Image(doc);
          if (!i) return;
          int which = Int(0, 2);
          if (which == 0)
            i->SetVisible(Chance(50));
          else if (which == 1)
            i->SetHoriAnchor(Int(0, 2));
          else
            i->SetVertAnchor(Int(0, 2));
        });
      case 15:
        return Do("stretch or align", [&] {
          CSceneImage* i = Image(doc);
          if (!i) return;
          int which = Int(0, 2);
          if (which == 0)
            i->SetHoriStretch(Chance(50));
          else if (which == 1)
            i->SetVertStretch(Chance(50));
          else
            i->SetAlign(Int(0, 1));
        });
      case 16:
        return Do("reorder", [&] {
          // Unlike the other image edits this one may get a deleted image, so reordering is tried
          // on those too.
          CSceneImage* i = AnyImage(doc);
          if (!i) return;
          CSceneContainer* c = i->GetContainer();
          switch (Int(0, 3)) {
            case 0:
              c->BringToFront(i);
              break;
            case 1:
              c->MoveForward(i);
              break;
            case 2:
              c->MoveBackward(i);
              break;
            default:
              c->SendToBack(i);
              break;
          }
        });
      case 17:
        return Do("document reorder", [&] {
          switch (Int(0, 3)) {
            case 0:
              doc.BringToFront();
              break;
            case 1:
              doc.MoveForward();
              break;
            case 2:
              doc.MoveBackward();
              break;
            default:
              doc.SendToBack();
              break;
          }
        });
      case 18:
        return Do("design size", [&] { doc.SetDesignSize(Int(250, 450), Int(200, 350)); });
      case 19:
        return Do("select image", [&] {
          if (CSceneImage* i = Image(doc)) i->GetContainer()->SelectImage(i, Chance(40));
        });
      case 20:
        return Do("unselect or clear", [&] {
          CSceneContainer* c = Container(doc);
          // Pick needs a non-empty list, so an empty selection goes to ClearSelection instead.
          if (Chance(50) && !c->GetSelection().empty())
            c->UnselectImage(Pick(c->GetSelection()));
          else
            c->ClearSelection();
        });
      case 21:
        return Do("select object", [&] {
          // Both 2 and 3 lead to an action, so half the draws try one; without a live action
          // nothing is selected.
          int which = Int(0, 3);
          if (which == 0)
            doc.SelectObject(doc.GetSceneInfo());
          else if (which == 1)
            doc.SelectObject(bg);
          else if (CAction* a = Action(doc))
            doc.SelectObject(a);
        });
      case 22:
        return Do("current time", [&] {
          if (CAction* a = Action(doc)) a->SetCurrentTime(Chance(5) ? 600 : Int(0, 45));
        });
      case 23:
        return Do("move or resize selection", [&] {
          // Uses the document's current container rather than a random one.
          CSceneContainer* c = doc.GetCurrentContainer();
          if (Chance(50))
            c->MoveSelection(Int(-10, 10), Int(-10, 10));
          else
            c->ResizeSelected(Int(-5, 5), Int(-5, 5), Int(-5, 5), Int(-5, 5));
        });
      case 24:
        return Do("add element", [&] {
          if (Chance(70))
            NewPicture(doc);
          else
            NewSound(doc);
        });
      case 25:
        return Do("delete current", [&] { doc.DeleteCurrent(); });
      case 27:
        return Do("move or copy keyframe", [&] {
          CSceneImage* i = Image(doc);
          // The index draw below relies on the image having at least one keyframe; a count of 0
          // would make its range 0 to -1.
          if (!i) return;
          // Mostly a live keyframe, sometimes any time; the target anywhere, out of range too.
          int from = Chance(80) ? i->KeyFrameAt(Int(0, i->KeyFrameCount() - 1))->GetTime() : Int(-1, 45);
          // Drawn independently of from, so the two can be equal or the target can already hold a
          // keyframe.
          int to = Chance(10) ? Int(-2, 601) : Int(0, 45);
          if (Chance(30))
            i->CopyKeyFrame(from, to);
          else
            i->MoveKeyFrame(from, to);
        });
      case 26:
        return Do("preview", [&] {
          if (CAction* a = Action(doc)) a->SetPlaying(Chance(30));
        });
      case 28:
        return Do("design size", [&] {
          // Reaches down to 1 x 1, far below the sizes of the other design size case. One time in
          // five the present size is set again, to try an edit that changes nothing.
          if (Chance(80))
            doc.SetDesignSize(Int(1, 600), Int(1, 500));
          else
            doc.SetDesignSize(doc.GetDesignWidth(), doc.GetDesignHeight());
        });
      case 29:
        return Do("resize inside a tween", [&] {
          CAction* a = Action(doc);
          // Only actions are considered, because the current time is set on the action below.
          // ImageCount is tested first, so the index range is valid.
          CSceneImage* i = a && a->ImageCount() ? a->ImageAt(Int(0, a->ImageCount() - 1)) : nullptr;
          if (!i) return;
          CUndoGroup group(&doc);
          // The order matters: the keyframe at 20 must exist before the tween from 0 is made, and
          // the time then lands on 1 to 19, strictly between the two ends.
          if (!i->HasKeyFrameAt(20)) i->AddKeyFrame(20);
          i->CreateTween(0);
          a->SetCurrentTime(Int(1, 19));
          // Read after the time has moved, so the new rectangle starts from the in-between frame.
          // Half the calls keep its corner and change only the size.
          Rect r = i->GetViewRect();
          if (Chance(50))
            i->SetRect(r.left, r.top, Int(1, 300), Int(1, 300));
          else
            i->SetRect(r.left + Int(-9, 9), r.top + Int(-9, 9), Int(1, 300), Int(1, 300));
        });
      case 30:
        return Do("delete then edit", [&] {
          CSceneImage* i = Image(doc);
          if (!i) return;
          // Covers the deletion and all the edits that follow it.
          CUndoGroup group(&doc);
          if (Chance(50)) {
            i->GetContainer()->SelectImage(i, true);
            doc.DeleteCurrent();
          } else {
            i->GetContainer()->RemoveImage(i);
          }
          // The image is used after its removal, which relies on removed objects staying allocated
          // and only being marked deleted. Freeing them on removal would leave i dangling.
          Rect r = i->GetViewRect();
          // The width grows by 4 and the height becomes 7: with left 10 and right 60 the call gets
          // left 13 and width 54.
          i->SetRect(r.left + 3, r.top, r.right - r.left + 4, 7);
          i->SetVisible(!i->GetCurrentState().GetVisible());
          i->SetName(Text());
          // Added before the tween from 0, so that there is a later keyframe for it to run to.
          i->AddKeyFrame(Int(1, 40));
          i->CreateTween(0);
          // The current object can itself be a deleted one; it is then renamed, so that objects
          // other than i are edited after deletion too.
          if (CSceneObject* current = doc.GetCurrentObject(); current && current->IsDeleted())
            current->SetName("edited after deletion");
        });
      default:
        return Do("design origin", [&] { doc.SetDesignOrigin(Int(0, 40), Int(0, 40)); });
    }
  }

 private:
  // Runs f at once, so lambdas may capture locals by reference. The label is returned even when
  // the edit found no target and changed nothing.
  template <typename F>
  std::string Do(const char* what, F f) {
    f();
    return what;
  }

  // The short list makes repeats common, so setters often get the value they already hold. It
  // mixes empty text, one word in three letter cases and non-ASCII text. T is named because a
  // braced list cannot deduce it.
  std::string Text() { return Pick<std::string>({"", "Walk", "walk", "WALK", "动作01", "春节", "x", "a b"}); }
  uint32_t Colour() { return Pick<uint32_t>({0, 0xFFFFFF, 0x0000FF, 0x00FF00, 0x123456}); }

  void NewPicture(CPelioSceneDoc& doc) {
    // The raw count covers pictures and sounds together: two pictures in an empty library are pic0
    // and pic1, and the next sound is snd2. No path is given, so AddPicture makes one up and no
    // file is written.
    int n = doc.GetElementsLibrary()->RawElementCount();
    AddPicture(doc, "pic" + std::to_string(n), Int(1, 700), Int(1, 500));
  }
  void NewSound(CPelioSceneDoc& doc) {
    AddSound(doc, "snd" + std::to_string(doc.GetElementsLibrary()->RawElementCount()));
  }

  CImageElement* Picture(CPelioSceneDoc& doc) {
    // The live pictures are gathered first so that one draw gives each the same chance. IsImage
    // guards the cast. With none found, null is returned and no number is drawn.
    std::vector<CImageElement*> found;
    CElementsLibrary& lib = *doc.GetElementsLibrary();
    for (int i = 0; i < lib.ElementCount(); ++i)
      if (lib.ElementAt(i)->IsImage()) found.push_back(static_cast<CImageElement*>(lib.ElementAt(i)));
    return found.empty() ? nullptr : Pick(found);
  }
  CSoundElement* Sound(CPelioSceneDoc& doc) {
    std::vector<CSoundElement*> found;
    CElementsLibrary& lib = *doc.GetElementsLibrary();
    for (int i = 0; i < lib.ElementCount(); ++i)
      if (lib.ElementAt(i)->IsSound()) found.push_back(static_cast<CSoundElement*>(lib.ElementAt(i)));
    return found.empty() ? nullptr : Pick(found);
  }
  CAction* Action(CPelioSceneDoc& doc) {
    CActionList& list = *doc.GetActionList();
    if (list.ActionCount() == 0) return nullptr;
    return list.ActionAt(Int(0, list.ActionCount() - 1));
  }
  // The background or a live action.
  CSceneContainer* Container(CPelioSceneDoc& doc) {
    // An action is tried 70 times in 100; when there is none, the background takes its place.
    CAction* a = Chance(70) ? Action(doc) : nullptr;
    return a ? static_cast<CSceneContainer*>(a) : doc.GetBackground();
  }
  // A live image of a live container.
  CSceneImage* Image(CPelioSceneDoc& doc) {
    CSceneContainer* c = Container(doc);
    // No other container is tried when this one is empty, so the calling edit may do nothing.
    if (c->ImageCount() == 0) return nullptr;
    return c->ImageAt(Int(0, c->ImageCount() - 1));
  }
  // Any image of a live container, deleted ones included.
  CSceneImage* AnyImage(CPelioSceneDoc& doc) {
    CSceneContainer* c = Container(doc);
    if (c->RawImageCount() == 0) return nullptr;
    return c->RawImageAt(Int(0, c->RawImageCount() - 1));
  }
  void NewImage(CPelioSceneDoc& doc, CSceneContainer* c) {
    CImageElement* pic = Picture(doc);
    if (!pic) return;
    CSceneImage* image = c->AddImage(pic);
    doc.FitToDesignArea(image);
    // Up to three keyframes at times 1 to 60, which leaves time 0 alone. A null from AddKeyFrame
    // skips that round, so fewer may result.
    for (int k = Int(0, 3); k > 0; --k) {
      if (CKeyFrame* f = image->AddKeyFrame(Int(1, 60))) {
        f->SetLeft(Int(-50, 300));
        f->SetTop(Int(-50, 200));
        f->SetVisible(Chance(80));
        f->SetAnimate(Chance(40));
        f->SetHoriStretch(Int(0, 2));
        f->SetVertStretch(Int(0, 2));
      }
    }
    image->SetHoriStretch(Chance(20));
    image->SetAlign(Int(0, 1));
    // Last, so that the image's current state is worked out from the finished keyframes.
    image->EvaluateAt(0);
  }

  // The single source of chance: a draw added or removed anywhere shifts all later choices of a
  // seed.
  std::mt19937 rng_;
};

}  // namespace pelio::test
