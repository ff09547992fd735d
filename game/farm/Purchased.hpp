// Purchased: the base of everything the player can buy. It only declares the identity that
// every purchase carries; the kinds decide where it is kept.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.hpp"

namespace farm {

// Property pairs are a get operation named after the property and a set_ operation.
class Purchased : public engine::Component {
 public:
  virtual std::int32_t ID() const = 0;
  virtual void set_ID(std::int32_t value) = 0;
  virtual const std::string& Name() const = 0;
  virtual void set_Name(std::string value) = 0;
  virtual const std::string& Description() const = 0;
  virtual void set_Description(std::string value) = 0;
};

}  // namespace farm
