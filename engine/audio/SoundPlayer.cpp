/*
 * Decides which requested sounds reach an output that is opened only when first needed. Effects
 * are looked up, recorded and then played or dropped at once. Music is kept as a wanted track, and
 * UpdateMusic brings the output in line with it after a change of track, switch or lock.
 */
#include "engine/audio/SoundPlayer.hpp"

#include <SDL.h>

#include "engine/assets/Catalogue.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

SoundPlayer::SoundPlayer(OutputFactory open, bool locked)
    : open_(std::move(open)), locked_(locked) {}

SoundPlayer::~SoundPlayer() = default;

const Sound* SoundPlayer::Find(std::string_view name) {
  const Sound* sound = catalogue_ != nullptr ? catalogue_->Find<Sound>(name) : nullptr;
  // The insert succeeds only for a new name, which keeps a repeated request from filling the log.
  if (sound == nullptr && missing_.insert(std::string(name)).second) {
    SDL_Log("farm: no sound \"%.*s\" among the resources", static_cast<int>(name.size()),
            name.data());
  }
  return sound;
}

AudioOutput* SoundPlayer::Output() {
  if (locked_) return nullptr;
  if (output_ == nullptr && !open_tried_ && open_) {
    // Set before the attempt, so a factory that gives no output is not called again.
    open_tried_ = true;
    output_ = open_();
    // A pause that came before the output existed is passed on now.
    if (output_ != nullptr && paused_) output_->SetPaused(true);
  }
  return output_.get();
}

void SoundPlayer::Play(std::string_view name) {
  if (!sound_on_) return;
  const Sound* sound = Find(name);
  if (sound == nullptr) return;
  played_.emplace_back(name);
  // The 257th name pushes out the oldest.
  if (played_.size() > kKept) played_.pop_front();
  // Effects asked for in the background or before the first touch are not kept for later.
  if (paused_) return;
  if (AudioOutput* output = Output()) output->PlayEffect(*sound);
}

void SoundPlayer::PlayMusic(std::string_view name) {
  track_ = std::string(name);
  UpdateMusic();
}

void SoundPlayer::SetMusicOn(bool on) {
  music_on_ = on;
  UpdateMusic();
}

void SoundPlayer::UpdateMusic() {
  const Sound* wanted = music_on_ && !track_.empty() ? Find(track_) : nullptr;
  // Also true when nothing is wanted and nothing plays, so no device is opened just to stop music.
  if (wanted == playing_track_) return;
  AudioOutput* output = Output();
  // playing_track_ stays as it was, so a later call, such as the one from Unlock, still sees a
  // difference and starts the track.
  if (output == nullptr) return;
  if (wanted != nullptr) {
    output->PlayMusic(*wanted);
  } else {
    output->StopMusic();
  }
  playing_track_ = wanted;
}

void SoundPlayer::Unlock() {
  if (!locked_) return;
  locked_ = false;
  UpdateMusic();
}

void SoundPlayer::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // Does not open an output; Output() reads the flag when it opens one.
  if (output_ != nullptr) output_->SetPaused(paused);
}

void SoundPlayer::PointerStep(Scene& scene) {
  if (!locked_) return;
  const Pointer* pointer = scene.Service<Pointer>();
  if (pointer != nullptr && pointer->WentDown()) Unlock();
}

}  // namespace engine
