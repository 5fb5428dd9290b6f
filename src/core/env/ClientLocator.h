#pragma once
// Where the Pelio client is installed. Sources, first found wins: the setting
// ClientInstallDir of section Main, the environment variable PELIO_CLIENT_DIR, then the
// client's own registry value "Install" of SOFTWARE\Halcott\Pelio (local machine) — on
// Linux read from the Wine prefix the client runs in. Empty text: not installed.
#include <string>
#include <string_view>

namespace pelio {

class CAppSettings;

// The settings the forms without an argument consult; the application registers its
// settings object once at start-up. Null (the start) skips the setting.
void SetClientLocatorSettings(const CAppSettings* settings);

// The install folder with one trailing separator removed.
std::string GetClientInstallDir(const CAppSettings* settings);
std::string GetClientInstallDir();

// Install folder + "ZIZiduv" + "Scene", joined with the path separator; empty when the
// client is not installed.
std::string GetClientSceneRoot(const CAppSettings* settings);
std::string GetClientSceneRoot();

#ifndef _WIN32
// The client's "Install" value in the Wine prefix's system.reg, mapped into the prefix's
// drives ("C:\Apps\Client\" -> prefix/dosdevices/c:/Apps/Client); empty when missing or
// not on a drive.
std::string ReadWineClientInstallDir(const std::string& prefix);
// $WINEPREFIX, or ~/.wine.
std::string GetWinePrefix();
#endif

}  // namespace pelio
