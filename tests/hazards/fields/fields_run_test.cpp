// ragfling itself on the force fields: the level checker on a damaged copy of
// the twister level's funnel (the sandbox scenario is in tests/scenarios/hazards).
#include <gtest/gtest.h>

#include "tests/hazards/content_copy.h"

using namespace rf::testing;
using nlohmann::json;

namespace {

// The damage is done to the prefab, yet the problem is expected under the scene: the checker looks
// at the funnel as level017.json places it, and names the scene's object 10.
TEST(FieldsLevelCheck, AFunnelWithoutItsCatchVolumeIsNamed) {
  ContentCopy copy;
  copy.Edit("prefabs/hazards/tornado_funnel.json",
            [](json& p) { RemoveComponents(p["root"], "SphereCollider"); });
  int exitCode = 0;
  std::vector<std::string> lines = copy.CheckLines(exitCode);
  EXPECT_EQ(exitCode, 1);
  std::string want = copy.root +
                     "/scenes/level017.json: /objects/10: object 'Funnel', SC_Tornado: no catch "
                     "volume: the funnel needs a trigger collider on its object";
  bool found = false;
  // A substring is enough, so the line may carry more text around the message, and other problems
  // may stand beside it in the list.
  for (const std::string& l : lines) found = found || l.find(want) != std::string::npos;
  EXPECT_TRUE(found) << want << "\nnot among:\n" << ::testing::PrintToString(lines);
}

TEST(FieldsLevelCheck, ARayFanWithNothingToBlowIsNamed) {
  ContentCopy copy;
  copy.Edit("scenes/level007.json", [](json& doc) {
    // Each tagged object in the list has to lose its tag, since the complaint is that nothing at
    // all carries it; objects without a tag read as "" and are passed over.
    for (json& o : doc["objects"])
      if (o.value("tag", "") == "BodyPart") o["tag"] = "Untagged";
  });
  int exitCode = 0;
  std::vector<std::string> lines = copy.CheckLines(exitCode);
  EXPECT_EQ(exitCode, 1);
  std::string want = "object 'RayFan', fan: nothing in the scene is tagged \"BodyPart\"";
  bool found = false;
  // Level name and message are searched separately because the object's index is not pinned down,
  // but both must stand in the same line.
  for (const std::string& l : lines)
    found = found ||
            (l.find("level007.json") != std::string::npos && l.find(want) != std::string::npos);
  EXPECT_TRUE(found) << want << "\nnot among:\n" << ::testing::PrintToString(lines);
}

}  // namespace
