// Where sounds go: the sound device (MixerOutput) or, in tests, a recorder. The SoundPlayer
// decides what plays; an output only plays it.
#pragma once

namespace engine {

class Sound;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Plays a short sound once, over whatever else plays.
  virtual void PlayEffect(const Sound& sound) = 0;
  // Plays `sound` in a loop, in place of the music playing, until StopMusic.
  virtual void PlayMusic(const Sound& sound) = 0;
  virtual void StopMusic() = 0;
  // Everything holds still while the game is in the background.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
