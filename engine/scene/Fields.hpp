// The field list of a component: each component names its configurable fields once,
//   template <class V> void Fields(V& v) { v("GrowthTimeSec", GrowthTimeSec); ... }
// and that one list serves loading from data, copying (handle remapping) and state dumps.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Ref.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {

// The names of an enumeration's values, for data files and dumps. An enumeration that wants
// its values named in data specialises EnumNames:
//   template <> struct engine::EnumNames<farm::Item::Type> {
//     static constexpr engine::EnumName kNames[] = {{"Booster", 0}, {"Technic", 1}};
//     static std::span<const engine::EnumName> names() { return kNames; }
//   };
struct EnumName {
  std::string_view name;
  std::int32_t value;
};
template <class E>
struct EnumNames {
  static std::span<const EnumName> names() { return {}; }
};

// A list of handles, visited as one field.
class RefListBase {
 public:
  virtual ~RefListBase() = default;
  virtual std::size_t Size() const = 0;
  virtual RefBase& At(std::size_t i) = 0;
  virtual void Resize(std::size_t n) = 0;
};

template <class T>
class RefList : public RefListBase {
 public:
  std::vector<Ref<T>> items;
  std::size_t Size() const override { return items.size(); }
  RefBase& At(std::size_t i) override { return items[i]; }
  void Resize(std::size_t n) override { items.resize(n); }
  auto begin() { return items.begin(); }
  auto end() { return items.end(); }
  auto begin() const { return items.begin(); }
  auto end() const { return items.end(); }
  std::size_t size() const { return items.size(); }
  Ref<T>& operator[](std::size_t i) { return items[i]; }
  const Ref<T>& operator[](std::size_t i) const { return items[i]; }
};

class FieldVisitor;

// A list of plain records (not components), each with its own field list
//   struct Clip { float duration = 0.2f; template <class V> void Fields(V& v) { ... } };
//   RecordList<Clip> clips;  ...  v("clips", clips);
// Visited as one field; a visitor walks the records with VisitRecord.
class RecordListBase {
 public:
  virtual ~RecordListBase() = default;
  virtual std::size_t Size() const = 0;
  virtual void Resize(std::size_t n) = 0;
  // Runs `visitor` over the fields of record `i`.
  virtual void VisitRecord(std::size_t i, FieldVisitor& visitor) = 0;
};

template <class T>
class RecordList : public RecordListBase {
 public:
  std::vector<T> items;
  std::size_t Size() const override { return items.size(); }
  void Resize(std::size_t n) override { items.resize(n); }
  void VisitRecord(std::size_t i, FieldVisitor& visitor) override { items[i].Fields(visitor); }
  auto begin() { return items.begin(); }
  auto end() { return items.end(); }
  auto begin() const { return items.begin(); }
  auto end() const { return items.end(); }
  std::size_t size() const { return items.size(); }
  T& operator[](std::size_t i) { return items[i]; }
  const T& operator[](std::size_t i) const { return items[i]; }
};

// A pointer to a shared asset of the catalogue (a sprite, a record): not owned, lives as long
// as the catalogue. Visited by name so that data files can name assets.
class AssetRefBase {
 public:
  virtual ~AssetRefBase() = default;
  virtual const std::string& AssetName() const = 0;
  // Points at the asset of that name and this type; false when there is none.
  virtual bool Resolve(const std::string& name, const class AssetLookup& lookup) = 0;
};

// Visitor over a component's fields. Every overload does nothing unless overridden, so a
// visitor handles only the kinds of field it cares about.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(std::string_view, bool&) {}
  virtual void Visit(std::string_view, std::int32_t&) {}
  virtual void Visit(std::string_view, float&) {}
  virtual void Visit(std::string_view, double&) {}
  virtual void Visit(std::string_view, std::string&) {}
  virtual void Visit(std::string_view, Vec2&) {}
  virtual void Visit(std::string_view, Vec3&) {}
  virtual void Visit(std::string_view, Color&) {}
  virtual void Visit(std::string_view, RefBase&) {}
  virtual void Visit(std::string_view, RefListBase&) {}
  virtual void Visit(std::string_view, AssetRefBase&) {}
  virtual void Visit(std::string_view, RecordListBase&) {}
  virtual void VisitEnum(std::string_view, std::int32_t&) {}
  // `names` is empty when the enumeration has none.
  virtual void VisitEnum(std::string_view name, std::int32_t& value, std::span<const EnumName>) {
    VisitEnum(name, value);
  }

  template <class T>
  void operator()(std::string_view name, T& field) {
    if constexpr (std::is_enum_v<T>) {
      auto value = static_cast<std::int32_t>(field);
      VisitEnum(name, value, EnumNames<T>::names());
      field = static_cast<T>(value);
    } else if constexpr (std::is_base_of_v<RefBase, T>) {
      Visit(name, static_cast<RefBase&>(field));
    } else if constexpr (std::is_base_of_v<RefListBase, T>) {
      Visit(name, static_cast<RefListBase&>(field));
    } else if constexpr (std::is_base_of_v<AssetRefBase, T>) {
      Visit(name, static_cast<AssetRefBase&>(field));
    } else if constexpr (std::is_base_of_v<RecordListBase, T>) {
      Visit(name, static_cast<RecordListBase&>(field));
    } else {
      Visit(name, field);
    }
  }
};

}  // namespace engine
