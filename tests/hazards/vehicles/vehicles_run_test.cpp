// ragfling itself on the vehicles: the level checker on a damaged copy of the
// bulldozer and the car park's barrier (the sandbox scenario is in tests/scenarios/hazards).
#include <gtest/gtest.h>

#include "tests/hazards/content_copy.h"

using namespace rf::testing;
using nlohmann::json;

namespace {

// Both texts must stand in the same line, so a file named in one finding and a message from
// another do not add up to a match.
bool HasLine(const std::vector<std::string>& lines, const std::string& file,
             const std::string& what) {
  for (const std::string& l : lines)
    if (l.find(file) != std::string::npos && l.find(what) != std::string::npos) return true;
  return false;
}

TEST(VehiclesLevelCheck, ABulldozerWithoutWheelsIsNamed) {
  ContentCopy copy;
  copy.Edit("prefabs/hazards/bulldozer.json", [](json& p) {
    // Takes WheelControl off the direct children of the prefab's root. The prefab is edited but
    // the finding is expected under the level that places it, with the object's name there.
    for (json& child : p["root"]["children"]) RemoveComponents(child, "WheelControl");
  });
  int exitCode = 0;
  auto lines = copy.CheckLines(exitCode);
  EXPECT_EQ(exitCode, 1);
  EXPECT_TRUE(HasLine(lines, "/scenes/level011.json: ",
                      "object 'Bulldozer', CarControl.wheels: a vehicle without wheels"))
      << ::testing::PrintToString(lines);
}

TEST(VehiclesLevelCheck, ABarrierButtonWithoutItsTagIsNamed) {
  ContentCopy copy;
  copy.Edit("prefabs/hazards/parking_barrier.json", [](json& p) {
    // The button stays and loses just its tag. The finding speaks of the whole scene, so it also
    // depends on level021 having no other object tagged "interactable".
    for (json& child : p["root"]["children"])
      if (child["name"] == "Button") child["tag"] = "Untagged";
  });
  int exitCode = 0;
  auto lines = copy.CheckLines(exitCode);
  EXPECT_EQ(exitCode, 1);
  EXPECT_TRUE(HasLine(lines, "/scenes/level021.json: ",
                      "parkingRoadHitter: nothing in the scene is tagged \"interactable\""))
      << ::testing::PrintToString(lines);
}

}  // namespace
