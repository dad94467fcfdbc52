// ragfling itself on the vehicles: the sandbox scenario and the level checker
// on a damaged copy of the bulldozer and the car park's barrier.
#include "tests/hazards/content_copy.h"
#include "tests/hazards/sandbox_run.h"

using namespace rf::testing;
using nlohmann::json;

namespace {

bool HasLine(const std::vector<std::string>& lines, const std::string& file,
             const std::string& what) {
  for (const std::string& l : lines)
    if (l.find(file) != std::string::npos && l.find(what) != std::string::npos) return true;
  return false;
}

TEST(VehiclesSandbox, StoneBarrierAndScooterDoTheirWork) { RunSandboxScenario("vehicles"); }

TEST(VehiclesLevelCheck, ABulldozerWithoutWheelsIsNamed) {
  HazardContentCopy copy;
  copy.Edit("prefabs/hazards/bulldozer.json", [](json& p) {
    for (json& child : p["root"]["children"]) RemoveComponents(child, "WheelControl");
  });
  int exitCode = 0;
  auto lines = copy.Check(exitCode);
  EXPECT_EQ(exitCode, 1);
  EXPECT_TRUE(HasLine(lines, "/scenes/level011.json: ",
                      "object 'Bulldozer', CarControl.wheels: a vehicle without wheels"))
      << ::testing::PrintToString(lines);
}

TEST(VehiclesLevelCheck, ABarrierButtonWithoutItsTagIsNamed) {
  HazardContentCopy copy;
  copy.Edit("prefabs/hazards/parking_barrier.json", [](json& p) {
    for (json& child : p["root"]["children"])
      if (child["name"] == "Button") child["tag"] = "Untagged";
  });
  int exitCode = 0;
  auto lines = copy.Check(exitCode);
  EXPECT_EQ(exitCode, 1);
  EXPECT_TRUE(HasLine(lines, "/scenes/level021.json: ",
                      "parkingRoadHitter: nothing in the scene is tagged \"interactable\""))
      << ::testing::PrintToString(lines);
}

}  // namespace
