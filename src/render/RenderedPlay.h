#pragma once
// A play of the scene player drawn step by step as the client shows it; every picture is
// handed to a sink (a GIF, a folder of PNG files, or nothing at all for measuring).
#include <QImage>
#include <fstream>
#include <memory>
#include <string>

#include "generation/player/ScenePlayer.h"
#include "render/GifWriter.h"

namespace pelio::render {

class CScenePictures;

class IPictureSink {
 public:
  virtual ~IPictureSink() = default;
  // picture is valid for the call only.
  virtual bool Take(const QImage& picture, long long step) = 0;
  // Why the last Take or Finish failed.
  virtual std::string Error() const = 0;
  virtual bool Finish() { return true; }
};

class CRenderedPlay : public CScenePlayer::IStepObserver {
 public:
  // width x height is the window the play is run at (PlayOptions::window, else the
  // design size); intervalMs the action's.
  CRenderedPlay(const CScenePlayer& player, const CScenePictures& pictures, int width, int height,
                double intervalMs, IPictureSink& sink);

  // Every default play fits (its longest, a looping action of the longest time the
  // player accepts, has 2 * 65535 + 4 steps); only a --ticks far beyond it is cut short,
  // so a typing slip cannot fill the disk.
  static constexpr long long kMaxSteps = (1LL << 17) + 4;

  bool BeginStep(const CScenePlayer::StepInfo& step) override;
  bool StepShown(const CScenePlayer::StepInfo& step) override;
  std::string StopMessage() const override;

 private:
  const CScenePlayer& player_;
  const CScenePictures& pictures_;
  double intervalMs_;
  IPictureSink& sink_;
  QImage window_;  // drawn over at every step
  bool tooMany_ = false;
};

// Every step one frame of an animated GIF lasting the action's interval.
class CGifSink : public IPictureSink {
 public:
  CGifSink(std::string path, double intervalMs, bool loop)
      : path_(std::move(path)), intervalMs_(intervalMs), loop_(loop) {}
  bool Take(const QImage& picture, long long step) override;
  std::string Error() const override;
  bool Finish() override;

 private:
  std::string path_;
  double intervalMs_;
  bool loop_;
  bool opened_ = false;
  CGifWriter writer_;
};

// step-0000.png, step-0001.png, ... in an existing folder.
class CPngFolderSink : public IPictureSink {
 public:
  explicit CPngFolderSink(std::string folder) : folder_(std::move(folder)) {}
  bool Take(const QImage& picture, long long step) override;
  std::string Error() const override;
  static std::string FileName(long long step);

 private:
  std::string folder_;
  std::string failed_;
};

}  // namespace pelio::render
