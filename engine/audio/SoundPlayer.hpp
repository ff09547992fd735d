// The scene's sounds (a scene service): the game asks for effects and its music by sound name,
// and the player decides what reaches the output: nothing while effects or music are switched
// off, nothing before a browser allows the page to sound. It keeps the names of the effects it
// played, newest last (the last kKept of them), so a headless run, which has no output, tells
// what a player would have heard.
//
// Browsers let a page make sound only once the player has touched it: a locked player plays
// nothing, and the first press that reaches the scene unlocks it, opens its output and starts
// the music.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/AudioOutput.hpp"
#include "engine/scene/FrameSystem.hpp"

namespace engine {

class Catalogue;
class Sound;

class SoundPlayer : public FrameSystem {
 public:
  // Opens the output (the sound device); none when it can't, and the player stays silent.
  using OutputFactory = std::function<std::unique_ptr<AudioOutput>()>;
  static constexpr std::size_t kKept = 256;

  // No factory: a player with no output, which only records (headless runs, tests).
  explicit SoundPlayer(OutputFactory open = {}, bool locked = false);
  ~SoundPlayer() override;

  // Where sounds are found by name (the game's resource catalogue).
  void SetCatalogue(const Catalogue* catalogue) { catalogue_ = catalogue; }

  // Plays the effect of that name once, when effects are on.
  void Play(std::string_view name);
  // The loop that plays while music is on (empty: none).
  void PlayMusic(std::string_view name);

  bool soundOn() const { return sound_on_; }
  void SetSoundOn(bool on) { sound_on_ = on; }
  bool musicOn() const { return music_on_; }
  void SetMusicOn(bool on);

  bool locked() const { return locked_; }
  void Unlock();
  // The game went to the background (everything holds) or came back.
  void SetPaused(bool paused);

  // The effects played, oldest first.
  const std::deque<std::string>& played() const { return played_; }
  // The loop asked for, whether or not music is on.
  const std::string& track() const { return track_; }
  bool hasOutput() const { return output_ != nullptr; }

  // The first press unlocks a locked player.
  void PointerStep(Scene& scene) override;

 private:
  const Sound* Find(std::string_view name);
  AudioOutput* Output();
  void UpdateMusic();

  OutputFactory open_;
  std::unique_ptr<AudioOutput> output_;
  bool open_tried_ = false;
  const Catalogue* catalogue_ = nullptr;
  bool sound_on_ = true;
  bool music_on_ = true;
  bool locked_ = false;
  bool paused_ = false;
  std::string track_;
  const Sound* playing_track_ = nullptr;
  std::deque<std::string> played_;
  // Names asked for that the catalogue lacks, each told once.
  std::set<std::string, std::less<>> missing_;
};

}  // namespace engine
