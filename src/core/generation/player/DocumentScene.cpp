/*
 * Builds the config and script texts of the open document, decodes them from GB18030 to UTF-8 and
 * hands them to the runtime readers. The first stage that fails ends the build with nothing. A
 * build failure sets a general message here, while a parse failure keeps the one its reader wrote.
 */
#include "generation/player/DocumentScene.h"

#include "document/PelioSceneDoc.h"
#include "env/TextEncoding.h"
#include "generation/ClientContact.h"
#include "generation/ConfigWriter.h"
#include "generation/ScriptWriter.h"
#include "model/Element.h"
#include "model/ElementsLibrary.h"
#include "res/Strings.h"

namespace pelio {

namespace {

std::optional<std::string> Decoded(const std::optional<std::string>& bytes) {
  if (!bytes) return std::nullopt;
  return Gb18030ToUtf8(*bytes);
}

}  // namespace

std::optional<DocumentScene> BuildDocumentScene(CPelioSceneDoc& doc, std::string& error) {
  error.clear();
  const std::string configName(client::kConfigFileName);
  const std::string scriptName(client::kScriptFileName);
  // Runtime ids are not renumbered here: ids given out once stay unique in the library,
  // and renumbering would change the project behind the user's back.
  auto configText = Decoded(BuildConfigText(doc));
  if (!configText) {
    error = std::string(str::RenderSceneNotBuilt);
    return std::nullopt;
  }
  auto scriptText = Decoded(BuildScriptText(doc));
  if (!scriptText) {
    error = std::string(str::RenderSceneNotBuilt);
    return std::nullopt;
  }
  auto config = CRuntimeConfigReader::Parse(std::move(*configText), configName, error);
  if (!config) return std::nullopt;
  auto script = CRuntimeScriptReader::Parse(*scriptText, scriptName, error);
  if (!script) return std::nullopt;
  DocumentScene scene{std::move(*config), std::move(*script), {}};
  if (const CElementsLibrary* library = doc.GetElementsLibrary()) {
    for (int i = 0; i < library->RawElementCount(); ++i) {
      CElement* e = library->RawElementAt(i);
      // The raw list still holds deleted elements, so they are filtered out here. If two images
      // share a runtime file name, the later one takes the entry. Without a library the map stays
      // empty.
      if (!e->IsDeleted() && e->IsImage()) scene.media[e->GetRuntimeFileName()] = e->GetFileName();
    }
  }
  return scene;
}

}  // namespace pelio
