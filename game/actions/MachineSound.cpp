/*
 * Compares the machine's position with the previous frame's and plays the sound once when standing
 * turns into moving; the first frame only records a position.
 */
#include "game/actions/MachineSound.hpp"

#include "engine/audio/SoundPlayer.hpp"
#include "engine/scene/Scene.hpp"

namespace farm {

void MachineSound::OnLateFrame() {
  const engine::Vec3 at = transform().position();
  const bool moved = placed_ && !engine::ApproximatelyEqual(at, last_);
  if (placed_ && !moved && !driving_) TickIdle();
  if (moved && !driving_) {
    if (auto* player = scene().Service<engine::SoundPlayer>()) player->Play(sound);
  }
  driving_ = moved;
  placed_ = true;
  last_ = at;
}

}  // namespace farm
