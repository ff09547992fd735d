#include "game/tasks/TaskDraw.hpp"

#include "engine/assets/Record.hpp"
#include "engine/assets/TemplateAsset.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/farm/Item.hpp"
#include "game/farm/Plant.hpp"

namespace farm {

std::vector<Plant*> PlantTemplates(const std::vector<engine::Asset*>& catalogue) {
  std::vector<Plant*> plants;
  for (engine::Asset* asset : catalogue) {
    const auto* tmpl = dynamic_cast<const engine::TemplateAsset*>(asset);
    if (tmpl == nullptr) continue;
    if (Plant* plant = tmpl->root().GetComponent<Plant>()) plants.push_back(plant);
  }
  return plants;
}

Plant* FindPlantTemplate(const std::vector<engine::Asset*>& catalogue, std::string_view name) {
  for (engine::Asset* asset : catalogue) {
    const auto* tmpl = dynamic_cast<const engine::TemplateAsset*>(asset);
    if (tmpl == nullptr || tmpl->name() != name) continue;
    // The first template of the name decides, as every lookup by name does.
    return tmpl->root().GetComponent<Plant>();
  }
  return nullptr;
}

Item* FindPrize(const std::vector<engine::Asset*>& catalogue, std::string_view name) {
  for (engine::Asset* asset : catalogue) {
    if (asset->name() != name) continue;
    if (auto* item = dynamic_cast<Item*>(asset)) return item;
  }
  return nullptr;
}

Item* DrawPrize(const std::vector<engine::Asset*>& catalogue, engine::Random& random) {
  // Item records first, then the shop entries: an entry in the pool is a draw without prize.
  std::vector<engine::Asset*> pool;
  for (engine::Asset* asset : catalogue) {
    if (dynamic_cast<Item*>(asset) != nullptr) pool.push_back(asset);
  }
  for (engine::Asset* asset : catalogue) {
    if (dynamic_cast<BuildableObject*>(asset) != nullptr) pool.push_back(asset);
  }
  if (pool.empty()) return nullptr;
  const int r = random.Range(0, static_cast<int>(pool.size()) - 1);
  return dynamic_cast<Item*>(pool[static_cast<std::size_t>(r)]);
}

std::optional<TaskContent> DrawTask(const std::vector<engine::Asset*>& catalogue,
                                    engine::Random& random) {
  const std::vector<Plant*> plants = PlantTemplates(catalogue);
  // The first plant template is never drawn, so a task needs a second one.
  if (plants.size() < 2) return std::nullopt;
  TaskContent content;
  content.plant =
      plants[static_cast<std::size_t>(random.Range(1, static_cast<int>(plants.size()) - 1))];
  content.prize = DrawPrize(catalogue, random);
  content.count = random.Range(0, 9);
  return content;
}

}  // namespace farm
