// The level checker on copies of the jelly levels, each with one fault.
#include "tests/hazards/content_copy.h"

using namespace rf::testing;
using nlohmann::json;

namespace {

TEST(JellyLevelCheck, APowerUpWithoutTheRagdollsScaleIsNamed) {
  ContentCopy c;
  // The scene's overrides are what give this power-up its ragdoll; without them the reference
  // stays empty, as in the prefab.
  c.Edit("scenes/level008.json",
         [](json& scene) { ContentCopy::Named(scene, "PowerUpShrink").erase("overrides"); });
  ExpectProblem(c,
                "scenes/level008.json: /objects/12: object 'PowerUpShrink', "
                "powerUpSize.ragdollScaling: no ragdoll scale to change: taking the power-up does "
                "nothing to the ragdoll");
}

TEST(JellyLevelCheck, ASideVolumeWithoutAWobbleIsNamed) {
  ContentCopy c;
  c.Edit("scenes/level018.json", [](json& scene) {
    // The override reaches through the prefab's child "Left" to one field of its jellyTrigger, and
    // the message names that child in its path. The assignment replaces whatever overrides the
    // object had.
    ContentCopy::Named(scene, "AnimJelly")["overrides"] = {
        {"Left", {{"components", {{"jellyTrigger", {{"jellside", 5}}}}}}}};
  });
  ExpectProblem(
      c,
      "scenes/level018.json: /objects/11: object 'AnimJelly/Left', jellyTrigger.jellside: "
      "5 is none of TopSide, leftSide, rightSide: a hit plays no wobble and locks the "
      "jelly for good");
}

}  // namespace
