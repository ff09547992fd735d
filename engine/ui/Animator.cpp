/*
 * Starts, advances and ends clips that change an object's scale, opacity or position. SetTrigger
 * and SetBool pick the matching clips and hand their indexes to Play, which poses the start at
 * once and records the clip in playing_. OnFrame then adds the frame time to each record, poses
 * the target again and calls Finish once the time is up. A record holds an index into clips, and
 * the target is looked up anew each frame.
 */
#include "engine/ui/Animator.hpp"

#include <algorithm>

#include "engine/scene/Scene.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {

// SmoothStep keeps 0, 0.5 and 1 in place and slows the ends: t = 0.25 gives 0.15625.
float Ease(Easing easing, float t) {
  return easing == Easing::SmoothStep ? t * t * (3 - 2 * t) : t;
}

}  // namespace

void Animator::SetTrigger(const std::string& name) {
  trigger_history_.push_back(name);
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (!clips[i].trigger.empty() && clips[i].trigger == name) Play(i);
  }
}

void Animator::SetBool(const std::string& name, bool value) {
  auto it = flags_.find(name);
  // A flag not seen before counts as false, so setting it to false first plays nothing.
  const bool changed = it == flags_.end() ? value : it->second != value;
  flags_[name] = value;
  if (!changed) return;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (!clips[i].flag.empty() && clips[i].flag == name && clips[i].flagValue == value) Play(i);
  }
}

bool Animator::GetBool(const std::string& name) const {
  auto it = flags_.find(name);
  return it != flags_.end() && it->second;
}

SceneObject* Animator::TargetOf(const AnimationClip& clip) const {
  return clip.target.empty() ? &object() : object().Find(clip.target);
}

void Animator::Play(std::size_t index) {
  const AnimationClip& clip = clips[index];
  SceneObject* target = TargetOf(clip);
  if (target == nullptr || !InScene()) return;
  std::erase_if(playing_, [&](const Playing& p) {
    return p.clip != index && TargetOf(clips[p.clip]) == target;
  });
  // The same clip started again runs from zero instead of being listed twice.
  std::erase_if(playing_, [index](const Playing& p) { return p.clip == index; });
  if (clip.activateAtStart) target->SetActive(true);
  // Such a clip is completed here and never enters playing_, so OnFrame has no zero duration to
  // divide by.
  if (clip.duration <= 0) {
    Pose(clip, *target, 1);
    Finish(clip, *target);
    return;
  }
  Pose(clip, *target, 0);
  playing_.push_back({index, 0});
}

void Animator::OnFrame() {
  if (playing_.empty()) {
    TickIdle();  // until a trigger or flag starts a clip
    return;
  }
  const float delta = scene().delta();
  // Poses may activate or deactivate objects; the list is ours alone, so walk a copy.
  std::vector<Playing> now = std::move(playing_);
  // A moved-from vector has no promised contents, so it is emptied before unfinished clips are put
  // back.
  playing_.clear();
  for (Playing p : now) {
    if (p.clip >= clips.size()) continue;
    const AnimationClip& clip = clips[p.clip];
    SceneObject* target = TargetOf(clip);
    if (target == nullptr) continue;
    p.elapsed += delta;
    // Capped so that a long frame lands exactly on the end pose: 0.3 s into a 0.2 s clip gives 1,
    // not 1.5.
    const float t = std::min(1.0f, p.elapsed / clip.duration);
    Pose(clip, *target, t);
    if (t >= 1) {
      Finish(clip, *target);
    } else {
      playing_.push_back(p);
    }
  }
}

void Animator::Pose(const AnimationClip& clip, SceneObject& target, float t) {
  const float e = Ease(clip.easing, t);
  if (clip.scale) target.transform().SetLocalScale(Lerp(clip.scaleFrom, clip.scaleTo, e));
  if (clip.fade) {
    FadeGroup* group = target.GetComponent<FadeGroup>();
    if (group == nullptr) group = &target.AddComponent<FadeGroup>();
    group->opacity = Lerp(clip.opacityFrom, clip.opacityTo, e);
  }
  if (clip.move) {
    const Vec2 at{Lerp(clip.moveFrom.x, clip.moveTo.x, e), Lerp(clip.moveFrom.y, clip.moveTo.y, e)};
    if (RectTransform* rt = target.GetComponent<RectTransform>()) {
      rt->SetAnchoredPosition(at);
    } else {
      // Clips move x and y only; the object keeps its own z.
      const Vec3 local = target.transform().localPosition();
      target.transform().SetLocalPosition({at.x, at.y, local.z});
    }
  }
}

void Animator::Finish(const AnimationClip& clip, SceneObject& target) {
  if (clip.deactivateAtEnd) target.SetActive(false);
}

}  // namespace engine
