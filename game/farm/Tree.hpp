// Tree: a plain kind like a decoration; it differs only in its class and its save element.
#pragma once

#include "game/farm/BuildableKind.hpp"

namespace farm {

// The type has no tree value: a tree counts as a decoration everywhere the game branches on it.
class Tree : public StoredScriptKind<Tree> {
 public:
  static constexpr const char* kTypeName = "Tree";

  Type type() const override { return Type::Decoration; }
  void set_type(Type) override {}
  void OnFirstFrame() override { set_Ready(true); }
  pugi::xml_node GetElement(pugi::xml_node parent) const override;

  template <class V>
  void Fields(V& v) {
    StoredScriptKind<Tree>::Fields(v);
  }
};

}  // namespace farm
