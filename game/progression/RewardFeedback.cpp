/*
 * Turns reward events into pictures that fly to the HUD, and holds the counters back until those
 * land. Handlers work out what a payment brought and from which screen point, and pass it to Send,
 * which queues it and switches the component on. Each frame then advances the queue, lands what
 * has arrived, moves the widgets and switches the component off once the queue is idle. The queue
 * is the shared state: ShowCounters takes what it still holds pending from the player's real
 * numbers. Handlers that start flights do nothing until the game-loaded event has come.
 */
#include "game/progression/RewardFeedback.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/audio/SoundPlayer.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/AnimationSwitch.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Buildable.hpp"
#include "game/farm/Item.hpp"
#include "game/progression/PlayerStats.hpp"
#include "game/progression/UIManager.hpp"

namespace farm {

namespace {

using Kind = RewardFlight::Kind;

// An item gets white only as a fallback, since ShowFlights hides its amount.
engine::Color AmountColour(Kind kind) {
  switch (kind) {
    case Kind::Money:
      return {1.0f, 0.86f, 0.25f, 1};
    case Kind::Crystals:
      return {0.5f, 0.92f, 1.0f, 1};
    case Kind::Exp:
      return {0.78f, 1.0f, 0.5f, 1};
    case Kind::Item:
      break;
  }
  return engine::Color::White();
}

void Write(const engine::Ref<engine::Text>& widget, std::string text) {
  if (engine::Text* t = widget.get()) t->text = std::move(text);
}

constexpr float kScaleSteps = 20;

// Gives null both when the child is missing and when it lacks the component, so a template without
// an icon or amount still flies.
template <class T>
T* Below(engine::SceneObject& root, const char* name) {
  engine::SceneObject* child = root.Find(name);
  return child != nullptr ? child->GetComponent<T>() : nullptr;
}

}  // namespace

void RewardFeedback::ApplyTiming() {
  // The queue's own `most` is passed back unchanged, because no scene field sets it.
  queue_.SetTiming({stagger, rise, flight, queue_.timing().most});
}

void RewardFeedback::OnFirstFrame() {
  ApplyTiming();
  events_.Add(EventsManager::onCollected, this, &RewardFeedback::OnCollected);
  events_.Add(EventsManager::onBuilded, this, &RewardFeedback::OnBuilded);
  events_.Add(EventsManager::GetItemHandler, this, &RewardFeedback::OnPrize);
  events_.Add(EventsManager::onBuildableToInventory, this, &RewardFeedback::OnToInventory);
  events_.Add(EventsManager::GameLoadedHandler, this, &RewardFeedback::OnGameLoaded);
  events_.Add(EventsManager::onMoneyChange, this, &RewardFeedback::OnMoney);
  events_.Add(EventsManager::onCrystalChange, this, &RewardFeedback::OnCrystals);
  events_.Add(EventsManager::onExpUp, this, &RewardFeedback::OnExp);
  events_.Add(EventsManager::onLevelUp, this, &RewardFeedback::OnLevelUp);
  // Nothing flies yet.
  SetEnabled(false);
}

void RewardFeedback::OnDestroyed() {
  events_.Clear();
}

// With animations skipped the reward lands at once and never enters the queue, so nothing is held
// back from the counters.
void RewardFeedback::Send(RewardFlight sent) {
  if (engine::AnimationsSkipped(scene())) {
    Land({sent});
    return;
  }
  // What one payment brings rises side by side rather than on top of each other: the second
  // to the left of the first, the third to the right, and so on.
  const std::int64_t frame = scene().time().frame;
  // The point is compared before it is shifted, and burst_from_ keeps the unshifted one. Callers
  // must therefore pass exactly the same point for rewards that belong together.
  if (burst_frame_ == frame && burst_from_ == sent.from) {
    ++burst_;
  } else {
    burst_frame_ = frame;
    burst_from_ = sent.from;
    burst_ = 0;
  }
  if (burst_ > 0) {
    // Integer division pairs the offsets: bursts 1, 2, 3 and 4 give -1, +1, -2 and +2. With a
    // spacing of 64 and a canvas scale of 1 that is 64 left, 64 right, 128 left and 128 right.
    const float side = (burst_ % 2 == 1 ? -1.0f : 1.0f) * static_cast<float>((burst_ + 1) / 2);
    sent.from.x += side * burstSpacing * CanvasScale();
  }
  queue_.Push(sent);
  SetEnabled(true);
  // Runs after the push, so the new reward already counts as pending and the counter drops back by
  // it at once. An item has no counter and writes nothing.
  ShowCounters(sent.kind == Kind::Money, sent.kind == Kind::Crystals, sent.kind == Kind::Exp);
}

// The order matters: flights that landed this frame are gone from the air when ShowFlights runs,
// so their widgets are hidden before the component switches itself off and gets no more frames.
void RewardFeedback::OnFrame() {
  Land(queue_.Advance(scene().delta()));
  ShowFlights();
  if (queue_.Idle()) SetEnabled(false);
}

void RewardFeedback::Land(const std::vector<RewardFlight>& flights) {
  if (flights.empty()) return;
  bool money = false;
  bool crystals = false;
  bool exp = false;
  for (const RewardFlight& f : flights) {
    landed_.push_back(f);
    // Keeps the latest 32: the 33rd landing drops the oldest.
    if (landed_.size() > kLandedKept) landed_.pop_front();
    money = money || f.kind == Kind::Money;
    crystals = crystals || f.kind == Kind::Crystals;
    exp = exp || f.kind == Kind::Exp;
  }
  ShowCounters(money, crystals, exp);
  // One sound for the whole batch, however many flights land in the same frame; experience and
  // items land silently.
  if (money || crystals) {
    if (auto* player = scene().Service<engine::SoundPlayer>()) player->Play(landingSound);
  }
}

// A spare may have been destroyed since it was put back, so dead references are dropped until a
// live one turns up. Only then is the template copied; without a template the result is null.
engine::SceneObject* RewardFeedback::TakeWidget() {
  while (!spare_.empty()) {
    engine::Ref<engine::SceneObject> widget = spare_.back();
    spare_.pop_back();
    if (widget) return widget.get();
  }
  if (!flightTemplate) return nullptr;
  return &scene().Copy(*flightTemplate, &object());
}

// Works in two passes: first it takes back the widgets of flights no longer in the air, then it
// places one for each flight that is. Doing it in this order lets a flight that starts now reuse a
// widget freed in the same frame.
void RewardFeedback::ShowFlights() {
  // Widgets of flights that have landed go back to the spares.
  for (auto it = widgets_.begin(); it != widgets_.end();) {
    const bool up = std::any_of(queue_.inAir().begin(), queue_.inAir().end(),
                                [&](const FeedbackQueue::InAir& f) { return f.id == it->first; });
    if (up) {
      ++it;
      continue;
    }
    if (engine::SceneObject* widget = it->second.root.get()) {
      widget->SetActive(false);
      spare_.push_back(it->second.root);
    }
    it = widgets_.erase(it);
  }
  const float scale = CanvasScale();
  // Where each kind lands this frame, worked out once for all the flights of that kind.
  std::optional<engine::Vec2> targets[4];
  for (const FeedbackQueue::InAir& f : queue_.inAir()) {
    // The kind's number is the index, so the values of Kind have to stay within 0 to 3.
    std::optional<engine::Vec2>& target = targets[static_cast<int>(f.flight.kind)];
    if (!target) target = TargetOf(f.flight.kind);
    // Creates an empty slot for a flight seen for the first time. If no widget can be had, the
    // slot stays empty and the next frame tries again.
    FlightWidget& slot = widgets_[f.id];
    if (!slot.root) {
      engine::SceneObject* widget = TakeWidget();
      if (widget == nullptr) continue;
      slot.root = engine::Ref<engine::SceneObject>(widget);
      widget->SetActive(true);
      if (auto* icon = Below<engine::Image>(*widget, "Icon")) icon->SetSprite(f.flight.icon);
      slot.amount = nullptr;
      if (auto* amount = Below<engine::Text>(*widget, "Amount")) {
        // Set both ways, because a reused widget may last have carried an item, with its amount
        // hidden.
        amount->object().SetActive(f.flight.kind != Kind::Item);
        amount->text = "+" + std::to_string(f.flight.amount);
        amount->color = AmountColour(f.flight.kind);
        slot.amount = engine::Ref<engine::SceneObject>(&amount->object());
      }
    }
    engine::SceneObject& widget = *slot.root;
    // The pose is worked out afresh from the elapsed time, so a target that moves in mid-flight is
    // followed. The rise is given in reference pixels and scaled to the screen's.
    const FlightPose pose =
        PoseOf(f.elapsed, queue_.timing(), f.flight.from, *target, riseHeight * scale);
    widget.transform().SetPosition({pose.at.x, pose.at.y, 0});
    // In steps of a twentieth: the icon's picture at each size is made once and kept, not
    // scaled afresh every frame.
    const float scale_step = std::round(pose.scale * kScaleSteps) / kScaleSteps;
    widget.transform().SetLocalScale({scale_step, scale_step, 1});
    // The amount keeps its size beside the icon, so its text is drawn once for the flight
    // rather than again at every size it passes.
    if (engine::SceneObject* amount = slot.amount.get(); amount != nullptr && scale_step > 0) {
      amount->transform().SetLocalScale({1 / scale_step, 1 / scale_step, 1});
    }
    engine::FadeGroup* fade = slot.fade.get();
    if (fade == nullptr) {
      fade = widget.GetComponent<engine::FadeGroup>();
      if (fade == nullptr) fade = &widget.AddComponent<engine::FadeGroup>();
      slot.fade = engine::Ref<engine::FadeGroup>(fade);
    }
    fade->opacity = pose.opacity;
    // Keeps a reward passing over a button from taking the press meant for it.
    fade->catchesInput = false;
  }
}

// Reads the stats rather than an event's argument, so it can be called at any moment. With 500
// money and 25 on its way it writes 475. Without stats or HUD it leaves the display alone.
void RewardFeedback::ShowCounters(bool money, bool crystals, bool exp) const {
  const PlayerStats* stats = PlayerStats::ps;
  UIManager* hud = UIManager::ui.get();
  if (stats == nullptr || hud == nullptr) return;
  if (money) {
    Write(hud->MoneyT, std::to_string(std::int64_t{stats->Money} - queue_.Pending(Kind::Money)));
  }
  if (crystals) {
    Write(hud->CrystalsT,
          std::to_string(std::int64_t{stats->Crystals} - queue_.Pending(Kind::Crystals)));
  }
  if (exp) {
    // A level-up can leave less experience than is still flying: 10 held with 25 pending would be
    // -15, so it shows 0.
    const std::int64_t shown = std::max<std::int64_t>(0, stats->Exp - queue_.Pending(Kind::Exp));
    Write(hud->AllExpT, std::to_string(shown));
    Write(hud->ExpT,
          std::to_string(shown) + "/" + std::to_string(std::int64_t{stats->Level} * 100));
    // Only the value is set here; the bar's maximum is the HUD's to change when the level does.
    if (engine::Slider* bar = hud->ExpS.get()) bar->SetValue(static_cast<float>(shown));
  }
}

float RewardFeedback::CanvasScale() const {
  const engine::Canvas* canvas = engine::Canvas::Of(object());
  return canvas != nullptr ? canvas->scaleFactor() : 1.0f;
}

// Without a canvas a screen of 1280 by 720 is assumed, which gives the point 640, 360.
engine::Vec2 RewardFeedback::ScreenCentre() const {
  const engine::Canvas* canvas = engine::Canvas::Of(object());
  const engine::Vec2 size = canvas != nullptr ? canvas->screenSize() : engine::Vec2{1280, 720};
  return {size.x / 2, size.y / 2};
}

engine::Vec2 RewardFeedback::ScreenPointOf(const Buildable& buildable) const {
  const engine::Camera* camera = engine::Camera::Main(scene());
  if (camera == nullptr) return ScreenCentre();
  const engine::Vec3 at = buildable.transform().position() + engine::Vec3{0, objectLift, 0};
  return camera->WorldToScreen(at).xy();
}

// A new kind needs its own case here, since the pointer starts null and is followed right after
// the switch.
engine::Vec2 RewardFeedback::TargetOf(Kind kind) const {
  const engine::Ref<engine::RectTransform>* target = nullptr;
  switch (kind) {
    case Kind::Money:
      target = &MoneyTarget;
      break;
    case Kind::Crystals:
      target = &CrystalsTarget;
      break;
    case Kind::Exp:
      target = &ExpTarget;
      break;
    case Kind::Item:
      target = &ItemTarget;
      break;
  }
  const engine::RectTransform* rect = target->get();
  // A target that is missing or hidden counts as folded away. If the folded one cannot be used
  // either, the item flies to the middle of the screen, as the other kinds do without their
  // counters.
  if (kind == Kind::Item && (rect == nullptr || !rect->object().activeInHierarchy())) {
    rect = ItemTargetFolded.get();
  }
  if (rect == nullptr || !rect->object().activeInHierarchy()) return ScreenCentre();
  const engine::ScreenRect r = rect->rect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

const engine::Sprite* RewardFeedback::IconOf(Kind kind) const {
  switch (kind) {
    case Kind::Money:
      return MoneyIcon.get();
    case Kind::Crystals:
      return CrystalsIcon.get();
    case Kind::Exp:
      return ExpIcon.get();
    case Kind::Item:
      break;
  }
  return nullptr;
}

// Both rewards use one point, so Send sees a single burst: the profit rises from the point itself
// and the experience to its left. With `money` false only the experience flies.
void RewardFeedback::SendPay(const Buildable& buildable, bool money) {
  const engine::Vec2 from = ScreenPointOf(buildable);
  if (money && buildable.Profit() != 0) {
    const Kind kind = buildable.CrystallProfit() ? Kind::Crystals : Kind::Money;
    Send({kind, buildable.Profit(), IconOf(kind), from});
  }
  if (buildable.buildableObject && buildable.buildableObject->Exp != 0) {
    Send({Kind::Exp, buildable.buildableObject->Exp, IconOf(Kind::Exp), from});
  }
}

// The player's stats pay a collect's profit whatever the kind, and its record's experience.
void RewardFeedback::OnCollected(Buildable* buildable) {
  if (buildable == nullptr || !level_ups_.loaded()) return;
  SendPay(*buildable, true);
  if (const Item* item = buildable->ItemProfit()) {
    // The object has not moved within this call, so the point matches SendPay's. After a profit
    // and experience the item is third and rises to the right.
    Send({Kind::Item, 1, item->Icon.get(), ScreenPointOf(*buildable)});
  }
}

// A placement pays its record's experience, and its profit unless it is a crop. Objects
// rebuilt from the save come before the game has loaded and fly nowhere.
void RewardFeedback::OnBuilded(Buildable* buildable) {
  if (buildable == nullptr || !level_ups_.loaded()) return;
  SendPay(*buildable, buildable->type() != Buildable::Type::Plant);
}

// The prize starts from the middle of the sender's rectangle, or of the screen when there is no
// sender or it has no rectangle.
void RewardFeedback::OnPrize(engine::Component* sender, Item* item) {
  if (item == nullptr || !level_ups_.loaded()) return;
  engine::Vec2 from = ScreenCentre();
  if (sender != nullptr) {
    if (const auto* rect = sender->object().GetComponent<engine::RectTransform>()) {
      const engine::ScreenRect r = rect->rect();
      from = {r.x + r.w / 2, r.y + r.h / 2};
    }
  }
  Send({Kind::Item, 1, item->Icon.get(), from});
}

void RewardFeedback::OnToInventory(Buildable*, const engine::Sprite* icon) {
  if (!level_ups_.loaded()) return;
  Send({Kind::Item, 1, icon, ScreenCentre()});
}

void RewardFeedback::OnGameLoaded() {
  level_ups_.Loaded();
}

// The HUD has just written the new number; while rewards are on their way it shows less.
void RewardFeedback::OnMoney(std::int32_t money) {
  // The watch gets every balance, whether or not anything is flying, because OnLevelUp relies on
  // it for what the level paid.
  level_ups_.Money(money);
  if (queue_.Pending(Kind::Money) != 0) ShowCounters(true, false, false);
}

void RewardFeedback::OnCrystals(std::int32_t crystals) {
  level_ups_.Crystals(crystals);
  if (queue_.Pending(Kind::Crystals) != 0) ShowCounters(false, true, false);
}

// The announced value is not needed: ShowCounters reads the experience from the stats.
void RewardFeedback::OnExp(std::int32_t) {
  if (queue_.Pending(Kind::Exp) != 0) ShowCounters(false, false, true);
}

void RewardFeedback::OnLevelUp(std::int32_t level) {
  const std::optional<LevelUpWatch::Reached> reached = level_ups_.Level(level);
  if (!reached) return;
  const engine::Vec2 centre = ScreenCentre();
  // Both start from the centre in one frame, so the crystals rise to the left of the money.
  if (reached->money > 0) Send({Kind::Money, reached->money, IconOf(Kind::Money), centre});
  if (reached->crystals > 0) {
    Send({Kind::Crystals, reached->crystals, IconOf(Kind::Crystals), centre});
  }
}

}  // namespace farm
