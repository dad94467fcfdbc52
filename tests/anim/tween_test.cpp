/*
 * Runs TweenAnimation components in a real engine and reads the transform after a known stretch of
 * game time. Make gives each tween its own object and a linear ease, and a test changes further
 * fields before the first frame, when the tween has not yet started. Most moves go 8 m in 1 s, so
 * the distance divided by 8 is the eased progress.
 */
#include "engine/anim/tween.h"

#include <gtest/gtest.h>

#include "engine/core/game_api.h"
#include "tests/anim/anim_fixture.h"

using namespace rf;

namespace {

// Exact in binary, so sums of steps hit times such as 0.5 and 1.25 without rounding.
constexpr double kTweenStep = 0.125;

struct Tweens : rf::testing::AnimFixture {
  // The object starts at the origin, which makes endValue the distance travelled as well as the
  // target.
  TweenAnimation& Make(TweenKind kind, Vector3 end, float duration = 1) {
    auto& go = e.CreateObject("Road");
    auto& tw = go.AddComponent<TweenAnimation>();
    tw.animationType = kind;
    tw.endValue = end;
    tw.duration = duration;
    tw.ease = Ease::Linear;
    return tw;
  }
  float X(TweenAnimation& t) { return t.transform().position().x; }
};

// Four steps give 4 m, the paused second adds nothing, and two more steps give 6 m. The last run
// is longer than the 0.25 s left, so the tween must stop at 8 and not go past it.
TEST_F(Tweens, TogglePauseHoldsAndResumes) {
  auto& tw = Make(TweenKind::Move, {8, 0, 0});
  RunFor(0.5, kTweenStep);
  EXPECT_NEAR(X(tw), 4, 1e-5f);
  tw.TogglePause();
  EXPECT_TRUE(tw.isPaused());
  RunFor(1, kTweenStep);
  EXPECT_NEAR(X(tw), 4, 1e-5f);
  ASSERT_TRUE(CallOperation(tw, "TogglePause", nullptr, nullptr));  // by name, as props do
  EXPECT_FALSE(tw.isPaused());
  RunFor(0.25, kTweenStep);
  EXPECT_NEAR(X(tw), 6, 1e-5f);
  RunFor(1, kTweenStep);
  EXPECT_NEAR(X(tw), 8, 1e-5f);
  EXPECT_TRUE(tw.isComplete());
}

// A toggle before the first frame has to survive the start. With autoPlay off the tween begins
// paused instead, so a single toggle sets it going from zero.
TEST_F(Tweens, PausedBeforeItStartsStaysPaused) {
  auto& tw = Make(TweenKind::Move, {8, 0, 0});
  tw.TogglePause();  // before Start, as a prop's OnEnable may
  RunFor(0.5, kTweenStep);
  EXPECT_EQ(X(tw), 0);
  auto& idle = Make(TweenKind::Move, {8, 0, 0});
  idle.autoPlay = false;
  RunFor(0.5, kTweenStep);
  EXPECT_TRUE(idle.isPaused());
  idle.TogglePause();
  RunFor(0.5, kTweenStep);
  EXPECT_NEAR(X(idle), 4, 1e-5f);
}

TEST_F(Tweens, LoopTypesDelayAndEase) {
  // Here at is the time run and want the x reached. Incremental starts its second pass where the
  // first ended: 8 + 0.5 * 8 = 12 at 1.5 s. With a delay of 0.5, only 0.25 s of the move has
  // passed at 0.75 s, which gives 2. The endless case is halfway through its eleventh pass at 10.5
  // s.
  struct Case {
    LoopType type;
    int loops;
    float delay;
    Ease ease;
    double at;
    float want;
  } cases[] = {
      {LoopType::Restart, 3, 0, Ease::Linear, 1.25, 2},  // second pass, a quarter in
      {LoopType::Yoyo, 2, 0, Ease::Linear, 1.25, 6},     // coming back
      {LoopType::Yoyo, 2, 0, Ease::Linear, 3.0, 0},      // ended where it began
      {LoopType::Incremental, 2, 0, Ease::Linear, 1.5, 12},
      {LoopType::Restart, 1, 0.5f, Ease::Linear, 0.75, 2},
      {LoopType::Restart, 1, 0, Ease::OutQuad, 0.5, 6},  // 1 - (1 - 0.5)^2 = 0.75
      {LoopType::Restart, 1, 0, Ease::InQuad, 0.5, 2},
      {LoopType::Restart, -1, 0, Ease::Linear, 10.5, 4},  // forever
  };
  for (auto& c : cases) {
    auto& tw = Make(TweenKind::Move, {8, 0, 0});
    tw.loopType = c.type;
    tw.loops = c.loops;
    tw.delay = c.delay;
    tw.ease = c.ease;
    RunFor(c.at, kTweenStep);
    EXPECT_NEAR(X(tw), c.want, 1e-4f) << "case at " << c.at;
    Destroy(&tw.gameObject());
    // A frame of zero length lets the removal take effect without moving time on.
    e.RunFrame(0);
  }
}

TEST_F(Tweens, PathRotationAndScaleAndTimeScaleZero) {
  auto& path = Make(TweenKind::Path, {}, 2);
  // The path begins at the object's own position, so the legs are 3 m and 1 m, covered in 2 s at 2
  // m/s. After 1 s x is 2; after 1.875 s 3.75 m are done, which is 0.75 up the second leg.
  path.path = {{3, 0, 0}, {3, 1, 0}};  // 4 m in all: even speed along it
  auto& spin = Make(TweenKind::Rotate, {0, 270, 0});
  auto& grow = Make(TweenKind::Scale, {3, 3, 3});
  grow.transform().setLocalScale({1, 1, 1});
  RunFor(1.0, kTweenStep);
  Vector3 p = path.transform().position();
  EXPECT_NEAR(p.x, 2, 1e-5f);
  EXPECT_NEAR(p.y, 0, 1e-5f);
  RunFor(0.875, kTweenStep);
  EXPECT_NEAR(path.transform().position().y, 0.75f, 1e-4f);
  EXPECT_NEAR(spin.transform().eulerAngles().y, 270, 1e-2f) << "Euler angles, not the short way";
  EXPECT_NEAR(grow.transform().localScale().x, 3, 1e-5f);
  // The path still has 0.125 s to go; if it kept moving, y would reach 1.
  Time::setTimeScale(0);
  RunFor(1, kTweenStep);
  EXPECT_NEAR(path.transform().position().y, 0.75f, 1e-4f);
}

// Scene files give enum fields by name. A bad name is reported together with the names that are
// allowed.
TEST_F(Tweens, SceneFieldsNameEasesAndLoopTypes) {
  auto& tw = Make(TweenKind::Move, {});
  ASSERT_TRUE(SetField(tw, "ease", "inOutSine", nullptr));
  EXPECT_EQ(tw.ease, Ease::InOutSine);
  ASSERT_TRUE(SetField(tw, "loopType", "yoyo", nullptr));
  Status bad = SetField(tw, "ease", "wobbly", nullptr);
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("outQuad"), std::string::npos) << bad.error();
  EXPECT_NE(bad.error().find("'wobbly'"), std::string::npos) << bad.error();
  ASSERT_TRUE(
      SetField(tw, "easeCurve", nlohmann::json::parse(R"({"preset": "easeInOut"})"), nullptr));
  // Neither the refused name nor the added curve has changed the ease, and it reads back as a
  // name.
  EXPECT_EQ(GetField(tw, "ease").value(), "inOutSine");
}

}  // namespace
