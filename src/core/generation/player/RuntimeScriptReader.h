#pragma once
// Reads the data that the script generator puts into VBScript.pvs: the array bounds, the
// keyframe data of InitData, the design size set in Scene_OnInit, the action dispatch of
// SetImagePos and the background resize statements of BackgroundOnSize. The fixed
// routines of the template are not read: the player carries their behaviour itself.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/player/ScriptArray.h"
#include "generation/player/ScriptExpression.h"
#include "generation/player/ScriptValue.h"

namespace pelio {

// One statement of an action's branch in SetImagePos.
struct ImageStatement {
  enum class Kind {
    GetImagePos,  // GetImagePos a, i
    SyncVisible,  // If id.Visible <> g_bCurVisible Then id.Visible = g_bCurVisible End If
    SetLeft,      // id.Left = g_nCurLeft
    SetTop,       // id.Top = g_nCurTop
    SetWidth,     // id.Width = GetWidth(a, i)
    SetHeight,    // id.Height = GetHeight(a, i)
  };
  Kind kind = Kind::GetImagePos;
  std::string object;  // image id as written (names are not case-sensitive)
  long long action = 0;
  long long image = 0;
  int line = 0;  // 1-based line in the script
};

// "If g_nCurAction = a Then" (or "ElseIf ...") and the statements up to the next branch.
struct DispatchBranch {
  long long action = 0;
  std::vector<ImageStatement> statements;
};

// "id.left = g_nCurWinWidth * 155 / 310 - 50" and the like.
struct ResizeStatement {
  std::string object;    // image id as written
  std::string property;  // "left", "top", "width" or "height"
  CScriptExpression value;
  int line = 0;
};

struct RuntimeScript {
  std::map<std::string, CScriptArray> arrays;  // by lower-cased name, filled by InitData
  double initWinWidth = 0;                     // the design size of Scene_OnInit
  double initWinHeight = 0;
  std::vector<DispatchBranch> dispatch;
  std::vector<ResizeStatement> background;
};

class CRuntimeScriptReader {
 public:
  // Largest array bound accepted; far beyond what the editor writes (600 time units),
  // small enough that a loop over an array's slots always ends quickly.
  static constexpr long long kMaxBound = 65535;

  // text is the script as UTF-8. On failure error holds the message for the user.
  // name is the file named in messages.
  static std::optional<RuntimeScript> Parse(std::string_view text, std::string_view name, std::string& error);
  // Reads the file (GB18030, as the generator writes it) and parses it.
  static std::optional<RuntimeScript> ReadFile(const std::string& path, std::string& error);
};

}  // namespace pelio
