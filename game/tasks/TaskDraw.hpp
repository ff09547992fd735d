// What a fresh collect task draws from the resource catalogue: its plant (any plant template
// but the first), its prize (an item record, or a shop entry, which gives no prize) and its
// count (0 to 9).
#pragma once

#include <optional>
#include <vector>

#include "engine/assets/Asset.hpp"
#include "engine/platform/Random.hpp"

namespace farm {

class Item;
class Plant;

// The Plant components of the catalogue's plant templates, in catalogue order.
std::vector<Plant*> PlantTemplates(const std::vector<engine::Asset*>& catalogue);
// The plant template of that asset name, or none.
Plant* FindPlantTemplate(const std::vector<engine::Asset*>& catalogue, std::string_view name);

// The item record of that asset name, or none.
Item* FindPrize(const std::vector<engine::Asset*>& catalogue, std::string_view name);

struct TaskContent {
  Plant* plant = nullptr;
  Item* prize = nullptr;  // none when the draw fell on a shop entry
  int count = 0;
};

// Draws a task's prize alone (a restored task keeps its plant and count).
Item* DrawPrize(const std::vector<engine::Asset*>& catalogue, engine::Random& random);
// Draws a whole task; none when the catalogue holds fewer than two plant templates.
std::optional<TaskContent> DrawTask(const std::vector<engine::Asset*>& catalogue,
                                    engine::Random& random);

}  // namespace farm
