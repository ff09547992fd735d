// Notification: the entry point through which parts ask for a short pop-up message. The pop-up
// slots of the HUD come later; until then a request is only kept, in order, so that the HUD can
// take them over and tests can read them.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Vector.hpp"

namespace farm {

class Notification {
 public:
  struct Request {
    std::string text;
    engine::Color color;
  };

  Notification() = delete;

  // Asks for a pop-up showing `txt` in `color`.
  static void AddNotification(std::string txt, engine::Color color);

  static const std::vector<Request>& Requests();
  static void ClearRequests();
};

}  // namespace farm
