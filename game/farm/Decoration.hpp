// Decoration: a plain kind, ready from its first frame, with no timer and nothing to collect.
#pragma once

#include "game/farm/BuildableKind.hpp"

namespace farm {

class Decoration : public StoredScriptKind<Decoration> {
 public:
  static constexpr const char* kTypeName = "Decoration";

  Type type() const override { return Type::Decoration; }
  void set_type(Type) override {}
  void OnFirstFrame() override { set_Ready(true); }
  pugi::xml_node GetElement(pugi::xml_node parent) const override;

  template <class V>
  void Fields(V& v) {
    StoredScriptKind<Decoration>::Fields(v);
  }
};

}  // namespace farm
