#pragma once
// Command ids of the editor. They are the numbers the menus, toolbars and enable rules
// share; the bar and dock ids are also the ones stored in the layout sections.
namespace pelio::cmd {

inline constexpr int kNew = 32810;
inline constexpr int kOpen = 32811;
inline constexpr int kImport = 32814;
inline constexpr int kClose = 32806;
inline constexpr int kSave = 32812;
inline constexpr int kSaveAs = 32813;
inline constexpr int kRecentFile = 57616;
inline constexpr int kExit = 57665;
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kAddImage = 32803;
inline constexpr int kAddSound = 32809;
inline constexpr int kAddMedia = 32832;  // operation bar only
inline constexpr int kDelete = 32822;
inline constexpr int kUp = 32793;
inline constexpr int kDown = 32794;
inline constexpr int kFront = 32795;
inline constexpr int kBack = 32796;
inline constexpr int kReloadAll = 32819;
inline constexpr int kImportImages = 32831;  // main toolbar only
inline constexpr int kGenerate = 32797;
inline constexpr int kPack = 32799;
inline constexpr int kCheckScene = 32840;
inline constexpr int kAddAction = 32783;
inline constexpr int kDeleteAction = 32784;
inline constexpr int kPreview = 32823;
inline constexpr int kChatPreview = 32870;
inline constexpr int kToggleToolBar = 59392;
inline constexpr int kToggleOperationBar = 32830;
inline constexpr int kToggleStatusBar = 59393;
inline constexpr int kToggleComponentsBar = 32780;
inline constexpr int kToggleElementsBar = 32775;
inline constexpr int kTogglePropertyBar = 32777;
inline constexpr int kHelpCenter = 32801;
inline constexpr int kFeedback = 32802;
inline constexpr int kAbout = 57664;
inline constexpr int kOptions = 33101;
// Commands of the components tree's context menu only.
inline constexpr int kDeleteImage = 32791;
inline constexpr int kReloadImages = 32816;
inline constexpr int kStartPreview = 32827;
inline constexpr int kStopPreview = 32828;
// Commands of the canvas's and the elements library's context menus.
inline constexpr int kExploreFolder = 32833;
inline constexpr int kFileProperties = 32834;
// The canvas's view commands.
inline constexpr int kZoomIn = 33001;
inline constexpr int kZoomOut = 33002;
inline constexpr int kZoomActual = 33003;
inline constexpr int kShowMotionPath = 33004;
// Commands of the elements library's context menu only (32816 reloads a picture there too).
inline constexpr int kImportElement = 32773;
inline constexpr int kDeleteElement = 32774;
inline constexpr int kAddToAction = 32804;
inline constexpr int kAddToBackground = 32805;
inline constexpr int kAudition = 32785;
inline constexpr int kStopAudition = 32826;
inline constexpr int kReloadSound = 32817;

}  // namespace pelio::cmd

namespace pelio::barid {

inline constexpr int kMainToolBar = 1010;
inline constexpr int kOperationBar = 1009;
inline constexpr int kStatusBar = 59393;
inline constexpr int kComponentsBar = 1000;
inline constexpr int kElementsBar = 1002;
inline constexpr int kPropertyBar = 1004;
// The frame's dock bars, one per side, and the one inside every floating frame.
inline constexpr int kDockTop = 0xE81B;
inline constexpr int kDockLeft = 0xE81C;
inline constexpr int kDockRight = 0xE81D;
inline constexpr int kDockBottom = 0xE81E;
inline constexpr int kDockFloat = 0xE81F;

}  // namespace pelio::barid
