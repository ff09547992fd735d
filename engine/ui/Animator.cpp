#include "engine/ui/Animator.hpp"

namespace engine {

void Animator::SetTrigger(const std::string& name) {
  trigger_history_.push_back(name);
}

void Animator::SetBool(const std::string& name, bool value) {
  flags_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = flags_.find(name);
  return it != flags_.end() && it->second;
}

}  // namespace engine
