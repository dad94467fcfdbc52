// What the level checker hears from the explosives about their scene objects.
#include <functional>

#include "engine/anim/animation_player.h"
#include "engine/anim/animator.h"
#include "game/hazards/explosives/bomb.h"
#include "game/hazards/explosives/canon.h"
#include "game/hazards/explosives/detonators.h"
#include "game/hazards/explosives/fire_by_molotov.h"
#include "game/hazards/explosives/nuke_bomb.h"
#include "tests/hazards/explosives/blast_world.h"

using namespace rf;
using rf::testing::BlastWorld;

namespace {

// Problems are reduced to their field names in the order reported, so the expected lists below
// depend on order and repeats. An empty name stands for a problem that belongs to no single field,
// such as a missing volume. Each problem must still carry a message.
std::vector<std::string> FieldsOf(const Component& c) {
  std::vector<ContentProblem> problems;
  c.CheckContent(problems);
  std::vector<std::string> fields;
  for (auto& p : problems) {
    EXPECT_FALSE(p.what.empty());
    fields.push_back(p.field);
  }
  return fields;
}

using Fields = std::vector<std::string>;

class Checks : public BlastWorld {
 protected:
  GameObject& Object(const std::string& name) { return e.CreateObject(name); }
  // Effects belong in a scene switched off until the blast, so a correct setup uses this helper
  // and the "already showing" cases use an active object.
  GameObject& Inactive(const std::string& name, GameObject* parent = nullptr) {
    auto& go = e.CreateObject(name, parent ? &parent->transform() : nullptr);
    go.SetActive(false);
    return go;
  }
  BoxCollider& Trigger(GameObject& go) {
    auto& c = go.AddComponent<BoxCollider>();
    c.setIsTrigger(true);
    return c;
  }
};

TEST_F(Checks, Bombs) {
  struct Case {
    const char* what;
    std::function<Component&()> make;
    Fields expected;
  };
  // The cases hold functions rather than finished components, so each object is built inside its
  // own traced step of the loop.
  const Case cases[] = {
      {"a bomb a ragdoll can touch, without particle2",
       [&]() -> Component& {
         auto& go = Object("Bomb");
         go.AddComponent<SphereCollider>();
         return go.AddComponent<bomb>();
       },
       {"particle2"}},
      {"a bomb whose effect sits under it and is already showing",
       [&]() -> Component& {
         auto& go = Object("Bomb");
         go.AddComponent<SphereCollider>();
         auto& b = go.AddComponent<bomb>();
         // Two separate faults, both reported under `particle2`: as a child the effect would be
         // hidden together with the bomb, and it is active before any blast.
         b.particle2 = &e.CreateObject("Explosion", &go.transform());
         return b;
       },
       {"particle2", "particle2"}},
      {"a bomb with its effect beside it",
       [&]() -> Component& {
         auto& go = Object("Bomb");
         go.AddComponent<SphereCollider>();
         auto& b = go.AddComponent<bomb>();
         b.particle2 = &Inactive("Explosion");
         return b;
       },
       {}},
      {"a bomb only a remote blast sets off (on a trigger volume)",
       [&]() -> Component& {
         auto& go = Object("Molotov");
         Trigger(go);
         // The missing `particle2` is not reported here: a trigger volume gets no collision, so
         // the contact path that shows the effect cannot run.
         return go.AddComponent<bomb>();
       },
       {}},
      {"a nukeBomb without objectPrefab",
       [&]() -> Component& {
         auto& go = Object("Nuke");
         go.AddComponent<SphereCollider>();
         return go.AddComponent<nukeBomb>();
       },
       {"objectPrefab"}},
      {"a nukeBomb nothing can touch, its blast object showing",
       [&]() -> Component& {
         auto& n = Object("Nuke").AddComponent<nukeBomb>();
         // The object is active, which accounts for the `objectPrefab` entry; the empty entry
         // comes from the nuke having no collider.
         n.objectPrefab = &Object("Blast");
         return n;
       },
       {"objectPrefab", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FieldsOf(c.make()), c.expected);
  }
}

TEST_F(Checks, Props) {
  struct Case {
    const char* what;
    std::function<Component&()> make;
    Fields expected;
  };
  const Case cases[] = {
      {"a detonator without its bomb, its animator or a volume",
       [&]() -> Component& { return Object("Det").AddComponent<detonatorTrigger>(); },
       {"bomb", "animator", ""}},
      {"a detonator with an animator that has no controller",
       [&]() -> Component& {
         auto& go = Object("Det");
         Trigger(go);
         go.AddComponent<bomb>();
         // An animator that is present but has no controller is reported under the same field as a
         // missing one. The volume and the bomb are supplied so that nothing else is listed.
         go.AddComponent<Animator>();
         return go.AddComponent<detonatorTrigger>();
       },
       {"animator"}},
      {"a push-down detonator without animator or objects",
       [&]() -> Component& { return Object("Push").AddComponent<detonatorPushDown>(); },
       {"animator", ""}},
      {"a molotov without its bomb or volume, with an empty entry",
       [&]() -> Component& {
         auto& m = Object("Molotov").AddComponent<fireByMolotov>();
         // Adds one empty reference. The list itself is allowed to be empty, as the entry is what
         // gets reported.
         m.turnOnObject.emplace_back();
         return m;
       },
       {"bomb", "", "turnOnObject"}},
      {"a cannon without bomb or clip player",
       [&]() -> Component& { return Object("Canon").AddComponent<canon>(); },
       {"bomb", "anim"}},
      {"a cannon whose clip player has no clip",
       [&]() -> Component& {
         auto& go = Object("Canon");
         go.AddComponent<bomb>();
         // The player exists but has no clip, so `anim` is still reported; the bomb beside it
         // removes the other problem of the case above.
         go.AddComponent<Animation>();
         return go.AddComponent<canon>();
       },
       {"anim"}},
      {"a cannon trigger without a cannon above it",
       [&]() -> Component& {
         auto& go = Object("Mouth");
         Trigger(go);
         return go.AddComponent<canonTrigger>();
       },
       {"canon"}},
      {"a cannon trigger under its cannon",
       [&]() -> Component& {
         auto& top = Object("Canon");
         // This cannon has neither bomb nor clip player, yet the expected list is empty: the check
         // runs on the returned trigger alone, and that needs just a cannon above it.
         top.AddComponent<canon>();
         auto& go = e.CreateObject("Mouth", &top.transform());
         Trigger(go);
         return go.AddComponent<canonTrigger>();
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FieldsOf(c.make()), c.expected);
  }
}

TEST_F(Checks, TheShippedPrefabsSayNothing) {
  for (const char* name :
       {"hazards/bomb", "hazards/nuke_bomb", "hazards/detonator", "hazards/detonator_push_down",
        "hazards/molotov", "hazards/canon_bomb"}) {
    SCOPED_TRACE(name);
    GameObject& root = Prefab(name, {});
    // Passing true takes in inactive objects as well, such as the hidden explosions, whose
    // components would otherwise go unchecked.
    for (Transform* t : root.GetComponentsInChildren<Transform>(true))
      for (auto& c : t->gameObject().components()) EXPECT_EQ(FieldsOf(*c), Fields{});
  }
}

}  // namespace
