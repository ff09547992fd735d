/*
 * Plays sounds through SDL_mixer, which Open starts and the destructor shuts down. Effects go
 * through Chunk, which decodes a sound on first use and keeps either the result or a mark that it
 * failed. Music holds one loaded track at a time, replaced when another is asked for. Both are
 * keyed by the address of the Sound, so a sound must keep its address while this output may use
 * it.
 */
#include "engine/audio/MixerOutput.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/Sound.hpp"

namespace engine {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// At 44100 frames a second, 1024 frames last about 23 ms, so a larger buffer makes effects start
// later.
constexpr int kBufferFrames = 1024;
// Effects that may sound at once; one more waits for the oldest to end.
constexpr int kMixingChannels = 12;
// The loop plays under the effects.
constexpr int kMusicVolume = MIX_MAX_VOLUME * 6 / 10;

}  // namespace

void MixerOutput::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
  Mix_FreeChunk(chunk);
}

void MixerOutput::MusicDeleter::operator()(Mix_Music* music) const {
  Mix_FreeMusic(music);
}

std::unique_ptr<MixerOutput> MixerOutput::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error != nullptr) *error = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, kChannels, kBufferFrames) != 0) {
    // Fetched before the shutdown calls below, which could replace the message.
    if (error != nullptr) *error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kMixingChannels);
  // Integer arithmetic: 128 * 6 / 10 gives 76.
  Mix_VolumeMusic(kMusicVolume);
  return std::unique_ptr<MixerOutput>(new MixerOutput());
}

MixerOutput::~MixerOutput() {
  // Playback stops first, then the chunks and music are freed while the mixer is still open, and
  // only then is the device closed.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  chunks_.clear();
  music_.reset();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerOutput::Chunk(const Sound& sound) {
  if (auto it = chunks_.find(&sound); it != chunks_.end()) return it->second.get();
  if (broken_.count(&sound) != 0) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(sound.file().string().c_str());
  if (chunk == nullptr) {
    SDL_Log("farm: cannot play %s (%s)", sound.file().string().c_str(), Mix_GetError());
    broken_[&sound] = true;
    return nullptr;
  }
  chunks_[&sound].reset(chunk);
  return chunk;
}

bool MixerOutput::Preload(const Sound& sound) {
  return Chunk(sound) != nullptr;
}

void MixerOutput::PlayEffect(const Sound& sound) {
  Mix_Chunk* chunk = Chunk(sound);
  if (chunk == nullptr) return;
  // Channel -1 asks for the first free one, and a negative result means the effect did not start.
  if (Mix_PlayChannel(-1, chunk, 0) < 0) {
    // Every channel is busy: the oldest effect gives way.
    Mix_HaltChannel(Mix_GroupOldest(-1));
    Mix_PlayChannel(-1, chunk, 0);
  }
}

void MixerOutput::PlayMusic(const Sound& sound) {
  // Asking again for the running loop does not restart it; a track that has stopped or failed to
  // load is loaded anew.
  if (music_sound_ == &sound && Mix_PlayingMusic() != 0) return;
  Mix_HaltMusic();
  music_.reset(Mix_LoadMUS(sound.file().string().c_str()));
  music_sound_ = &sound;
  if (music_ == nullptr) {
    SDL_Log("farm: cannot play %s (%s)", sound.file().string().c_str(), Mix_GetError());
    return;
  }
  Mix_PlayMusic(music_.get(), -1);
}

void MixerOutput::StopMusic() {
  Mix_HaltMusic();
  music_.reset();
  music_sound_ = nullptr;
}

void MixerOutput::SetPaused(bool paused) {
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

}  // namespace engine
