/*
 * Writes a clip's pose onto scene objects and passes its events to components. Bind looks up the
 * tracks' objects once and keeps the pairs, so Apply just evaluates curves and sets the results.
 * FireClipEvent does not use a binding; it works on the components of the object it is given.
 */
#include "engine/anim/clip_binding.h"

#include "engine/core/game_api.h"

namespace rf {

// Replaces an earlier binding. Even when an error is returned, the tracks that were found are
// bound and Apply moves them. The binding keeps pointers into clip.tracks, so the clip must
// outlive it and its track list must not change.
Status ClipBinding::Bind(const AnimationClip& clip, Transform& root) {
  clip_ = &clip;
  targets_.clear();
  std::string missing;
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const ClipTrack& track = clip.tracks[i];
    Transform* t = track.path.empty() ? &root : root.Find(track.path);
    if (!t) {
      missing += (missing.empty() ? "" : "; ") + std::string("tracks[") + std::to_string(i) +
                 "]: no object '" + track.path + "' under '" + root.gameObject().name + "'";
      continue;
    }
    targets_.push_back({&track, Ref<Transform>(t)});
  }
  if (!missing.empty()) return Error{clip.source + ": " + missing};
  return {};
}

void ClipBinding::Apply(float time) const {
  for (const Target& target : targets_) {
    Transform* t = target.transform.get();
    if (!t) continue;
    const AnimationCurve* c = target.track->channels;
    switch (target.track->property) {
      case TrackProperty::LocalPosition:
        t->setLocalPosition({c[0].Evaluate(time), c[1].Evaluate(time), c[2].Evaluate(time)});
        break;
      case TrackProperty::LocalRotation:
        t->setLocalRotation(
            Quaternion::Euler(c[0].Evaluate(time), c[1].Evaluate(time), c[2].Evaluate(time)));
        break;
      case TrackProperty::LocalScale:
        t->setLocalScale({c[0].Evaluate(time), c[1].Evaluate(time), c[2].Evaluate(time)});
        break;
      case TrackProperty::Active: {
        bool on = c[0].Evaluate(time) > 0.5f;
        // Called on a change only, so a flag that holds its value does not set it again on every
        // Apply.
        if (t->gameObject().activeSelf() != on) t->gameObject().SetActive(on);
        break;
      }
    }
  }
}

void FireClipEvent(GameObject& go, const AnimationClip& clip, const ClipEvent& e) {
  // Collect first: an event may add or remove components.
  std::vector<Ref<Component>> receivers;
  for (auto& c : go.components()) {
    const TypeInfo* t = TypeOf(*c);
    if (t && !c->destroyPending() && t->FindOp(e.op)) receivers.emplace_back(c.get());
  }
  if (receivers.empty()) {
    Debug::LogError(clip.source + ": event '" + e.op + "' at " + std::to_string(e.time) +
                    " s: no component on '" + go.name + "' has that operation");
    return;
  }
  const Json* arg = e.arg.is_null() ? nullptr : &e.arg;
  // The Ref is tested again right before the call, as an earlier receiver may have removed this
  // one. Components added meanwhile are not in the list and miss the event.
  for (auto& r : receivers)
    if (Component* c = r.get()) engine().CallByName(*c, e.op, arg, "animation event");
}

}  // namespace rf
