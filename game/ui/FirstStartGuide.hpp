// The first-start guide: on a game that starts with nothing saved, a short text at the top of
// the screen and an arrow walk the player through the first crop, one step at a time (the
// shop, Растения → Грядки, the bed, Купить, drag and the green tick, wheat on the bed, the wait
// until it is ripe with the time left, the press and hold, the task rows). Each step ends when
// the player does it; "Пропустить" ends the guide. The arrow points at the control where it
// is now (the shop button, or the arrow that unfolds the bottom panel while it is folded).
//
// It only watches: nothing of it catches a press but its own button, and it changes nothing
// the game decides. A window off its road (the inventory, the settings, a level-up) hides it
// until it closes, so its button never stands over one. It shows on the first start only: a
// guide the player left unfinished does not come back with the saved game, and one finished or
// skipped is kept so in the preferences ("GuideDone") and never shows again, even should a later
// start find nothing saved. Once done it is switched off and costs a frame nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/ui/GuideSteps.hpp"
#include "game/ui/OpenWindows.hpp"

namespace engine {
class Sprite;
}

namespace farm {

class Buildable;
class SectionButton;
class SubSectionButton;
class Window;

class FirstStartGuide : public engine::ComponentOf<FirstStartGuide> {
 public:
  static constexpr const char* kTypeName = "FirstStartGuide";
  static constexpr const char* kDoneKey = "GuideDone";

  // The text box (shown while a step is), its text, its skip button and the arrow.
  engine::Ref<engine::SceneObject> Box;
  engine::Ref<engine::Text> GuideT;
  engine::Ref<engine::Button> SkipB;
  engine::Ref<engine::RectTransform> Arrow;
  // Plot units above an object's footprint where the arrow's tip points.
  float objectLift = 0.7f;

  const GuideSteps& steps() const { return steps_; }
  // What the arrow points at now: the control's or object's name, empty when it is hidden.
  const std::string& pointsAt() const { return points_at_; }
  // Shows the first step, unless the guide was finished or skipped (at this start or an
  // earlier one). The game's first start (nothing saved) begins it as the game has loaded.
  void Begin();
  // Ends the guide for good.
  void Skip();

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("Box", Box);
    v("GuideT", GuideT);
    v("SkipB", SkipB);
    v("Arrow", Arrow);
    v("objectLift", objectLift);
  }

 private:
  // Where the arrow may point, most specific first: a control's path (its end, as in the
  // scene; the first of its objects that is active) or one of the plot's objects.
  struct Target {
    std::string path;
    std::vector<engine::Ref<engine::SceneObject>> objects;
  };

  void OnGameLoaded();
  void OnOpenShop();
  void OnSubSection(SubSectionButton* button);
  void OnBuy(Buildable* buildable, const engine::Sprite* sprite, std::int32_t price, bool crystal);
  void OnSuccesBuy(Buildable* buildable);
  void OnBuilded(Buildable* buildable);
  void OnCollected(Buildable* buildable);
  void OnOpenWindow(Window* window);
  void OnCloseWindow(Window* window);
  void OnSection(SectionButton* button);
  // The interface changed (a window, a section): controls may have been made or shown.
  void LookAgain();
  void FindTargets();
  void Did(GuideAction action);
  void ShowStep();
  // A finished or skipped guide is kept so in the preferences.
  void Keep() const;
  // The crop the last steps speak of: a wheat on the plot (a ripe one first when `ripe`).
  Buildable* Crop(bool ripe) const;
  bool PointAt(const Target& target);
  void PointAtScreen(engine::Vec2 tip);
  void HideArrow();
  bool Hidden() const { return !off_road_.empty(); }

  GuideSteps steps_;
  std::vector<Target> targets_;
  std::string points_at_;
  engine::Vec2 arrow_at_{-1, -1};
  // The last frame in which the step's controls are looked up again.
  std::int64_t look_again_until_ = -1;
  // The windows off the guide's road open now.
  OpenWindows off_road_;
  EventSubscriptions events_;
};

}  // namespace farm
