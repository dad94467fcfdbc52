/*
 * Checks the curve type at three levels: evaluation against hand-computed numbers, parsing from
 * JSON, and loading through the field codec and the asset files. ThreeKeys is the common
 * reference; its values test Evaluate directly, then return to show that a parsed or reloaded
 * curve kept its tangents. The plain tests need no engine, while those on CurveFiles use one for
 * its content folder and asset resolver.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/curve_asset.h"
#include "tests/anim/anim_fixture.h"

using namespace rf;

namespace {

// Keys (t, v, in, out): (0, 0, 0, 2), (2, 4, -1, 0), (3, 1, 6, 0). Values worked
// out by hand from h00 v0 + h10 dt m0 + h01 v1 + h11 dt m1.
AnimationCurve ThreeKeys() { return {{{0, 0, 0, 2}, {2, 4, -1, 0}, {3, 1, 6, 0}}}; }

// Tangents are slopes per second, so they are scaled by the length of the segment. On [0, 2] the
// slopes 2 and -1 enter as 4 and -2; on [2, 3] the length is 1 and the slope 6 stays 6.
TEST(AnimationCurve, MatchesHandComputedHermiteValues) {
  struct Case {
    float t, want;
  } cases[] = {
      {0.5f, 1.28125f},  // s 0.25: 0.140625 * 4 + 0.15625 * 4 + -0.046875 * -2
      {1.0f, 2.75f},     // s 0.5:  0.125 * 4 + 0.5 * 4 + -0.125 * -2
      {1.5f, 3.84375f},  // s 0.75: 0.046875 * 4 + 0.84375 * 4 + -0.140625 * -2
      {2.0f, 4.0f},      // on a key
      {2.5f, 1.75f},     // s 0.5 on [2, 3]: 0.5 * 4 + 0.5 * 1 + -0.125 * 6
      {-1.0f, 0.0f},     // held before the first key
      {7.0f, 1.0f},      // and after the last
  };
  AnimationCurve c = ThreeKeys();
  for (auto& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.want, 1e-5f) << "t = " << k.t;
}

// An empty curve gives 0 and a single key holds its value on both sides.
TEST(AnimationCurve, DegenerateCurvesAndSteps) {
  EXPECT_EQ(AnimationCurve{}.Evaluate(3), 0);
  AnimationCurve one{{{1, 7, 0, 0}}};
  EXPECT_EQ(one.Evaluate(-5), 7);
  EXPECT_EQ(one.Evaluate(5), 7);
  // An infinite tangent marks a step: the first value holds until the next key's time is reached.
  // Put into the Hermite sum, it would give no finite number, so it needs a case of its own.
  AnimationCurve step{{{0, 1, 0, INFINITY}, {1, 5, 0, 0}}};
  EXPECT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_EQ(step.Evaluate(1.0f), 5);
}

// Linear and EaseInOut take start time, start value, end time, end value. Linear here rises 8 in 4
// s, a slope of 2, so it is at 4 after one second. Constant takes two times and then the value.
TEST(AnimationCurve, Presets) {
  EXPECT_NEAR(AnimationCurve::Linear(0, 2, 4, 10).Evaluate(1), 4, 1e-5f);
  EXPECT_NEAR(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f,
              1e-5f);  // 3s^2 - 2s^3
  EXPECT_NEAR(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_EQ(AnimationCurve::Constant(0, 1, 3).Evaluate(0.4f), 3);
}

// The array form is time, value, in tangent, out tangent; the object form names them and may leave
// tangents out. At 0.5 only the first segment counts, so the value depends on the first key's out
// tangent and the second key's in tangent.
TEST(AnimationCurve, ParsesBothKeyFormsAndRejectsBadKeys) {
  auto c = ParseCurve(nlohmann::json::parse(
      R"({"keys": [[0, 0, 0, 2], {"time": 2, "value": 4, "inTangent": -1}, [3, 1, 6, 0]]})"));
  ASSERT_TRUE(c) << c.error();
  EXPECT_NEAR(c->Evaluate(0.5f), 1.28125f, 1e-5f);

  struct Bad {
    const char* text;
    const char* says;
  } bad[] = {
      {R"({"keys": [[0, 0], [0, 1]]})", "keys[1]"},
      {R"({"keys": [[0, 0], {"time": 1}]})", "keys[1]: a key needs time and value"},
      {R"({"keys": [[0, "x"]]})", "keys[0]: [1]"},
      {R"({"keys": [{"time": 0, "value": 1, "slope": 2}]})", "unknown key field 'slope'"},
      {R"({"preset": "bouncy"})", "unknown preset 'bouncy'"},
      {R"({"preset": "linear", "from": [1, 0], "to": [1, 1]})", "'to' must come after"},
      {R"({"points": []})", "unknown field 'points'"},
  };
  // The error must name the key or field at fault, as that is all an author of a content file gets
  // to see.
  for (auto& b : bad) {
    auto r = ParseCurve(nlohmann::json::parse(b.text));
    ASSERT_FALSE(r) << b.text;
    EXPECT_NE(r.error().find(b.says), std::string::npos) << r.error();
  }
}

struct CurveFiles : rf::testing::AnimFixture {};

TEST_F(CurveFiles, ShippedPresetFilesMatchThePresets) {
  // Reads the shipped files relative to the working directory, so the test must run from the
  // folder that holds content.
  e.contentDir = "content";
  struct Case {
    const char* asset;
    AnimationCurve want;
  } cases[] = {{"curves/constant", AnimationCurve::Constant(0, 1, 1)},
               {"curves/linear", AnimationCurve::Linear(0, 0, 1, 1)},
               {"curves/easeInOut", AnimationCurve::EaseInOut(0, 0, 1, 1)}};
  for (auto& c : cases) {
    auto a = e.FindAsset(c.asset);
    ASSERT_TRUE(a) << a.error();
    // The cast gives null for an asset of another kind, so it is checked before the curve is read.
    auto* curve = dynamic_cast<CurveAsset*>(*a);
    ASSERT_NE(curve, nullptr);
    for (float t : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f})
      EXPECT_NEAR(curve->curve.Evaluate(t), c.want.Evaluate(t), 1e-6f) << c.asset << " at " << t;
  }
}

// One curve field accepts a reference to a file or the curve itself. The same variable is loaded
// twice to show that the second load replaces the first: the old curve would give 0.3125 at 0.25.
TEST_F(CurveFiles, FieldsTakeInlineCurvesOrCurveFiles) {
  Write("curves/rise.json", R"({"keys": [[0, 0], [1, 2]]})");
  Write("anim/notacurve.json", R"({"kind": "clip", "length": 1})");
  AnimationCurve c;
  auto& refs = e.sceneResolver();
  ASSERT_TRUE(
      Codec<AnimationCurve>::Load(nlohmann::json::parse(R"({"asset": "curves/rise"})"), c, &refs));
  EXPECT_NEAR(c.Evaluate(0.5f), 1.0f, 1e-6f);  // flat tangents: halfway at half time
  ASSERT_TRUE(
      Codec<AnimationCurve>::Load(nlohmann::json::parse(R"({"preset": "linear"})"), c, &refs));
  EXPECT_NEAR(c.Evaluate(0.25f), 0.25f, 1e-6f);
  // Dump and load give the same curve back.
  AnimationCurve back;
  ASSERT_TRUE(Codec<AnimationCurve>::Load(Codec<AnimationCurve>::Dump(ThreeKeys()), back, &refs));
  // Depends on the tangents as well as the values: with flat tangents the result would be 3.375.
  EXPECT_NEAR(back.Evaluate(1.5f), 3.84375f, 1e-5f);

  Status missing =
      Codec<AnimationCurve>::Load(nlohmann::json::parse(R"({"asset": "curves/none"})"), c, &refs);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("none.json"), std::string::npos) << missing.error();
  // This file exists and loads as a clip, so the error is about its kind, not about a missing
  // file.
  Status wrongKind = Codec<AnimationCurve>::Load(
      nlohmann::json::parse(R"({"asset": "anim/notacurve"})"), c, &refs);
  ASSERT_FALSE(wrongKind);
  EXPECT_NE(wrongKind.error().find("not a curve"), std::string::npos) << wrongKind.error();
}

}  // namespace
