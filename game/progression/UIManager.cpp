/*
 * Writes the player's numbers to the HUD as events announce them and switches the overlays. Each
 * widget is optional, and a missing one is passed over. The loading screen goes up at the first
 * frame and is faded by a routine that the game-loaded event starts.
 */
#include "game/progression/UIManager.hpp"

#include <algorithm>
#include <string>

#include "engine/scene/Scene.hpp"
#include "game/core/EventsManager.hpp"
#include "game/progression/PlayerStats.hpp"

namespace farm {

engine::Ref<UIManager> UIManager::ui;

namespace {

void Show(const engine::Ref<engine::Text>& widget, std::string text) {
  if (engine::Text* t = widget.get()) t->text = std::move(text);
}

// Level × 100 without overflow, as the bar and the experience text show it.
std::int64_t Threshold(std::int32_t level) {
  return std::int64_t{level} * 100;
}

}  // namespace

void UIManager::OnCreate() {
  ui = engine::Ref<UIManager>(*this);
  events_.Add(EventsManager::GameLoadedHandler, this, &UIManager::HideLoadScreen);
  events_.Add(EventsManager::onLevelUp, this, &UIManager::UpdateLevel);
  events_.Add(EventsManager::onExpUp, this, &UIManager::UpdateExp);
  events_.Add(EventsManager::onMoneyChange, this, &UIManager::UpdateMoney);
  events_.Add(EventsManager::onCrystalChange, this, &UIManager::UpdateCrystals);
}

void UIManager::OnFirstFrame() {
  if (engine::FadeGroup* screen = LoadScreen.get()) {
    screen->object().SetActive(true);
    screen->opacity = 1.0f;
    screen->catchesInput = true;
  }
}

void UIManager::OnDestroyed() {
  events_.Clear();
}

// The bar starts again from empty with the new maximum, 300 for level 3; the experience itself
// arrives through UpdateExp.
void UIManager::UpdateLevel(std::int32_t lvl) {
  Show(LevelT, std::to_string(lvl));
  if (engine::Slider* bar = ExpS.get()) {
    bar->SetValue(0);
    bar->SetMaxValue(static_cast<float>(Threshold(lvl)));
  }
}

void UIManager::UpdateExp(std::int32_t exp) {
  Show(AllExpT, std::to_string(exp));
  if (engine::Slider* bar = ExpS.get()) bar->SetValue(static_cast<float>(exp));
  // The threshold comes from the level the stats hold now; without stats, from the bar.
  std::int64_t threshold = 0;
  if (PlayerStats::ps != nullptr) {
    threshold = Threshold(PlayerStats::ps->Level);
  } else if (const engine::Slider* bar = ExpS.get()) {
    threshold = static_cast<std::int64_t>(bar->maxValue());
  }
  Show(ExpT, std::to_string(exp) + "/" + std::to_string(threshold));
}

void UIManager::UpdateMoney(std::int32_t money) {
  Show(MoneyT, std::to_string(money));
}

void UIManager::UpdateCrystals(std::int32_t crystals) {
  Show(CrystalsT, std::to_string(crystals));
}

void UIManager::NotConnectedWarn(bool show) {
  if (engine::SceneObject* overlay = NCW.get()) overlay->SetActive(show);
}

void UIManager::Error(bool show) {
  ShowError(show, false);
}

void UIManager::SaveError(bool show) {
  ShowError(show, true);
}

void UIManager::ShowError(bool show, bool save) {
  if (engine::Text* body = ErrorT.get(); body != nullptr && show) {
    // The scene's own text is kept the first time an error shows, before a save's text can replace
    // it. A later ordinary error then gets it back.
    if (!error_text_) error_text_ = body->text;
    const std::string& text = save && !SaveErrorText.empty() ? SaveErrorText : *error_text_;
    if (body->text != text) body->text = text;
  }
  if (engine::SceneObject* overlay = ErrorG.get()) overlay->SetActive(show);
}

void UIManager::OtherGameWarn(bool show, const std::string& text) {
  if (show) Show(OtherGameT, text);
  if (engine::SceneObject* overlay = OtherGameW.get()) overlay->SetActive(show);
}

void UIManager::HideLoadScreen() {
  // A second game-loaded event while the screen fades changes nothing.
  if (fading_ || !LoadScreen) return;
  fading_ = true;
  StartRoutine(FadeLoadScreen());
}

engine::Routine UIManager::FadeLoadScreen() {
  co_await engine::Milliseconds{500};
  // The screen is checked again after every wait, since it may be destroyed while the routine
  // sleeps.
  while (LoadScreen && LoadScreen->opacity > 0.001f) {
    // Each pass removes a share of what is left: a frame of 0.016 seconds takes 16%, so 1 becomes
    // 0.84. The cap stops a frame longer than a tenth of a second from making the opacity
    // negative.
    const float step = std::min(1.0f, scene().delta() * 10.0f);
    LoadScreen->opacity *= 1.0f - step;
    co_await engine::Milliseconds{1};
  }
  // The screen stays in place, all but transparent, and lets the pointer through.
  if (LoadScreen) LoadScreen->catchesInput = false;
  // Another game-loaded event may now start the routine again; with the opacity already at the
  // limit it skips the loop.
  fading_ = false;
}

}  // namespace farm
