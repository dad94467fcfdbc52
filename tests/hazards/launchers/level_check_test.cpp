// The level checker on copies of the launcher levels, each with a hazard
// missing a piece: every miss is named with its file, place and component.
#include "tests/hazards/content_copy.h"

using namespace rf::testing;
using nlohmann::json;

namespace {

TEST(LauncherLevelCheck, ACannonWithoutProjectileOrMuzzleIsNamed) {
  ContentCopy c;
  c.Edit("scenes/level010.json", [](json& scene) {
    // Indexing a json object with a missing key creates it, so this path works whether or not the
    // scene already overrides the cannon.
    json& fields =
        ContentCopy::Named(scene, "Cannon")["overrides"]["Turret"]["components"]["cannon"];
    fields["projectilePrefab"] = nullptr;
    fields["muzzle"] = nullptr;
  });
  ProcessResult r = c.Check();
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(HasLine(r.output, {"scenes/level010.json: /objects/", "object 'Cannon/Turret'",
                                 "cannon.projectilePrefab: no projectile"}))
      << r.output;
  EXPECT_TRUE(HasLine(r.output, {"scenes/level010.json", "cannon.muzzle: no muzzle"})) << r.output;
  // The leading newline ties the count to the start of a line, so "12 problems" would not match.
  EXPECT_NE(r.output.find("\n2 problems"), std::string::npos) << r.output;
}

TEST(LauncherLevelCheck, ALaserWithoutABeamIsNamedInEveryLevelThatUsesIt) {
  ContentCopy c;
  c.Edit("prefabs/laser2.json", [](json& prefab) {
    json& comps = prefab["root"]["components"];
    // Erasing by position relies on the LineRenderer being the prefab's first component. The
    // damage is in the prefab, yet the checker has to report it against the scene that uses it.
    comps.erase(comps.begin());  // the LineRenderer
  });
  ProcessResult r = c.Check();
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(HasLine(r.output, {"scenes/level020.json", "object 'Laser/EmitterTemplate'",
                                 "LaserBeam.Laser: no LineRenderer on the emitter"}))
      << r.output;
}

TEST(LauncherLevelCheck, ABeamThatReachesNowhereIsNamed) {
  ContentCopy c;
  c.Edit("scenes/level020.json", [](json& scene) {
    // This replaces the laser's whole set of overrides instead of adding to it. The nested pairs
    // become json objects: EmitterTemplate, components, LaserBeam, MaxLength.
    ContentCopy::Named(scene, "Laser")["overrides"] = {
        {"EmitterTemplate", {{"components", {{"LaserBeam", {{"MaxLength", 0}}}}}}}};
  });
  ProcessResult r = c.Check();
  EXPECT_TRUE(HasLine(r.output, {"scenes/level020.json", "LaserBeam.MaxLength: must be above 0"}))
      << r.output;
}

}  // namespace
