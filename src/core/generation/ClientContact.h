#pragma once
// Everything the editor and the Pelio client agree on, in one place: where the client
// keeps its install folder and its scenes, what a scene folder holds, the objects and
// entry points its script host offers, and the tokens its package installer expands.
// The editor never talks to a running client; it only writes files the client reads.
#include <string_view>

namespace pelio::client {

// Install location: a value under the local-machine registry key.
inline constexpr std::string_view kRegistryKey = "SOFTWARE\\Halcott\\Pelio";
inline constexpr std::string_view kRegistryValue = "Install";

// Scene directory below the install folder, one component at a time (joined with the
// platform's separator), and as the installer description spells it.
inline constexpr std::string_view kSceneFolderParent = "ZIZiduv";
inline constexpr std::string_view kSceneFolderName = "Scene";
inline constexpr std::string_view kSceneSubFolder = "ZIZiduv\\Scene";

// Files of a scene folder. Media copies are named by runtime id plus extension.
inline constexpr std::string_view kConfigFileName = "Config.pvs";
inline constexpr std::string_view kScriptFileName = "VBScript.pvs";
inline constexpr std::string_view kSetupFileName = "Setup.ini";
// What the files declare as their code page (we write GB18030, which GBK readers take).
inline constexpr std::string_view kDeclaredEncoding = "gb2312";

// Script host: the objects the script calls and the entry points the client calls.
inline constexpr std::string_view kSceneObject = "Scene";
inline constexpr std::string_view kSceneLockPaint = "LockPaint";
inline constexpr std::string_view kSceneUnLockPaint = "UnLockPaint";
inline constexpr std::string_view kTimerObject = "Timer";
inline constexpr std::string_view kTimerSet = "SetTimerEx";
inline constexpr std::string_view kTimerKill = "KillTimerEx";
inline constexpr std::string_view kEntryInit = "Scene_OnInit";
inline constexpr std::string_view kEntrySize = "Scene_OnSize";
inline constexpr std::string_view kEntryChangeAction = "Scene_OnChangeAction";
inline constexpr std::string_view kEntryTimer = "Timer_OnTimer";
// The action index the script takes for "no action".
inline constexpr int kNoAction = -1;

// Package installer: the tokens Setup.ini leaves for it to expand, and the placeholder
// our installer template carries for the scene name.
inline constexpr std::string_view kTokenClientFolder = "$PELIOFOLDER";
inline constexpr std::string_view kTokenPackageFolder = "$EXEDIR";
inline constexpr std::string_view kTokenInstallFolder = "$INSTDIR";
inline constexpr std::string_view kSetupSceneNamePlaceholder = "%SceneName%";
inline constexpr std::string_view kPackageExtension = "cip";

}  // namespace pelio::client
