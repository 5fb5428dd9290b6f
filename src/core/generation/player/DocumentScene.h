#pragma once
// The open project as the client would run it after Generate, made in memory: the texts
// of Config.pvs and VBScript.pvs are built as Generate builds them and read back as the
// player reads a folder, so unsaved edits show and nothing is written anywhere.
#include <map>
#include <optional>
#include <string>

#include "generation/player/RuntimeConfigReader.h"
#include "generation/player/RuntimeScriptReader.h"

namespace pelio {

class CPelioSceneDoc;

struct DocumentScene {
  RuntimeConfig config;
  RuntimeScript script;
  // SourcePath of Config.pvs -> the library file a generated folder would hold a copy of.
  std::map<std::string, std::string> media;
};

// Nothing, with error set, when the texts cannot be built or read back.
std::optional<DocumentScene> BuildDocumentScene(CPelioSceneDoc& doc, std::string& error);

}  // namespace pelio
