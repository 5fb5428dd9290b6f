#pragma once
// The scene's name and its author's details.
#include <string>

#include "model/SceneObject.h"

namespace pelio {

class CXmlDoc;

class CSceneInfo : public CSceneObject {
 public:
  explicit CSceneInfo(CPelioSceneDoc* document);

  void Reset() override;
  void CopyFrom(const CSceneInfo& other);
  void SwapWith(CSceneInfo& snapshot);

  const std::string& GetAuthor() const { return author_; }
  const std::string& GetMail() const { return mail_; }
  const std::string& GetHomepage() const { return homepage_; }
  // A change of letter case only is ignored.
  void SetAuthor(const std::string& text);
  void SetMail(const std::string& text);
  void SetHomepage(const std::string& text);

  // The attributes of the project file's Scene element.
  bool WriteXml(CXmlDoc& xml) const;
  bool ReadXml(CXmlDoc& xml);

 private:
  void SetText(std::string& field, const std::string& text);

  std::string author_;
  std::string mail_;
  std::string homepage_;
};

}  // namespace pelio
