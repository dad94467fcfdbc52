// The rig files in content/rigs: both load, and a broken one is rejected with
// the file, the JSON path and what was expected.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/puppet/source_rigs.h"

namespace rf::testing {
namespace {

using Ordered = nlohmann::ordered_json;

// Parsed anew on each call, so a test can alter its copy without touching the next one's. A file
// that can't be opened gives an empty text, on which parse throws and fails the test.
Ordered CommittedOld() {
  std::ifstream in(RigFileOf(SourceContentDir(), RigStyle::Old));
  std::stringstream text;
  text << in.rdbuf();
  return Ordered::parse(text.str());
}

TEST(RigFiles, BothLoadWithTheirNamesAndEveryPart) {
  for (RigStyle style : {RigStyle::Old, RigStyle::New}) {
    auto m = LoadRigMeasures(RigFileOf(SourceContentDir(), style));
    // ASSERT rather than EXPECT, because m is dereferenced right below.
    ASSERT_TRUE(m) << m.error();
    EXPECT_EQ(m->name, style == RigStyle::Old ? "RagdollOld" : "RagdollNew");
    RigTable table = MakeRigTable(*m);
    EXPECT_EQ(table.parts.size(), 18u);  // 16 bodies and the two feet's last segments
    // Two spot checks that the table takes its numbers from the measures: part 1 gets the hip
    // joint's lower limit, part 0 the hips' mass.
    EXPECT_EQ(table.parts[1].lowX, m->hip.lowX);
    EXPECT_EQ(table.parts[0].mass, m->hipMass);
  }
}

struct BadRig {
  const char* pointer;  // where the committed file is changed
  Ordered value;        // to this; null: the key is removed
  const char* message;  // the error, after "rigs/bad.json: "
  // GoogleTest finds this by argument lookup and shows a failing case by its pointer instead of
  // its raw bytes.
  friend void PrintTo(const BadRig& b, std::ostream* os) { *os << b.pointer; }
};

class BrokenRig : public ::testing::TestWithParam<BadRig> {};

TEST_P(BrokenRig, NamesTheFileThePathAndWhatWasExpected) {
  const BadRig& bad = GetParam();
  Ordered rig = CommittedOld();
  // "/thigh/length" splits into the parent "/thigh" and the key "length"; for "/hips" the parent
  // is the whole document. Assigning through a pointer whose last key doesn't exist creates it,
  // which is how the misspelt "/shin/lenght" gets in beside the correct key.
  Ordered::json_pointer at(bad.pointer);
  if (bad.value.is_null())
    rig[at.parent_pointer()].erase(at.back());
  else
    rig[at] = bad.value;
  auto m = ParseRigMeasures(rig.dump(), "rigs/bad.json");
  ASSERT_FALSE(m) << bad.pointer;
  // The whole text is compared, so rewording a message means changing it here too. It also proves
  // that the change caused one error only, since further ones would add a count at the end.
  EXPECT_EQ(m.error(), std::string("rigs/bad.json: ") + bad.message);
}

// Each case spoils one place in the committed old rig, so some messages depend on its values: the
// shin joint case expects lowX to be 0 there. A missing key is reported at its parent's path, and
// at the top level with no path at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRig,
    ::testing::Values(
        BadRig{"/hips", nullptr, "missing \"hips\": expected an object"},
        BadRig{"/thigh/length", nullptr, "/thigh: missing \"length\": expected a length in metres"},
        BadRig{"/shin/length", "long",
               "/shin/length: expected a length in metres above 0, got a text"},
        BadRig{"/head/mass", -5, "/head/mass: expected a mass in kg above 0, got -5"},
        BadRig{"/foot/size", Ordered::array({0.1, 0.08}),
               "/foot/size: expected a box size [x, y, z] in metres, each above 0, got [0.1,0.08]"},
        BadRig{"/shin/lenght", 0.4,
               "/shin/lenght: unknown key (did you mean 'length'?); the keys are length, radius, "
               "mass and joint"},
        BadRig{"/shin/joint/highX", -5, "/shin/joint: lowX (0) is above highX (-5)"},
        BadRig{"/hand/joint/swingY", 200,
               "/hand/joint/swingY: expected degrees from 0 to 180, got 200"},
        BadRig{"/colors/skin", Ordered::array({1.2, 0.8, 0.6}),
               "/colors/skin: expected a colour [r, g, b] or [r, g, b, a], each from 0 to 1, got "
               "[1.2,0.8,0.6]"},
        BadRig{"/name", "", "/name: expected a name (text), got an empty text"},
        BadRig{"/toe", Ordered::array(), "/toe: expected an object, got a list of 0"}));

TEST(RigFiles, NotJsonOrNotAnObjectOrMissingIsAClearError) {
  auto syntax = ParseRigMeasures("{\"name\": ", "rigs/bad.json");
  ASSERT_FALSE(syntax);
  // rfind with position 0 tests for a prefix. The column is left open, as it depends on how the
  // parser counts.
  EXPECT_EQ(syntax.error().rfind("rigs/bad.json: line 1, column", 0), 0u) << syntax.error();
  auto list = ParseRigMeasures("[]", "rigs/bad.json");
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error().rfind("rigs/bad.json: expected a rig", 0), 0u) << list.error();
  auto missing = LoadRig(SourceContentDir() + "/no-such-folder", RigStyle::New);
  ASSERT_FALSE(missing);
  // Searched for anywhere in the text, because the path begins with the source folder, which
  // differs between machines.
  EXPECT_NE(missing.error().find("no-such-folder/rigs/new.json: cannot open"), std::string::npos)
      << missing.error();
}

TEST(RigFiles, SeveralFaultsAreCountedInTheMessage) {
  Ordered rig = CommittedOld();
  // Exactly 0 is a fault too: the lower bound is exclusive.
  rig["head"]["mass"] = 0;
  rig["hand"]["mass"] = "heavy";
  auto m = ParseRigMeasures(rig.dump(), "rigs/bad.json");
  ASSERT_FALSE(m);
  EXPECT_EQ(m.error(),
            "rigs/bad.json: /head/mass: expected a mass in kg above 0, got 0 (and 1 more error)");
}

}  // namespace
}  // namespace rf::testing
