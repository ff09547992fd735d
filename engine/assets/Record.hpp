// A record asset: plain data authored in a file (a shop entry, an item), with a field list like
// a component's:
//   class Item : public engine::RecordOf<Item> {
//     static constexpr const char* kTypeName = "Item";
//     template <class V> void Fields(V& v) { v("Name", Name); ... }
//   };
#pragma once

#include <string_view>

#include "engine/assets/Asset.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

class Record : public Asset {
 public:
  virtual std::string_view TypeName() const = 0;
  virtual void VisitFields(FieldVisitor& visitor) = 0;

 protected:
  Record() : Asset(AssetKind::Record) {}
};

template <class Derived, class Base = Record>
class RecordOf : public Base {
 public:
  std::string_view TypeName() const override { return Derived::kTypeName; }
  void VisitFields(FieldVisitor& visitor) override { static_cast<Derived&>(*this).Fields(visitor); }

 protected:
  using Base::Base;
};

}  // namespace engine
