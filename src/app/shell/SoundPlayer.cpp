#include "shell/SoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QLibrary>

namespace pelio {

namespace {

// SDL2_mixer, with SDL and every codec library behind it, is loaded the first time a
// sound plays: most sessions never audition one, and mapping all of them would be the
// larger part of the editor's start-up.
struct MixerApi {
  decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
  decltype(&Mix_Init) init = nullptr;
  decltype(&Mix_Quit) quit = nullptr;
  decltype(&Mix_OpenAudio) openAudio = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_LoadMUS) loadMus = nullptr;
  decltype(&Mix_FreeMusic) freeMusic = nullptr;
  decltype(&Mix_PlayMusic) playMusic = nullptr;
  decltype(&Mix_HaltMusic) haltMusic = nullptr;
  decltype(&Mix_PlayingMusic) playingMusic = nullptr;
  decltype(&Mix_MusicDuration) musicDuration = nullptr;
  decltype(&Mix_GetMusicPosition) getMusicPosition = nullptr;
  bool ok = false;
};

template <typename F>
bool Resolve(QLibrary& lib, const char* name, F& out) {
  out = reinterpret_cast<F>(lib.resolve(name));
  return out != nullptr;
}

// The mixer's entry points, or none when the library is not installed. Each function comes
// from the library that exports it: SDL's own from SDL2 (a Windows DLL exports only its
// own functions, not those of the libraries it links), the mixer's from SDL2_mixer.
const MixerApi* Mixer() {
  static const MixerApi api = [] {
    MixerApi a;
#ifdef _WIN32
    static QLibrary sdl(QStringLiteral("SDL2"));
    static QLibrary lib(QStringLiteral("SDL2_mixer"));
#else
    static QLibrary sdl(QStringLiteral("SDL2-2.0"), 0);
    static QLibrary lib(QStringLiteral("SDL2_mixer-2.0"), 0);
#endif
    if (!lib.load() || !sdl.load()) return a;
    a.ok = Resolve(sdl, "SDL_InitSubSystem", a.initSubSystem) &&
           Resolve(sdl, "SDL_QuitSubSystem", a.quitSubSystem) && Resolve(lib, "Mix_Init", a.init) &&
           Resolve(lib, "Mix_Quit", a.quit) && Resolve(lib, "Mix_OpenAudio", a.openAudio) &&
           Resolve(lib, "Mix_CloseAudio", a.closeAudio) && Resolve(lib, "Mix_LoadMUS", a.loadMus) &&
           Resolve(lib, "Mix_FreeMusic", a.freeMusic) && Resolve(lib, "Mix_PlayMusic", a.playMusic) &&
           Resolve(lib, "Mix_HaltMusic", a.haltMusic) && Resolve(lib, "Mix_PlayingMusic", a.playingMusic) &&
           Resolve(lib, "Mix_MusicDuration", a.musicDuration) &&
           Resolve(lib, "Mix_GetMusicPosition", a.getMusicPosition);
    return a;
  }();
  return api.ok ? &api : nullptr;
}

}  // namespace

CSoundPlayer::~CSoundPlayer() {
  // Close without a stop command first: freeing the music halts it.
  Release();
  if (deviceOpen_) {
    const MixerApi* mix = Mixer();
    mix->closeAudio();
    mix->quit();
    mix->quitSubSystem(SDL_INIT_AUDIO);
  }
}

bool CSoundPlayer::OpenDevice() {
  if (deviceOpen_) return true;
  const MixerApi* mix = Mixer();
  if (!mix) return false;
  if (mix->initSubSystem(SDL_INIT_AUDIO) != 0) return false;
  mix->init(MIX_INIT_MP3);
  if (mix->openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    mix->quit();
    mix->quitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  deviceOpen_ = true;
  return true;
}

void CSoundPlayer::Release() {
  if (!music_) return;
  Mixer()->freeMusic(music_);
  music_ = nullptr;
}

bool CSoundPlayer::PlayFile(const std::string& path) {
  if (music_) StopSound();
  if (!OpenDevice()) return false;
  const MixerApi* mix = Mixer();
  music_ = mix->loadMus(path.c_str());
  if (!music_) return false;
  // One pass, never repeated.
  if (mix->playMusic(music_, 0) != 0) {
    StopSound();
    return false;
  }
  return true;
}

bool CSoundPlayer::StopSound() {
  if (!music_) return true;
  Mixer()->haltMusic();
  Release();
  return true;
}

bool CSoundPlayer::IsSoundPlaying() {
  if (!music_) return false;
  // A sound that has played to its end stays loaded but no longer counts.
  const MixerApi* mix = Mixer();
  if (!mix->playingMusic()) return false;
  const double length = mix->musicDuration(music_);
  const double position = mix->getMusicPosition(music_);
  if (length <= 0 || position < 0) return true;  // the format cannot tell; trust the mixer
  return position < length;
}

}  // namespace pelio
