/*
 * Holds one current step in a fixed order and moves it forward as actions are reported; running
 * out of steps or skipping ends it, after which Start does nothing.
 */
#include "game/ui/GuideSteps.hpp"

namespace farm {

const char* GuideStepName(GuideStep step) {
  switch (step) {
    case GuideStep::Shop:
      return "shop";
    case GuideStep::Beds:
      return "beds";
    case GuideStep::Bed:
      return "bed";
    case GuideStep::Buy:
      return "buy";
    case GuideStep::Place:
      return "place";
    case GuideStep::Wheat:
      return "wheat";
    case GuideStep::Wait:
      return "wait";
    case GuideStep::Harvest:
      return "harvest";
    case GuideStep::Tasks:
      return "tasks";
  }
  return "";
}

void GuideSteps::Start(GuideStep from) {
  if (finished_) return;
  current_ = from;
}

bool GuideSteps::Done(GuideAction action) {
  if (!current_ || static_cast<int>(action) < static_cast<int>(*current_)) return false;
  // At Beds (1), Shop (0) was refused above, while Buy (3) gives 4 and jumps to Place. Tasks (8)
  // gives 9, which ends the guide.
  const std::size_t next = static_cast<std::size_t>(action) + 1;
  if (next >= kGuideSteps) {
    current_.reset();
    finished_ = true;
  } else {
    current_ = static_cast<GuideStep>(next);
  }
  return true;
}

void GuideSteps::Skip() {
  current_.reset();
  finished_ = true;
}

}  // namespace farm
