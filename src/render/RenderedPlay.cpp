/*
 * Turns the steps of a play into output pictures. CRenderedPlay redraws its single window image at
 * each step and lends it to the sink, which adds a GIF frame or writes a PNG file. When a step
 * returns false, StopMessage gives the reason, either the step limit or the sink's own error.
 */
#include "render/RenderedPlay.h"

#include <QImageWriter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "env/Paths.h"
#include "env/StringUtil.h"
#include "generation/player/ClientPicture.h"
#include "render/SceneRenderer.h"
#include "res/Strings.h"

namespace pelio::render {

CRenderedPlay::CRenderedPlay(const CScenePlayer& player, const CScenePictures& pictures, int width,
                             int height, double intervalMs, IPictureSink& sink)
    : player_(player),
      pictures_(pictures),
      intervalMs_(intervalMs),
      sink_(sink),
      window_(width, height, kWindowFormat) {}

bool CRenderedPlay::BeginStep(const CScenePlayer::StepInfo& step) {
  // Steps 0 to 131075 pass and 131076 is refused; the flag tells StopMessage which reason applies.
  tooMany_ = step.step >= kMaxSteps;
  return !tooMany_;
}

std::string CRenderedPlay::StopMessage() const {
  return tooMany_ ? FillIn(str::RenderTooManySteps, std::to_string(kMaxSteps)) : sink_.Error();
}

bool CRenderedPlay::StepShown(const CScenePlayer::StepInfo& step) {
  DrawClientPicture(window_, player_.Images(), player_.BackColor(), pictures_,
                    StepTimeMs(step.step, intervalMs_));
  return sink_.Take(window_, step.step);
}

bool CGifSink::Take(const QImage& picture, long long) {
  if (!opened_) {
    // Set before the attempt, so a failed Open is not retried; later pictures then fail in
    // AddFrame.
    opened_ = true;
    if (!writer_.Open(path_, picture.width(), picture.height(), loop_)) return false;
  }
  // The file counts in hundredths of a second.
  const double delay = std::clamp(std::nearbyint(intervalMs_ / 10), 1.0, 65535.0);
  return writer_.AddFrame(picture, static_cast<int>(delay));
}

std::string CGifSink::Error() const {
  return FillIn(str::RenderOutputFailed, path_);
}

bool CGifSink::Finish() {
  // False as well when no picture ever came, since the file is then never opened.
  return opened_ && writer_.Close();
}

std::string CPngFolderSink::FileName(long long step) {
  char name[32];
  // Four digits are a minimum: step 7 gives step-0007.png and step 12345 gives step-12345.png.
  std::snprintf(name, sizeof name, "step-%04lld.png", step);
  return name;
}

bool CPngFolderSink::Take(const QImage& picture, long long step) {
  const std::string path = JoinPath(folder_, FileName(step));
  QImageWriter writer(QString::fromStdString(path), "png");
  if (writer.write(picture)) return true;
  failed_ = path;
  return false;
}

std::string CPngFolderSink::Error() const {
  return FillIn(str::RenderOutputFailed, failed_);
}

}  // namespace pelio::render
