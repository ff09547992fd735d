/*
 * Feeds the stats events to a LevelUpWatch and, when that reports a level-up, fills the texts and
 * the entry row and opens the window. Money and crystal events only update the watch; the level
 * event, which PlayerStats raises after both on a level-up, makes it give out the amounts paid.
 * Handles to the copied entries are kept so that the next showing can remove them.
 */
#include "game/progression/LevelUpWindow.hpp"

#include "engine/assets/Catalogue.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

namespace {

void Write(const engine::Ref<engine::Text>& widget, std::string text) {
  if (engine::Text* t = widget.get()) t->text = std::move(text);
}

}  // namespace

void LevelUpWindow::OnFirstFrame() {
  WireClick<Window>(CloseB.get(), *this, &Window::Close);
  events_.Add(EventsManager::GameLoadedHandler, this, &LevelUpWindow::OnGameLoaded);
  events_.Add(EventsManager::onMoneyChange, this, &LevelUpWindow::OnMoney);
  events_.Add(EventsManager::onCrystalChange, this, &LevelUpWindow::OnCrystals);
  events_.Add(EventsManager::onLevelUp, this, &LevelUpWindow::OnLevelUp);
}

void LevelUpWindow::OnDestroyed() {
  events_.Clear();
}

void LevelUpWindow::OnGameLoaded() {
  level_ups_.Loaded();
}

void LevelUpWindow::OnMoney(std::int32_t money) {
  level_ups_.Money(money);
}

void LevelUpWindow::OnCrystals(std::int32_t crystals) {
  level_ups_.Crystals(crystals);
}

void LevelUpWindow::OnLevelUp(std::int32_t level) {
  if (const std::optional<LevelUpWatch::Reached> reached = level_ups_.Level(level)) Show(*reached);
}

std::vector<const BuildableObject*> LevelUpWindow::UnlockedAt(std::int32_t level) const {
  std::vector<const BuildableObject*> found;
  const auto* catalogue = scene().Service<engine::Catalogue>();
  if (catalogue == nullptr) return found;
  for (const BuildableObject* record : catalogue->All<BuildableObject>()) {
    // Equality keeps the list to what is new: an entry with MinLevel 3 appears on reaching level 3
    // and not again at level 4.
    if (record->MinLevel == level) found.push_back(record);
  }
  return found;
}

void LevelUpWindow::Show(const LevelUpWatch::Reached& reached) {
  shown_ = reached;
  Write(LevelT, std::to_string(reached.level));
  Write(MoneyT, "+" + std::to_string(reached.money));
  Write(CrystalsT, "+" + std::to_string(reached.crystals));
  ShowEntries(UnlockedAt(reached.level));
  Open();
}

void LevelUpWindow::ShowEntries(const std::vector<const BuildableObject*>& entries) {
  for (const engine::Ref<engine::SceneObject>& entry : entries_) {
    // A handle reads as none once its object has left the scene, so only entries still there are
    // destroyed.
    if (engine::SceneObject* gone = entry.get()) scene().Destroy(*gone);
  }
  entries_.clear();
  unlocked_names_.clear();
  // A negative maxEntries is raised to 0 before the cast; as an unsigned size, -1 would become
  // huge and lift the limit.
  const std::size_t count =
      std::min(entries.size(), static_cast<std::size_t>(std::max<std::int32_t>(0, maxEntries)));
  if (UnlockedCaption) UnlockedCaption->SetActive(count > 0);
  if (!Unlocked || !entryTemplate) return;
  for (std::size_t i = 0; i < count; ++i) {
    const BuildableObject& record = *entries[i];
    engine::SceneObject& entry = scene().Copy(*entryTemplate, Unlocked.get());
    entry.SetActive(true);
    // Side by side, the row's middle between the first and the last.
    if (auto* rect = entry.GetComponent<engine::RectTransform>()) {
      // Three entries 136 apart stand at -136, 0 and 136, two at -68 and 68. Inside the loop count
      // is at least 1, so count - 1 cannot wrap.
      const float offset =
          (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * entrySpacing;
      rect->SetAnchoredPosition({offset, rect->anchoredPosition.y});
    }
    if (engine::SceneObject* picture = entry.Find("Picture")) {
      if (auto* image = picture->GetComponent<engine::Image>())
        image->SetSprite(record.Preview.get());
    }
    if (engine::SceneObject* name = entry.Find("Name")) {
      if (auto* text = name->GetComponent<engine::Text>()) text->text = record.Name;
    }
    entries_.emplace_back(entry);
    unlocked_names_.push_back(record.Name);
  }
}

}  // namespace farm
