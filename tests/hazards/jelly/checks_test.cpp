// What the level checker hears from the jellies and the power-ups.
#include <functional>

#include "engine/anim/animator.h"
#include "engine/kits/puppet/puppet_scale.h"
#include "game/hazards/jelly/anim_jelly_wobble.h"
#include "game/hazards/jelly/jelly_wobble.h"
#include "game/hazards/jelly/power_up_size.h"
#include "tests/hazards/explosives/blast_world.h"

using namespace rf;
using rf::testing::BlastWorld;

namespace {

using Fields = std::vector<std::string>;

// Keeps the order in which the problems were reported, so the expected lists below depend on order
// as well as content. An empty field name stands for a problem with the object as a whole, such as
// a missing trigger volume.
Fields FieldsOf(const Component& c) {
  std::vector<ContentProblem> problems;
  c.CheckContent(problems);
  Fields fields;
  for (auto& p : problems) {
    EXPECT_FALSE(p.what.empty());
    fields.push_back(p.field);
  }
  return fields;
}

TEST_F(BlastWorld, JellyAndPowerUpChecks) {
  auto trigger = [&](GameObject& go) { go.AddComponent<BoxCollider>().setIsTrigger(true); };
  struct Case {
    const char* what;
    // A function, so that each object is created only when its case runs. The component belongs to
    // the world, and the reference stays good for the check that follows at once.
    std::function<Component&()> make;
    Fields expected;
  };
  const Case cases[] = {
      {"a side volume without jelly, side or trigger",
       [&]() -> Component& {
         auto& t = e.CreateObject("Side").AddComponent<jellyTrigger>();
         // The sides run from 0 to 2, so 3 is the first value that names none of them.
         t.jellside = static_cast<jellyside>(3);
         return t;
       },
       {"jelly", "jellside", ""}},
      {"a wobbling jelly without an animator",
       [&]() -> Component& { return e.CreateObject("Jelly").AddComponent<AnimJellyWobble>(); },
       {"manimator"}},
      {"a rising jelly without a curve or a duration",
       [&]() -> Component& {
         auto& w = e.CreateObject("Rise").AddComponent<jellyWobble>();
         // The curve is simply never set; the duration has to be zeroed because its default would
         // pass.
         w.duration = 0;
         return w;
       },
       {"movementCurve", "duration"}},
      {"a power-up without a scale, shrinking to nothing, with no volume",
       [&]() -> Component& {
         auto& p = e.CreateObject("PowerUp").AddComponent<powerUpSize>();
         p.scalingAmount = 0;
         p.durationOfIncease = -1;
         return p;
       },
       {"ragdollScaling", "scalingAmount", "durationOfIncease", ""}},
      {"a power-up as it should be",
       [&]() -> Component& {
         // Only the trigger and the ragdoll scale are supplied. Amount and duration keep their
         // defaults, so the empty result also shows that the defaults pass the check.
         auto& go = e.CreateObject("PowerUp");
         trigger(go);
         auto& p = go.AddComponent<powerUpSize>();
         p.ragdollScaling = &character->AddComponent<PuppetScale>();
         return p;
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FieldsOf(c.make()), c.expected);
  }
}

TEST_F(BlastWorld, TheShippedJellyPrefabsSayNothingButThePowerUpsNeedTheirRagdoll) {
  for (const char* name : {"hazards/jelly_block", "hazards/anim_jelly", "hazards/rising_jelly",
                           "hazards/power_up_grow", "hazards/power_up_shrink"}) {
    SCOPED_TRACE(name);
    GameObject& root = Prefab(name, {});
    Fields all;
    // The argument true takes in inactive children, so parts of a prefab that start switched off
    // are checked too.
    for (Transform* t : root.GetComponentsInChildren<Transform>(true))
      for (auto& c : t->gameObject().components())
        for (auto& f : FieldsOf(*c)) all.push_back(f);
    bool powerUp = std::string(name).find("power_up") != std::string::npos;
    // Problems are collected over the whole tree, so a power-up must give exactly this one entry.
    // A prefab cannot point at a ragdoll that exists only in a level, which is why the gap is
    // expected here and an error in a scene.
    EXPECT_EQ(all, powerUp ? Fields{"ragdollScaling"} : Fields{}) << "the level sets it";
  }
}

}  // namespace
