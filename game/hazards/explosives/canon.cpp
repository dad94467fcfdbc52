/*
 * Chains a trigger volume to a bomb through an animation. canonTrigger finds the canon at or above
 * itself and starts its clip on the first entry; exploded then hands over to the bomb on the
 * canon's own object. Nothing here times the blast, so without a call to exploded the entry sets
 * nothing off.
 */
#include "game/hazards/explosives/canon.h"

#include "engine/anim/animation_player.h"
#include "engine/reflect/register.h"
#include "game/hazards/explosives/bomb.h"
#include "game/hazards/explosives/scene_checks.h"

using namespace rf;

void canon::Start() {
  anim = GetComponent<Animation>();
  bomb = GetComponent<::bomb>();
}

void canon::explodeCanon() {
  if (anim) anim->Play();
}

void canon::exploded() {
  // A second call pushes nothing, since the bomb remembers that it has exploded.
  if (bomb) bomb->blast();
}

void canon::CheckContent(std::vector<ContentProblem>& out) const {
  if (!GetComponent<::bomb>())
    out.push_back({"bomb", "no bomb on this object: the cannon fires and nothing blows up"});
  // Looked up afresh, so the check does not depend on Start having filled anim.
  const Animation* clipPlayer = GetComponent<Animation>();
  if (!clipPlayer)
    out.push_back({"anim", "no Animation on this object, so the cannon never fires"});
  else if (!clipPlayer->clip)
    out.push_back({"anim", "the Animation has no clip, so the cannon never fires"});
}

void canonTrigger::Start() { canon = gameObject().GetComponentInParent<::canon>(); }

void canonTrigger::OnTriggerEnter(Collider&) {
  if (isEntered) return;
  if (canon) canon->explodeCanon();
  // Set even when no canon was found, so the first entry uses up the trigger either way.
  isEntered = true;
}

void canonTrigger::CheckContent(std::vector<ContentProblem>& out) const {
  if (!gameObject().GetComponentInParent<::canon>())
    out.push_back({"canon", "no canon on this object or above it: entering does nothing"});
  hazards::CheckTrigger(gameObject(), "can fire the cannon", out);
}

RF_COMPONENT(canon, Behaviour) {
  t.field("anim", &canon::anim);
  t.field("bomb", &canon::bomb);
  t.op("explodeCanon", &canon::explodeCanon);
  t.op("exploded", &canon::exploded);
}

RF_COMPONENT(canonTrigger, Behaviour) {
  t.field("canon", &canonTrigger::canon);
  t.field("isEntered", &canonTrigger::isEntered);
}
