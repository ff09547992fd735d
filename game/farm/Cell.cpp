/*
 * Grows a terrain tile when a scaling item is used: the event reaches OnUseItem, ScaleOf turns the
 * item into a step, and Scale applies it.
 */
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
  Scale(ScaleOf(item));
}

std::int32_t Cell::ScaleOf(const Item* item) const {
  // Has to come first: an unset x1 is null too and would match a null item.
  if (item == nullptr) return 0;
  if (item == x1.get()) return 1;
  if (item == x2.get()) return 2;
  if (item == x3.get()) return 3;
  return 0;
}

void Cell::Scale(std::int32_t value) {
  if (value < 1) return;
  ScaleFactor += value;
  scaleVector = {static_cast<float>(value), static_cast<float>(value), static_cast<float>(value)};
  engine::Transform& own = tr ? *tr : transform();
  // Steps add up rather than multiply: from scale 1, steps of 2 and 3 give 6, with ScaleFactor up
  // by 5.
  own.SetLocalScale(own.localScale() + scaleVector);
}

pugi::xml_node Cell::GetElement(pugi::xml_node parent) const {
  pugi::xml_node element = parent.append_child("CScaFact");
  element.text().set(IntegerText(ScaleFactor).c_str());
  return element;
}

}  // namespace farm
