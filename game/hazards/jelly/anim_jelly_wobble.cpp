/*
 * Connects trigger volumes to a jelly's Animator, with the jelly's inAnim flag as a lock shared by
 * the volumes that point at it. A ragdoll part entering a volume sets the flag, and the volume's
 * side selects which Animator trigger is fired. Further hits are ignored until freeInAnim clears
 * the flag. The Codec stores a side as a name or a number, and takes its names from the same table
 * as the content check.
 */
#include "game/hazards/jelly/anim_jelly_wobble.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "game/hazards/explosives/scene_checks.h"

using namespace rf;

namespace {

// Dump, Load and CheckContent all rely on this table. A new side needs an entry here and a case in
// jellyTrigger::OnTriggerEnter; without the entry it is saved as a number and reported as a
// content problem.
constexpr std::pair<jellyside, const char*> kSides[] = {
    {TopSide, "TopSide"}, {leftSide, "leftSide"}, {rightSide, "rightSide"}};

const char* NameOf(jellyside side) {
  for (auto& [value, name] : kSides)
    if (value == side) return name;
  // Null marks a value without a name; callers must test for it.
  return nullptr;
}

}  // namespace

// leftSide is written as "leftSide", while an unnamed 7 is written as the number 7, so saving does
// not lose it.
Json Codec<jellyside>::Dump(jellyside v) {
  const char* name = NameOf(v);
  return name ? Json(name) : Json(static_cast<int64_t>(v));
}

// Writes out only on success, so a failed load leaves the caller's value as it was. Names must
// match exactly: "topSide" is an error.
Status Codec<jellyside>::Load(const Json& j, jellyside& out, RefResolver* refs) {
  if (j.is_string()) {
    for (auto& [value, name] : kSides)
      if (j.get<std::string>() == name) return out = value, Status{};
    return Error{"expected TopSide, leftSide or rightSide, got '" + j.get<std::string>() + "'"};
  }
  // Numbers are not checked against the table: 7 loads as it is and is left for CheckContent to
  // report. The enum's fixed int32_t type makes the cast valid for any such number.
  int32_t n = 0;
  Status s = Codec<int32_t>::Load(j, n, refs);
  // The integer codec's own error is replaced, so that the message also mentions the accepted
  // names.
  if (!s)
    return Error{"expected TopSide, leftSide, rightSide or a number, got " + codec::KindOf(j)};
  out = static_cast<jellyside>(n);
  return {};
}

void AnimJellyWobble::Start() { manimator = GetComponent<Animator>(); }

// Without an Animator this does nothing, yet the calling volume has already set inAnim.
void AnimJellyWobble::Trigger(const char* name) {
  if (manimator) manimator->SetTrigger(name);
}

void AnimJellyWobble::setTopHit() { Trigger("TopHit"); }
void AnimJellyWobble::setLeftAnim() { Trigger("LeftHit"); }
void AnimJellyWobble::setRightHit() { Trigger("RightHit"); }
void AnimJellyWobble::freeInAnim() { inAnim = false; }

void AnimJellyWobble::CheckContent(std::vector<ContentProblem>& out) const {
  // Looks for the component itself and not at manimator, which is filled only in Start.
  const Animator* animator = GetComponent<Animator>();
  if (!animator)
    out.push_back({"manimator",
                   "no Animator on this object, so the jelly never wobbles and "
                   "locks after its first hit"});
  else if (!animator->controller)
    out.push_back({"manimator", "the Animator has no controller with the wobbles"});
}

// The jelly must be tested for null before its lock is read. A hit by anything but a ragdoll part
// does not take the lock.
void jellyTrigger::OnTriggerEnter(Collider& other) {
  if (!jelly || !other.gameObject().CompareTag("ragdoll") || jelly->inAnim) return;
  // The jelly locks until a wobble ends, even for a side it has no wobble for.
  jelly->inAnim = true;
  switch (jellside) {
    case TopSide:
      jelly->setTopHit();
      break;
    case leftSide:
      jelly->setLeftAnim();
      break;
    case rightSide:
      jelly->setRightHit();
      break;
  }
}

void jellyTrigger::CheckContent(std::vector<ContentProblem>& out) const {
  if (!jelly) out.push_back({"jelly", "no jelly to wobble"});
  if (!NameOf(jellside))
    out.push_back({"jellside", std::to_string(static_cast<int32_t>(jellside)) +
                                   " is none of TopSide, leftSide, rightSide: a hit plays no "
                                   "wobble and locks the jelly for good"});
  hazards::CheckTrigger(gameObject(), "can wobble the jelly", out);
}

RF_COMPONENT(AnimJellyWobble, Behaviour) {
  t.field("inAnim", &AnimJellyWobble::inAnim);
  t.field("manimator", &AnimJellyWobble::manimator);
  t.op("setTopHit", &AnimJellyWobble::setTopHit);
  t.op("setLeftAnim", &AnimJellyWobble::setLeftAnim);
  t.op("setRightHit", &AnimJellyWobble::setRightHit);
  t.op("freeInAnim", &AnimJellyWobble::freeInAnim);
}

RF_COMPONENT(jellyTrigger, Behaviour) {
  t.field("jelly", &jellyTrigger::jelly);
  t.field("jellside", &jellyTrigger::jellside);
}
