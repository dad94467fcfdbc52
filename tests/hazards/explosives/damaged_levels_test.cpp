// The level checker on copies of the explosives' levels, each with one fault.
#include "tests/hazards/content_copy.h"

using namespace rf::testing;
using nlohmann::json;

namespace {

TEST(ExplosivesLevelCheck, ABombWithoutItsEffectIsNamed) {
  ContentCopy c;
  c.Edit("scenes/level004.json", [](json& scene) {
    // The override clears the field on one placed bomb and leaves the prefab intact, so the
    // checker has to name that placement, child 0 of the group, and not the prefab file.
    ContentCopy::Named(scene, "Bombs")["children"][0]["overrides"] = {
        {"Body", {{"components", {{"bomb", {{"particle2", nullptr}}}}}}}};
  });
  ExpectProblem(c,
                "scenes/level004.json: /objects/10/children/0: object 'Bombs/Bomb1/Body', "
                "bomb.particle2: no explosion effect: a ragdoll touching the bomb blows it up "
                "without a flash");
}

TEST(ExplosivesLevelCheck, ADetonatorWithoutItsBombIsNamed) {
  ContentCopy c;
  // Here the prefab itself is damaged, yet the problem is expected at the place in the level that
  // uses it.
  c.Edit("prefabs/hazards/detonator.json", [](json& prefab) {
    json& comps = prefab["root"]["components"];
    for (auto it = comps.begin(); it != comps.end(); ++it)
      if ((*it)["type"] == "bomb") {
        // Erasing from the array invalidates the iterator, so the loop must end right after it.
        comps.erase(it);
        break;
      }
  });
  ExpectProblem(c,
                "scenes/level014.json: /objects/13: object 'Detonator', detonatorTrigger.bomb: "
                "no bomb on this object: the plunger goes down and nothing blows up");
}

}  // namespace
