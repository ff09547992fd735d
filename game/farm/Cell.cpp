#include "game/farm/Cell.hpp"

#include "game/core/EventsManager.hpp"
#include "game/persistence/SaveValues.hpp"

namespace farm {

void Cell::OnCreate() {
  c = this;
}

void Cell::OnFirstFrame() {
  tr = transform();
  events_.Add(EventsManager::UseItemHandler, this, &Cell::OnUseItem);
}

void Cell::OnDestroyed() {
  if (c == this) c = nullptr;
}

void Cell::OnUseItem(engine::Component* /*sender*/, Item* item) {
  if (item == nullptr) return;
  if (item == x1) {
    Scale(1);
  } else if (item == x2) {
    Scale(2);
  } else if (item == x3) {
    Scale(3);
  }
}

void Cell::Scale(std::int32_t value) {
  if (value < 1) return;
  ScaleFactor += value;
  scaleVector = {static_cast<float>(value), static_cast<float>(value), static_cast<float>(value)};
  engine::Transform& own = tr ? *tr : transform();
  own.SetLocalScale(own.localScale() + scaleVector);
}

pugi::xml_node Cell::GetElement(pugi::xml_node parent) const {
  pugi::xml_node element = parent.append_child("CScaFact");
  element.text().set(IntegerText(ScaleFactor).c_str());
  return element;
}

}  // namespace farm
