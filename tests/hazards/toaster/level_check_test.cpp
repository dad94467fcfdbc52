// The level checker on copies of the toaster levels, each with a piece missing.
#include "tests/hazards/content_copy.h"

using namespace rf::testing;
using nlohmann::json;

namespace {

TEST(ToasterLevelCheck, ASlotWithoutItsToasterAndAToasterWithoutItsClipsAreNamed) {
  ContentCopy c;
  c.Edit("scenes/level006.json", [](json& scene) {
    // Overrides are keyed by the path below the prefab's root: "Slot" is the child, the empty path
    // the toaster itself. Both references are cut in one copy, so the checker has to go on after
    // its first finding.
    ContentCopy::Named(scene, "Toaster")["overrides"] = {
        {"Slot", {{"components", {{"ToasterInContact", {{"toaster", nullptr}}}}}}},
        {"", {{"components", {{"Animator", {{"controller", nullptr}}}}}}}};
  });
  ProcessResult r = c.Check();
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(HasLine(r.output, {"scenes/level006.json: /objects/", "object 'Toaster/Slot'",
                                 "ToasterInContact.toaster: the slot has no toaster to start"}))
      << r.output;
  EXPECT_TRUE(HasLine(r.output, {"scenes/level006.json", "object 'Toaster'", "toaster.animator"}))
      << r.output;
}

TEST(ToasterLevelCheck, ACookClipThatNeverReportsItsEndIsNamed) {
  ContentCopy c;
  // Drops the second event of the clip. The edit is in the shared animation file, yet the finding
  // is expected under a level that uses it.
  c.Edit("anim/toaster_cook.json", [](json& clip) { clip["events"].erase(1); });
  ProcessResult r = c.Check();
  EXPECT_TRUE(
      HasLine(r.output, {"scenes/level016.json", "no clip event calls CompleteCookAnimation"}))
      << r.output;
}

}  // namespace
