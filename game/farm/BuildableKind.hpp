// BuildableKind<Derived>: the properties that every kind of Buildable simply stores (identity,
// renderer, produce, readiness). Each kind adds its type, its script and where its name lives.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneObject.hpp"
#include "game/farm/Buildable.hpp"
#include "game/farm/ReadyMark.hpp"

namespace farm {

// Sits between Buildable and the concrete kinds. Each kind passes itself as Derived, which goes on
// to ComponentOf. The class stays abstract: type(), the script and name pairs and GetElement() are
// left to the classes below it.
template <class Derived>
class BuildableKind : public engine::ComponentOf<Derived, Buildable> {
 public:
  std::int32_t ID() const override { return id_; }
  void set_ID(std::int32_t value) override { id_ = value; }
  const std::string& Name() const override { return name_; }
  void set_Name(std::string value) override { name_ = std::move(value); }
  const std::string& Description() const override { return description_; }
  void set_Description(std::string value) override { description_ = std::move(value); }
  engine::SpriteRenderer* spriteRenderer() const override { return sprite_renderer_.get(); }
  void set_spriteRenderer(engine::SpriteRenderer* value) override { sprite_renderer_ = value; }
  std::int32_t Profit() const override { return profit_; }
  void set_Profit(std::int32_t value) override { profit_ = value; }
  Item* ItemProfit() const override { return item_profit_.get(); }
  void set_ItemProfit(Item* value) override { item_profit_ = value; }
  bool CrystallProfit() const override { return crystall_profit_; }
  void set_CrystallProfit(bool value) override { crystall_profit_ = value; }
  bool Ready() const override { return ready_; }
  // Only a change gets through to the mark: a first set_Ready(true) stores the value and calls
  // ShowReadyMark once, and a second one returns early. The value is stored before the call, so
  // whatever reads Ready() from there sees the new state. Building overrides this to wake first,
  // even when the value stays the same.
  void set_Ready(bool value) override {
    if (ready_ == value) return;
    ready_ = value;
    ShowReadyMark(*this, value);
  }

  // Hands the visitor the fields themselves, Buildable's first. A value the visitor writes to
  // ready_ therefore bypasses set_Ready and its mark. Being a template, this cannot be virtual; a
  // derived kind's Fields hides it and has to call it, or these fields are not visited.
  template <class V>
  void Fields(V& v) {
    Buildable::Fields(v);
    v("ID", id_);
    v("Name", name_);
    v("Description", description_);
    v("spriteRenderer", sprite_renderer_);
    v("Profit", profit_);
    v("ItemProfit", item_profit_);
    v("CrystallProfit", crystall_profit_);
    v("Ready", ready_);
  }

 protected:
  // Gives derived kinds the reference itself rather than the plain pointer of spriteRenderer();
  // being const, it cannot be used to swap the renderer.
  const engine::Ref<engine::SpriteRenderer>& spriteRendererRef() const { return sprite_renderer_; }

 private:
  // What the frame ticks read come first, together.
  bool ready_ = false;
  engine::Ref<engine::SpriteRenderer> sprite_renderer_;
  std::int32_t id_ = 0;
  std::string name_;
  std::string description_;
  std::int32_t profit_ = 0;
  engine::AssetRef<Item> item_profit_;
  bool crystall_profit_ = false;
};

// The script and name that animals, decorations and trees keep as plain stored values.
template <class Derived>
class StoredScriptKind : public BuildableKind<Derived> {
 public:
  engine::Component* ObjectScript() const override { return object_script_.get(); }
  void set_ObjectScript(engine::Component* value) override { object_script_ = value; }
  const std::string& objectName() const override { return object_name_; }
  void set_objectName(std::string value) override { object_name_ = std::move(value); }

  // Kinds built on this class chain to this Fields, not to BuildableKind's, or the script and the
  // name would be skipped.
  template <class V>
  void Fields(V& v) {
    BuildableKind<Derived>::Fields(v);
    v("ObjectScript", object_script_);
    v("objectName", object_name_);
  }

 private:
  engine::Ref<engine::Component> object_script_;
  std::string object_name_;
};

}  // namespace farm
