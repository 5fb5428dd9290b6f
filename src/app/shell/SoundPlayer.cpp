#include "shell/SoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace pelio {

CSoundPlayer::~CSoundPlayer() {
  // Close without a stop command first: freeing the music halts it.
  Release();
  if (deviceOpen_) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool CSoundPlayer::OpenDevice() {
  if (deviceOpen_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  deviceOpen_ = true;
  return true;
}

void CSoundPlayer::Release() {
  if (!music_) return;
  Mix_FreeMusic(music_);
  music_ = nullptr;
}

bool CSoundPlayer::PlayFile(const std::string& path) {
  if (music_) StopSound();
  if (!OpenDevice()) return false;
  music_ = Mix_LoadMUS(path.c_str());
  if (!music_) return false;
  // One pass, never repeated.
  if (Mix_PlayMusic(music_, 0) != 0) {
    StopSound();
    return false;
  }
  return true;
}

bool CSoundPlayer::StopSound() {
  if (!music_) return true;
  Mix_HaltMusic();
  Release();
  return true;
}

bool CSoundPlayer::IsSoundPlaying() {
  if (!music_) return false;
  // A sound that has played to its end stays loaded but no longer counts.
  if (!Mix_PlayingMusic()) return false;
  const double length = Mix_MusicDuration(music_);
  const double position = Mix_GetMusicPosition(music_);
  if (length <= 0 || position < 0) return true;  // the format cannot tell; trust the mixer
  return position < length;
}

}  // namespace pelio
