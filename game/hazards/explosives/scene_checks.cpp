/*
 * Inspects colliders and the object hierarchy, and adds a ContentProblem for a setup that would
 * keep a prop from starting or its effect from showing properly. It only reads the scene; callers
 * supply phrases that complete the messages.
 */
#include "game/hazards/explosives/scene_checks.h"

#include "engine/physics/collider.h"

using namespace rf;

namespace hazards {

namespace {

bool HasCollider(const GameObject& go, bool trigger) {
  // One match is enough; a disabled collider does not count.
  for (const Collider* c : go.GetComponents<Collider>())
    if (c->enabled() && c->isTrigger() == trigger) return true;
  return false;
}

bool IsUnder(const GameObject& go, const GameObject& owner) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (&t->gameObject() == &owner) return true;
  return false;
}

}  // namespace

bool HasTrigger(const GameObject& go) { return HasCollider(go, true); }
bool HasSolidCollider(const GameObject& go) { return HasCollider(go, false); }

// startsWhat finishes the sentence: "can fire the cannon" gives "so nothing can fire the cannon".
void CheckTrigger(const GameObject& go, const std::string& startsWhat,
                  std::vector<ContentProblem>& out) {
  if (!HasTrigger(go))
    out.push_back({"", "no trigger collider on this object, so nothing " + startsWhat});
}

void CheckHiddenEffect(const GameObject& effect, const GameObject* owner, const std::string& field,
                       const std::string& moment, std::vector<ContentProblem>& out) {
  // activeSelf reads the object's own switch, so an effect that is off only through an inactive
  // parent is still reported.
  if (effect.activeSelf())
    out.push_back({field, "'" + effect.name +
                              "' is active from the start; it should wait "
                              "inactive for " +
                              moment});
  // An object under an inactive parent stays hidden even when switched on itself. This test is
  // independent of the one above, so one effect can yield both problems.
  if (owner && IsUnder(effect, *owner))
    out.push_back({field, "'" + effect.name + "' sits under this object, which hides itself at " +
                              moment + ", so it never shows"});
}

}  // namespace hazards
