/*
 * Walks the loaded scene's object tree and adds one report line for each part that a level lacks,
 * has twice or has wired to the wrong object. Components are gathered by type in tree order, so
 * "the first" of a kind is the one met first on the way down from the roots, and it is the one
 * that later ones are measured against. The drag controllers are reduced to one common record,
 * which is then compared with the tagged main camera and with the rig chosen by the scene's
 * number. Nothing in the scene is changed; findings go only to the report passed in.
 */
#include "app/level_parts.h"

#include <fmt/format.h>

#include <functional>
#include <optional>

#include "engine/core/registry.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/flow/level_manager.h"
#include "game/ragdoll/force_point.h"
#include "game/ragdoll/force_point_variant.h"
#include "game/ragdoll/ragdoll_ref.h"
#include "game/ragdoll/ragdoll_switcher_ab.h"

namespace rf::app {

namespace {

constexpr int kOldRigLevels = 10;  // the switcher's rule: the old rig plays the first ten

// Every object of the scene, inactive ones too, in tree order.
void EachObject(const std::vector<GameObject*>& roots,
                const std::function<void(const GameObject&)>& visit) {
  // The lambda calls itself through this variable, so it needs a named std::function captured by
  // reference. A parent is visited before its children.
  std::function<void(const GameObject&)> walk = [&](const GameObject& go) {
    visit(go);
    for (const Transform* child : go.transform().children()) walk(child->gameObject());
  };
  for (const GameObject* root : roots) walk(*root);
}

// Every component of type T in tree order; one that has already asked to
// remove its object is still listed.
template <class T>
std::vector<const T*> Collect(const std::vector<GameObject*>& roots) {
  std::vector<const T*> out;
  EachObject(roots, [&](const GameObject& go) {
    // The cast also matches classes derived from T, so collecting forcePointVariant finds
    // forcePointObi too.
    for (const auto& c : go.components())
      if (auto* t = dynamic_cast<const T*>(c.get())) out.push_back(t);
  });
  return out;
}

// One of a kind per scene: a second one takes its whole object with it when the level starts.
template <class T>
void CheckOne(const std::vector<GameObject*>& roots, const char* type, const char* without,
              SceneReport& report) {
  auto all = Collect<T>(roots);
  if (all.empty()) report.AddScene(fmt::format("no {}: {}", type, without));
  // Starts at the second entry: none or one adds no line here, three add two lines, and all[0] is
  // read only when it exists.
  for (size_t i = 1; i < all.size(); ++i)
    report.Add(all[i]->gameObject(),
               fmt::format("a second {} (the first is on '{}'), which removes its own object "
                           "when the level starts",
                           type, PathOf(all[0]->gameObject())));
}

// One drag controller of either kind, with plain pointers into the loaded scene, so a record must
// not outlive it. The camera and puppet may be null and are tested before use.
struct DragView {
  const GameObject* owner;
  const char* type;
  const Camera* camera;
  const RagdollPuppet* puppet;
};

std::vector<DragView> Drags(const std::vector<GameObject*>& roots) {
  std::vector<DragView> out;
  for (const forcePoint* d : Collect<forcePoint>(roots))
    out.push_back({&d->gameObject(), "forcePoint", d->mainCamera.get(), d->ragdollPuppet.get()});
  for (const forcePointVariant* d : Collect<forcePointVariant>(roots))
    out.push_back({&d->gameObject(), TypeOf(*d) ? TypeOf(*d)->name.c_str() : "drag controller",
                   d->mainCamera.get(), d->ragdollPuppet.get()});
  return out;
}

// The camera every other part looks for by its tag (the walls, the follow, the confetti).
const Camera* CheckMainCamera(const std::vector<GameObject*>& roots, SceneReport& report) {
  // Cameras without the tag are kept only to word the message when no tagged one exists.
  std::vector<const Camera*> tagged, others;
  for (const Camera* cam : Collect<Camera>(roots))
    (cam->gameObject().CompareTag("MainCamera") ? tagged : others).push_back(cam);
  for (size_t i = 1; i < tagged.size(); ++i)
    report.Add(tagged[i]->gameObject(), "a second camera tagged \"MainCamera\" (the first is '" +
                                            PathOf(tagged[0]->gameObject()) +
                                            "'): the level must have exactly one");
  // With several tagged cameras the first is still returned, so the controllers can be compared
  // with it. Null means none is tagged, and the caller then skips that comparison.
  if (!tagged.empty()) return tagged[0];
  if (others.empty())
    report.AddScene("no camera tagged \"MainCamera\": the level has no camera at all");
  else
    report.Add(others[0]->gameObject(), "its camera is tagged \"" + others[0]->gameObject().tag +
                                            "\", but the level needs exactly one camera tagged "
                                            "\"MainCamera\"");
  return nullptr;
}

// The tag and a non-trigger collider must be on the same object; a solid collider on an untagged
// child does not count.
bool HasSolid(const std::vector<GameObject*>& roots, const char* tag) {
  bool found = false;
  EachObject(roots, [&](const GameObject& go) {
    // Leaves only this visit; the walk still goes on to the object's children.
    if (!go.CompareTag(tag)) return;
    for (const Collider* c : go.GetComponents<Collider>()) found = found || !c->isTrigger();
  });
  return found;
}

// The floor, and the side walls that keep a fling inside the set.
void CheckBounds(const std::vector<GameObject*>& roots, SceneReport& report) {
  if (!HasSolid(roots, "ground"))
    report.AddScene(
        "nothing tagged \"ground\" with a solid collider: landings break nothing and the "
        "out-of-world net has no floor to measure from");
  for (const char* wall : {"leftWall", "rightWall"})
    if (!HasSolid(roots, wall))
      report.AddScene(
          fmt::format("nothing tagged \"{}\" with a solid collider: a fling can "
                      "send the ragdoll out of the set",
                      wall));
}

// levelNNN is the NNN-th level of the cycle; none for other scenes.
std::optional<int> CycleNumber(const std::string& scene) {
  // Needs one to six digits after "level", so the number is at most 999999 and cannot overflow an
  // int.
  if (!scene.starts_with("level") || scene.size() == 5 || scene.size() > 11) return std::nullopt;
  int n = 0;
  // Builds the number digit by digit, so leading zeros drop out: "level012" gives 0, 1, then 12.
  // Any other character, as in "level12b", means the scene has no place in the cycle.
  for (char ch : scene.substr(5)) {
    if (ch < '0' || ch > '9') return std::nullopt;
    n = n * 10 + (ch - '0');
  }
  return n;
}

// The drag must pull the rig the switcher turns on in this level.
void CheckDragRig(const std::vector<GameObject*>& roots, const std::string& scene,
                  const std::vector<DragView>& drags, SceneReport& report) {
  auto switchers = Collect<ragdollSwitcherAB>(roots);
  std::optional<int> n = CycleNumber(scene);
  if (switchers.empty() || !n) return;
  // The limit is inclusive: level010 expects the old rig, level011 the new one.
  bool old = *n <= kOldRigLevels;
  const GameObject* rig = (old ? switchers[0]->oldRagdoll : switchers[0]->newRagdoll).get();
  if (!rig) return;  // the switcher names its own missing fields
  for (const DragView& d : drags) {
    // The puppet must sit on the rig object itself, since the object addresses are compared. A
    // controller with no puppet adds no line here.
    if (!d.puppet || &d.puppet->gameObject() == rig) continue;
    report.Add(*d.owner, fmt::format("{}.ragdollPuppet is on '{}', but in level {} the switcher "
                                     "turns on '{}' (the old rig plays levels 1 to {})",
                                     d.type, PathOf(d.puppet->gameObject()), *n, PathOf(*rig),
                                     kOldRigLevels));
  }
}

}  // namespace

void CheckLevelParts(Engine& engine, const std::string& scene,
                     const std::vector<GameObject*>& roots, SceneReport& report) {
  CheckOne<LevelManager>(roots, "LevelManager", "the level never starts nor ends", report);
  CheckOne<ragdollSwitcherAB>(roots, "ragdollSwitcherAB",
                              "neither ragdoll is turned on when the level starts", report);
  // Either type missing gives the same single line. Inactive objects are searched too, as a rig
  // may be turned on only when the level starts.
  if (engine.FindObjectsOfType<RagdollPuppet>(true).empty() ||
      engine.FindObjectsOfType<RagdollRef>(true).empty())
    report.AddScene("no ragdoll (a RagdollPuppet under a RagdollRef)");
  auto drags = Drags(roots);
  if (drags.empty())
    report.AddScene("no drag controller (a forcePoint, forcePointObi or forcePointNotForce)");
  const Camera* main = CheckMainCamera(roots, report);
  // Compared only when both cameras are known: a missing tagged camera has its own line by now,
  // and a controller without a camera is listed by the reach check in level_check.cpp.
  for (const DragView& d : drags)
    if (main && d.camera && d.camera != main)
      report.Add(*d.owner, std::string(d.type) + ".mainCamera is '" +
                               PathOf(d.camera->gameObject()) +
                               "', not the camera tagged \"MainCamera\" ('" +
                               PathOf(main->gameObject()) + "') the walls and the follow use");
  CheckBounds(roots, report);
  CheckDragRig(roots, scene, drags, report);
}

}  // namespace rf::app
