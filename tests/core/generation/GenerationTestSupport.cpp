/*
 * Builds keyframes and small media files for the generation tests, points the environment at
 * temporary folders and checks generated files. A test first creates the environment, then sets
 * keyframes and refreshes the image so that it shows them. The GUID is handled by two functions
 * sharing one search: one masks it for comparison, the other checks its form.
 */
#include "core/generation/GenerationTestSupport.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "model/SceneContainer.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace pelio::test {

CKeyFrame* Key(CSceneImage* image, int t) {
  if (CKeyFrame* k = image->FindKeyFrame(t)) return k;
  return image->AddKeyFrame(t);
}

void Place(CKeyFrame* key, int left, int top, bool visible, bool animate, int hori, int vert) {
  key->SetLeft(left);
  key->SetTop(top);
  key->SetVisible(visible);
  key->SetAnimate(animate);
  key->SetHoriStretch(hori);
  key->SetVertStretch(vert);
}

void Refresh(CSceneImage* image) {
  image->RefreshState(image->GetContainer()->GetShownTime());
}

std::string WriteMedia(const TempDir& dir, const std::string& name) {
  return dir.Write(name, "media file " + name);
}

namespace {
// Where the GUID attribute's value starts and how long it is; npos when missing.
std::pair<size_t, size_t> GuidValue(const std::string& config) {
  // Only the first match counts. An empty value gives length 0, which differs from a missing one.
  const std::string key = "GUID=\"";
  size_t start = config.find(key);
  if (start == std::string::npos) return {std::string::npos, 0};
  start += key.size();
  size_t end = config.find('"', start);
  if (end == std::string::npos) return {std::string::npos, 0};
  return {start, end - start};
}
}  // namespace

std::string MaskGuid(std::string config) {
  auto [start, length] = GuidValue(config);
  if (start != std::string::npos) config.replace(start, length, std::string(32, 'X'));
  return config;
}

bool HasGoodGuid(const std::string& config) {
  auto [start, length] = GuidValue(config);
  // The length is checked first, so the loop stays inside the quotes.
  if (start == std::string::npos || length != 32) return false;
  for (size_t i = start; i < start + length; ++i)
    if (!std::isdigit(static_cast<unsigned char>(config[i])) && (config[i] < 'A' || config[i] > 'F'))
      return false;
  return true;
}

bool XmllintAccepts(const std::string& path) {
  return RunCommand("xmllint --noout '" + path + "'").status == 0;
}

// dir_ is declared before the variables' members and so is constructed first; their paths depend
// on it. Only tmp is created here, so the other paths start out missing.
CGenerationEnv::CGenerationEnv(const std::string& clientDir)
    : settings_("PELIO_SETTINGS", dir_.File("PelioScene.ini")),
      client_("PELIO_CLIENT_DIR", clientDir.empty() ? std::nullopt : std::optional<std::string>(clientDir)),
      wine_("WINEPREFIX", dir_.File("wine")),
      data_("XDG_DATA_HOME", dir_.File("data")),
      tmp_("TMPDIR", dir_.File("tmp")) {
  std::filesystem::create_directories(dir_.File("tmp"));
}

std::string CGenerationEnv::TrashFiles() const {
  return dir_.File("data/Trash/files");
}

}  // namespace pelio::test
