#include "game/progression/Notification.hpp"

#include <utility>

namespace farm {

namespace {

std::vector<Notification::Request>& Kept() {
  static std::vector<Notification::Request> requests;
  return requests;
}

}  // namespace

void Notification::AddNotification(std::string txt, engine::Color color) {
  Kept().push_back({std::move(txt), color});
}

const std::vector<Notification::Request>& Notification::Requests() {
  return Kept();
}

void Notification::ClearRequests() {
  Kept().clear();
}

}  // namespace farm
