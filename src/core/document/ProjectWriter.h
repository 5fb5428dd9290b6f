#pragma once
// Writes a scene project file: the whole text is built from the model on every save.
// Deleted objects are never written and every number counts live objects only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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
  // The file's bytes: the same text written in one pass, its values in GB18030 as the file
  // keeps them; nothing when the model is closed, a value does not convert or the text
  // would be longer than CXmlDoc takes.
  std::optional<std::string> FileBytes() const;
  // The same bytes handed to put in chunks as they are made, so that a save needs no copy
  // of the whole file; false where FileBytes gives nothing, or when put refused a chunk.
  bool WriteFileBytes(const std::function<bool(std::string_view)>& put) const;

 private:
  // Sink: where the writing goes, a CXmlDoc or a one-pass text (ProjectWriter.cpp).
  // Attributes of an element come before its children.
  template <class Sink>
  bool WriteAll(Sink& out) const;
  template <class Sink>
  static bool WriteSceneInfo(Sink& out, const CSceneInfo& info);
  template <class Sink>
  bool WriteLibrary(Sink& out, const CElementsLibrary& library) const;
  template <class Sink>
  bool WriteElement(Sink& out, const CElement& element) const;
  template <class Sink>
  bool WriteContainer(Sink& out, const CSceneContainer& container) const;
  template <class Sink>
  bool WriteImages(Sink& out, const CSceneContainer& container) const;
  template <class Sink>
  bool WriteBackground(Sink& out, const CBackground& background) const;
  template <class Sink>
  bool WriteActionList(Sink& out, const CActionList& list) const;
  template <class Sink>
  bool WriteAction(Sink& out, const CAction& action) const;
  template <class Sink>
  bool WriteImage(Sink& out, const CSceneImage& image) const;
  template <class Sink>
  static bool WriteKeyFrame(Sink& out, std::uint32_t n, const CKeyFrame& frame);

  // About how long the text is, so that the one-pass buffer is sized once.
  std::size_t EstimatedSize() const;

  // The path text for element's file: the text it was read with while that still leads
  // to it from folder_, else the file name. Worked out once per element: images share them.
  const std::string& FileTextOf(const CElement& element) const;

  const CPelioSceneDoc& doc_;
  std::string folder_;
  mutable std::unordered_map<const CElement*, std::string> fileTexts_;
};

}  // namespace pelio
