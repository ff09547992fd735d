// PurchasedObject: a purchase that is nothing but its identity (no behaviour of its own).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "game/farm/Purchased.hpp"

namespace farm {

// Keeps the identity in three private members and answers the base's property pairs straight from
// them. The field list hands the same members to a visitor, so a visitor that writes changes them
// without going through the set_ operations. A fresh object has ID 0 and empty texts.
class PurchasedObject : public engine::ComponentOf<PurchasedObject, Purchased> {
 public:
  static constexpr const char* kTypeName = "PurchasedObject";

  std::int32_t ID() const override { return id_; }
  void set_ID(std::int32_t value) override { id_ = value; }
  const std::string& Name() const override { return name_; }
  void set_Name(std::string value) override { name_ = std::move(value); }
  const std::string& Description() const override { return description_; }
  void set_Description(std::string value) override { description_ = std::move(value); }

  template <class V>
  void Fields(V& v) {
    v("ID", id_);
    v("Name", name_);
    v("Description", description_);
  }

 private:
  std::int32_t id_ = 0;
  std::string name_;
  std::string description_;
};

}  // namespace farm
