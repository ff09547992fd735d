/*
 * Overwrites all four descriptive fields in place and returns the same item, so calls can chain.
 */
#include "game/farm/Item.hpp"

#include <utility>

namespace farm {

Item& Item::FillInfo(const engine::Sprite* icon, std::string name, Type type, Buildable* b) {
  Icon = icon;
  Name = std::move(name);
  this->type = type;
  buildable = engine::Ref<Buildable>(b);
  return *this;
}

}  // namespace farm
