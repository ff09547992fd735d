// The sound device through SDL2_mixer: effects on mixing channels, decoded once and kept; the
// music streamed from its file and looped.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerOutput final : public AudioOutput {
 public:
  // The device, or none when no sound device can be opened (`error` says why).
  static std::unique_ptr<MixerOutput> Open(std::string* error = nullptr);
  ~MixerOutput() override;
  MixerOutput(const MixerOutput&) = delete;
  MixerOutput& operator=(const MixerOutput&) = delete;

  void PlayEffect(const Sound& sound) override;
  void PlayMusic(const Sound& sound) override;
  void StopMusic() override;
  void SetPaused(bool paused) override;

  // Decodes the sound as an effect now (it is kept for its next play); false when it can't be.
  bool Preload(const Sound& sound);

 private:
  MixerOutput() = default;
  Mix_Chunk* Chunk(const Sound& sound);

  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct MusicDeleter {
    void operator()(Mix_Music* music) const;
  };
  std::map<const Sound*, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
  // Sounds that failed to decode, told once in the log and not tried again.
  std::map<const Sound*, bool> broken_;
  std::unique_ptr<Mix_Music, MusicDeleter> music_;
  const Sound* music_sound_ = nullptr;
};

}  // namespace engine
