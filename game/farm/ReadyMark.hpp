// The small mark over a ready crop, animal or building on the plot, so a player sees what to
// hold. It is a child object "ReadyMark" with its own sprite, made when the object first turns
// ready and switched on and off with its readiness after that. It hops gently now and then while
// it shows (MarkHop).
#pragma once

namespace farm {

class Buildable;

// The name of the mark's object under the ready object.
inline constexpr const char* kReadyMarkName = "ReadyMark";

void ShowReadyMark(Buildable& buildable, bool ready);

}  // namespace farm
