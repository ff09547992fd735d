// The steps of the first-start guide and what ends each of them: the player's own action,
// told as the game's events bring it. Steps are taken in order, but an action that belongs to a
// later step (the player knew the way) takes the guide past that step at once; one that
// belongs to an earlier step changes nothing. Skipping ends the guide whatever step it is at.
#pragma once

#include <cstddef>
#include <optional>

namespace farm {

enum class GuideStep {
  Shop,     // open the shop
  Beds,     // Растения → Грядки
  Bed,      // the bed's entry
  Buy,      // Купить
  Place,    // drag the bed onto the plot and tick it
  Wheat,    // wheat on the bed
  Wait,     // until it is ripe
  Harvest,  // press and hold it
  Tasks,    // the task rows
};
inline constexpr std::size_t kGuideSteps = 9;

// The action that ends each step, named after it: Shop is the shop opening, Beds a tap on the
// beds' sub-section, and so on to Tasks, the tasks window opening.
using GuideAction = GuideStep;

const char* GuideStepName(GuideStep step);

class GuideSteps {
 public:
  // Shows `from` (a guide going on from where an earlier start left it).
  void Start(GuideStep from = GuideStep::Shop);
  // The player did `action`; true when the guide moved on (or ended).
  bool Done(GuideAction action);
  void Skip();

  // The step shown, none before the start and after the end.
  std::optional<GuideStep> current() const { return current_; }
  bool finished() const { return finished_; }

 private:
  std::optional<GuideStep> current_;
  bool finished_ = false;
};

}  // namespace farm
