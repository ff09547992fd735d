// InfoTechnique: the record of one farm machine: its name, the caption and kind of its ring
// button, the fuel it spends and its driving speed.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/assets/Record.hpp"
#include "engine/scene/Fields.hpp"

namespace farm {

class InfoTechnique : public engine::RecordOf<InfoTechnique> {
 public:
  static constexpr const char* kTypeName = "InfoTechnique";

  enum class TypeCollect : std::int32_t { Plants = 0, Other = 1 };
  enum class TypeFuel : std::int32_t { OrdinaryDiesel = 0, HighoctaneDiesel = 1 };

  std::string techniqueName = "Название";
  std::string txtCollectBtn = "Собрать растения";
  TypeCollect typeCollect = TypeCollect::Plants;
  TypeFuel typeFuel = TypeFuel::OrdinaryDiesel;
  std::int32_t litersFuel = 5;
  std::int32_t maxLitersFuel = 50;
  // Fuel spent per crop the ring button harvests.
  std::int32_t consumptionFuel = 1;
  // Plot units per second.
  float speedMove = 2;

  template <class V>
  void Fields(V& v) {
    v("techniqueName", techniqueName);
    v("txtCollectBtn", txtCollectBtn);
    v("typeCollect", typeCollect);
    v("typeFuel", typeFuel);
    v("litersFuel", litersFuel);
    v("maxLitersFuel", maxLitersFuel);
    v("consumptionFuel", consumptionFuel);
    v("speedMove", speedMove);
  }
};

}  // namespace farm

template <>
struct engine::EnumNames<farm::InfoTechnique::TypeCollect> {
  static constexpr engine::EnumName kNames[] = {{"Plants", 0}, {"Other", 1}};
  static std::span<const engine::EnumName> names() { return kNames; }
};

template <>
struct engine::EnumNames<farm::InfoTechnique::TypeFuel> {
  static constexpr engine::EnumName kNames[] = {{"OrdinaryDiesel", 0}, {"HighoctaneDiesel", 1}};
  static std::span<const engine::EnumName> names() { return kNames; }
};
