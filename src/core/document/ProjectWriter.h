#pragma once
// Writes a scene project file: the whole text is built from the model on every save.
// Deleted objects are never written and every number counts live objects only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/ModelFwd.h"

namespace pelio {

class CPelioSceneDoc;
class CXmlDoc;

class CProjectWriter {
 public:
  // folder: where the file goes, which decides how media paths are written.
  CProjectWriter(const CPelioSceneDoc& doc, std::string folder) : doc_(doc), folder_(std::move(folder)) {}

  // The whole project text into xml; false when the model is closed or xml refused a part.
  bool Write(CXmlDoc& xml) const;
  // The same text, written in one pass; nothing when the model is closed or the text
  // would be longer than CXmlDoc takes.
  std::optional<std::string> Text() const;

  // Where the writing goes: a CXmlDoc or a one-pass text. Attributes of an element come
  // before its children.
  class ISink {
   public:
    virtual ~ISink() = default;
    virtual bool Open(std::string_view name) = 0;
    virtual bool Attribute(std::string_view name, std::string_view value) = 0;
    virtual bool AttributeInt(std::string_view name, std::int32_t value) = 0;
    virtual bool AttributeUnsigned(std::string_view name, std::uint32_t value) = 0;
    virtual bool AttributeBool(std::string_view name, bool value) = 0;
    virtual bool Close() = 0;
  };

 private:
  bool WriteAll(ISink& out) const;
  static bool WriteSceneInfo(ISink& out, const CSceneInfo& info);
  bool WriteLibrary(ISink& out, const CElementsLibrary& library) const;
  bool WriteElement(ISink& out, const CElement& element) const;
  bool WriteContainer(ISink& out, const CSceneContainer& container) const;
  bool WriteImages(ISink& out, const CSceneContainer& container) const;
  bool WriteBackground(ISink& out, const CBackground& background) const;
  bool WriteActionList(ISink& out, const CActionList& list) const;
  bool WriteAction(ISink& out, const CAction& action) const;
  bool WriteImage(ISink& out, const CSceneImage& image) const;
  static bool WriteKeyFrame(ISink& out, const CKeyFrame& frame);

  // The path text for element's file: the text it was read with while that still leads
  // to it from folder_, else the file name.
  std::string FileTextOf(const CElement& element) const;

  const CPelioSceneDoc& doc_;
  std::string folder_;
};

}  // namespace pelio
