/*
 * Turns the picture files that runtime images name into QImages with their frame delays, and keeps
 * them by source name. LoadAll has to run first, as Find and HasAnimation look only at what it
 * stored. A picture that failed to load stays stored as an empty entry, which Find reports as null
 * just like an unknown name.
 */
#include "render/ScenePictures.h"

#include <set>
#include <string_view>

#include "env/Paths.h"
#include "imaging/Decoders.h"
#include "imaging/GdipImage.h"
#include "imaging/GifTiming.h"
#include "imaging/ImageFormat.h"
#include "imaging/ReadAhead.h"
#include "render/FrameImage.h"

namespace pelio::render {

namespace {

std::optional<ScenePicture> LoadPicture(const std::string& path) {
  auto bytes = ReadPictureFile(path);
  if (!bytes) return std::nullopt;
  auto decoded = DecodePicture(FormatFromPath(path), *bytes, GifFrames::kAll);
  if (!decoded || decoded->frames.empty()) return std::nullopt;
  ScenePicture picture;
  for (const auto& frame : decoded->frames) {
    QImage image = DecodedFrameToQImage(frame.data(), decoded->width, decoded->height);
    if (image.isNull()) return std::nullopt;
    picture.frames.push_back(std::move(image));
  }
  picture.delays = decoded->delays;
  // Keeps one delay per frame: three frames with one delay get two default entries.
  picture.delays.resize(picture.frames.size());
  return picture;
}

}  // namespace

const QImage& ScenePicture::FrameAt(double ms) const {
  const auto k = static_cast<size_t>(GifFrameAt(delays, ms));
  // An index past the end, or a negative one made huge by the cast, gives the first frame;
  // LoadPicture returns no picture without frames.
  return k < frames.size() ? frames[k] : frames.front();
}

bool CScenePictures::LoadAll(const std::vector<RuntimeImage>& images, std::string& failed, int threads) {
  // Each picture not loaded yet, once, decoded on other threads while they are taken in turn.
  std::vector<std::string> sources;
  std::vector<std::string> paths;
  // Views into the strings of images, which must stay unchanged during the loop.
  std::set<std::string_view> named;
  for (const RuntimeImage& img : images) {
    if (pictures_.count(img.source) != 0 || !named.insert(img.source).second) continue;
    sources.push_back(img.source);
    paths.push_back(resolve_(img.source));
  }
  CReadAhead<std::optional<ScenePicture>> ahead(std::move(paths), LoadPicture, threads);
  for (std::size_t i = 0; i < sources.size(); ++i) pictures_.emplace(sources[i], ahead.Take(i));
  bool ok = true;
  // Goes over the whole list, so failed gets the first bad path in list order, and an earlier
  // call's failure counts again without a retry.
  for (const RuntimeImage& img : images) {
    auto it = pictures_.find(img.source);
    if (!it->second && ok) {
      failed = resolve_(img.source);
      ok = false;
    }
  }
  return ok;
}

const ScenePicture* CScenePictures::Find(const std::string& source) const {
  auto it = pictures_.find(source);
  return it == pictures_.end() || !it->second ? nullptr : &*it->second;
}

bool CScenePictures::HasAnimation() const {
  for (const auto& [source, picture] : pictures_)
    if (picture && picture->frames.size() > 1) return true;
  return false;
}

CScenePictures::Resolver FolderResolver(const std::string& folder) {
  return [folder](const std::string& source) { return JoinPath(folder, source); };
}

}  // namespace pelio::render
