// A pressable interface element: click actions added and removed, and an interactable flag
// (a disabled button looks greyed and ignores presses).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Component.hpp"

namespace engine {

class Button : public ComponentOf<Button> {
 public:
  static constexpr const char* kTypeName = "Button";
  using ClickId = std::uint64_t;

  bool interactable = true;

  ClickId AddClick(std::function<void()> action) {
    actions_.push_back({++last_id_, std::move(action)});
    return last_id_;
  }
  void RemoveClick(ClickId id) {
    std::erase_if(actions_, [id](const Action& a) { return a.id == id; });
  }
  void RemoveAllClicks() { actions_.clear(); }
  // Runs the click actions (the interface event system calls it for a press and release on
  // the button while it is interactable).
  void Click() {
    const std::vector<Action> snapshot = actions_;
    for (const Action& a : snapshot) a.run();
  }

  template <class V>
  void Fields(V& v) {
    v("interactable", interactable);
  }

 private:
  struct Action {
    ClickId id;
    std::function<void()> run;
  };
  std::vector<Action> actions_;
  ClickId last_id_ = 0;
};

}  // namespace engine
