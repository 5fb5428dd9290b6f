/*
 * Writes the document as text by walking the model once in a fixed order: document, scene
 * information, library, background, then the actions, each container followed by its images and
 * their keyframes. The text gathers in one stream that the member functions append to, so the
 * order of their calls is the order of the dump. References between objects are written as
 * positions instead of addresses, which makes dumps of two separate documents comparable. The
 * options decide which objects and fields appear, and the numbering in lists and in references
 * must follow the same option.
 */
#include "document/ModelDump.h"

#include <sstream>

#include "document/PelioSceneDoc.h"
#include "model/ActionList.h"
#include "model/Background.h"
#include "model/ElementsLibrary.h"
#include "model/ImageElement.h"
#include "model/SceneImage.h"
#include "model/SceneInfo.h"
#include "model/SoundElement.h"

namespace pelio {

namespace {

// Quoted, with the quote and the backslash escaped, so that any name dumps on one line.
std::string Q(const std::string& text) {
  // The name a"b is written as "a\"b". Since a backslash is doubled, a name holding a backslash
  // and the letter n stays distinct from one holding a line break.
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// Holds the document and the options by reference, so it must not outlive the call that made it;
// DumpModel builds, runs and drops it in one expression, while a default options argument still
// exists.
class Dumper {
 public:
  Dumper(const CPelioSceneDoc& doc, const DumpOptions& options) : doc_(doc), options_(options) {}

  std::string Run() {
    out_ << "document open=" << doc_.IsOpen() << " design=" << doc_.GetDesignWidth() << "x"
         << doc_.GetDesignHeight() << "\n";
    if (options_.transient) {
      Point o = doc_.GetDesignOrigin();
      out_ << "transient origin=" << o.x << "," << o.y << " runtimeCounter=" << doc_.GetRuntimeIdCounter()
           << " zCounter=" << doc_.GetZIndexCounter() << " current=" << Ref(doc_.GetCurrentObject()) << "\n";
    }
    // A closed document has no model objects, so the dump ends before the pointers below are
    // followed.
    if (!doc_.IsOpen()) return out_.str();
    Info(*doc_.GetSceneInfo());
    Library(*doc_.GetElementsLibrary());
    Background(*doc_.GetBackground());
    const CActionList& actions = *doc_.GetActionList();
    // i is the raw position and n counts the objects written. If action 0 is deleted and action 1
    // is live, the live one is action#1 with deleted objects shown and action#0 without them.
    // Library and Images number their entries the same way.
    for (int i = 0, n = 0; i < actions.RawActionCount(); ++i) {
      const CAction& a = *actions.RawActionAt(i);
      if (Skip(a)) continue;
      Action(options_.deleted ? i : n++, a);
    }
    return out_.str();
  }

 private:
  bool Skip(const CSceneObject& object) const { return !options_.deleted && object.IsDeleted(); }

  std::string ElementRef(const CElement* e) const {
    if (!e) return "none";
    const CElementsLibrary& library = *doc_.GetElementsLibrary();
    // Uses the raw index exactly when Library prints raw positions, so that a reference matches
    // the number on the element's own line.
    return "element#" + std::to_string(options_.deleted ? library.RawIndexOf(e) : library.IndexOfElement(e));
  }

  // Names an object by its place in the model.
  std::string Ref(const CSceneObject* object) const {
    if (!object) return "none";
    switch (object->GetType()) {
      case ObjectType::SceneInfo:
        return "sceneinfo";
      case ObjectType::Background:
        return "background";
      case ObjectType::Action:
        return "action#" + std::to_string(ActionIndex(static_cast<const CAction*>(object)));
      case ObjectType::SceneImage: {
        auto* image = static_cast<const CSceneImage*>(object);
        // Relies on the image having a container, which is needed both for the prefix and for the
        // index. The second image of the third action becomes action#2/image#1.
        const CSceneContainer* c = image->GetContainer();
        return Ref(c) + "/image#" +
               std::to_string(options_.deleted ? c->RawIndexOf(image) : c->IndexOfImage(image));
      }
      case ObjectType::ImageElement:
      case ObjectType::SoundElement:
        return ElementRef(static_cast<const CElement*>(object));
      default:
        return "object";
    }
  }

  int ActionIndex(const CAction* action) const {
    const CActionList& actions = *doc_.GetActionList();
    if (!options_.deleted) return actions.IndexOfAction(action);
    // Searches the raw list, since IndexOfAction serves the numbering without deleted actions.
    for (int i = 0; i < actions.RawActionCount(); ++i)
      if (actions.RawActionAt(i) == action) return i;
    // An action that is not in the list shows as action#-1 instead of stopping the dump.
    return -1;
  }

  void Info(const CSceneInfo& info) {
    out_ << "sceneinfo name=" << Q(info.GetName()) << " author=" << Q(info.GetAuthor())
         << " mail=" << Q(info.GetMail()) << " homepage=" << Q(info.GetHomepage())
         << " deleted=" << info.IsDeleted() << "\n";
  }

  void Library(const CElementsLibrary& library) {
    out_ << "library count=" << (options_.deleted ? library.RawElementCount() : library.ElementCount());
    if (options_.transient)
      out_ << " selected=" << ElementRef(library.GetSelected())
           << " playing=" << ElementRef(library.GetPlayingElement());
    out_ << "\n";
    for (int i = 0, n = 0; i < library.RawElementCount(); ++i) {
      const CElement* e = library.RawElementAt(i);
      if (Skip(*e)) continue;
      out_ << " element#" << (options_.deleted ? i : n++) << " type=" << e->GetTypeCode()
           << " name=" << Q(e->GetName()) << " file=" << Q(e->GetFileName()) << " deleted=" << e->IsDeleted();
      // PeekRuntimeId is used here, whereas images are asked through GetRuntimeId; a dump must
      // leave the model as it found it, or comparing two dumps would mean little.
      if (options_.elementRuntimeIds) out_ << " rid=" << Q(e->PeekRuntimeId());
      if (e->IsImage()) {
        auto* image = static_cast<const CImageElement*>(e);
        out_ << " size=" << image->GetWidth() << "x" << image->GetHeight();
      }
      out_ << "\n";
    }
  }

  // Writes the fields that background and actions share, in the middle of a line: the caller has
  // written the label before it and must end the line after it.
  void Container(const CSceneContainer& c) {
    out_ << " name=" << Q(c.GetName()) << " deleted=" << c.IsDeleted()
         << " sound=" << ElementRef(c.GetSound()) << " loopSound=" << c.GetLoopSound();
  }

  void Selection(const CSceneContainer& c) {
    if (!options_.transient) return;
    out_ << "  selection primary=" << Ref(c.GetPrimary()) << " list=";
    // Images are listed in selection order, so two selections of the same images in a different
    // order give different dumps.
    for (const CSceneImage* image : c.GetSelection()) out_ << Ref(image) << ";";
    out_ << "\n";
  }

  void Background(const CBackground& b) {
    out_ << "background";
    Container(b);
    out_ << " colors=" << b.GetBKColor() << "," << b.GetFriendColor() << "," << b.GetSelfColor() << ","
         << b.GetMsgColor() << "," << b.GetSysLinkColor() << "," << b.GetSysMsgColor()
         << " min=" << b.GetMinWidth() << "x" << b.GetMinHeight() << " previewColor=" << b.GetPreviewColor()
         << "\n";
    Selection(b);
    Images(b);
  }

  void Action(int index, const CAction& a) {
    out_ << "action#" << index;
    Container(a);
    out_ << " loopAnimation=" << a.GetLoopAnimation() << " useBKSound=" << a.GetUseBKSound()
         << " interval=" << a.GetAnimationInterval();
    if (options_.transient) out_ << " time=" << a.CurrentTime() << " playing=" << a.IsPlaying();
    out_ << "\n";
    Selection(a);
    Images(a);
  }

  // Serves both an image's current state and its stored keyframes, told apart by the label. Frames
  // carry no number; their order in the list is what identifies them.
  void Frame(const char* label, const CKeyFrame& k) {
    out_ << "   " << label << " t=" << k.GetTime() << " pos=" << k.GetLeft() << "," << k.GetTop()
         << " animate=" << k.GetAnimate() << " visible=" << k.GetVisible()
         << " anchors=" << k.GetHoriStretch() << "," << k.GetVertStretch() << " name=" << Q(k.GetName())
         << " deleted=" << k.IsDeleted() << "\n";
  }

  void Images(const CSceneContainer& c) {
    for (int i = 0, n = 0; i < c.RawImageCount(); ++i) {
      const CSceneImage& image = *c.RawImageAt(i);
      if (Skip(image)) continue;
      out_ << "  image#" << (options_.deleted ? i : n++) << " name=" << Q(image.GetName())
           << " element=" << ElementRef(image.GetElement()) << " container=" << Ref(image.GetContainer())
           << " size=" << image.GetWidth() << "x" << image.GetHeight() << " align=" << image.GetAlign()
           << " stretch=" << image.IsHoriStretch() << "," << image.IsVertStretch()
           << " deleted=" << image.IsDeleted();
      if (options_.imageRuntimeIds) out_ << " rid=" << Q(image.GetRuntimeId());
      out_ << "\n";
      // The current state follows the displayed time and is not saved, so it appears only with the
      // transient fields.
      if (options_.transient) Frame("state", image.GetCurrentState());
      // Walks the raw list in its stored order, so a changed order among keyframes of the same
      // time shows up as a difference.
      for (int k = 0; k < image.RawKeyFrameCount(); ++k)
        if (!Skip(*image.RawKeyFrameAt(k))) Frame("key", *image.RawKeyFrameAt(k));
    }
  }

  const CPelioSceneDoc& doc_;
  const DumpOptions& options_;
  std::ostringstream out_;
};

}  // namespace

std::string DumpModel(const CPelioSceneDoc& doc, const DumpOptions& options) {
  return Dumper(doc, options).Run();
}

}  // namespace pelio
