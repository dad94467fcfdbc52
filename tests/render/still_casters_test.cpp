/*
 * Feeds one tracker a sequence of frames and checks how it splits the casters into still and
 * moving, and when the still ones' shadow map needs drawing. A caster is still if the previous
 * frame had the same mesh with the same matrix. The still set is settled once it and the light
 * match the previous frame, and the redraw is asked for only on the frame where it settles.
 */
#include "engine/render/still_casters.h"

#include <gtest/gtest.h>

#include "engine/render/mesh.h"

namespace rf {
namespace {

// Frame after frame, which casters count as still and when their map is redrawn.
TEST(StillCasters, StillAfterAFrameInPlaceAndRedrawnOnceTheStillSetSettles) {
  auto cube = PrimitiveMesh(PrimitiveType::Cube), ball = PrimitiveMesh(PrimitiveType::Sphere);
  const CasterPose a{cube.get(), Matrix4x4::Translate({0, 1, 0})};
  const CasterPose b{ball.get(), Matrix4x4::Translate({2, 1, 0})};
  const CasterPose bMoved{ball.get(), Matrix4x4::Translate({2.5f, 1, 0})};
  const CasterPose bAgain{ball.get(), Matrix4x4::Translate({3, 1, 0})};
  // Shares a's matrix and b's mesh, so matching on either one alone would wrongly call it still.
  const CasterPose aAsBall{ball.get(), a.model};
  const Matrix4x4 light = Matrix4x4::Identity(), otherLight = Matrix4x4::Translate({0, 0, 1});
  struct Step {
    const char* what;
    std::vector<CasterPose> casters;
    Matrix4x4 light;
    std::vector<size_t> still;
    bool settled, redraw;
  };
  // Each row depends on the ones before it, so rows cannot be reordered or dropped alone. When b
  // moves, still shrinks from {0, 1} to {0} and is unsettled; when b moves again, {0} repeats, so
  // it settles and is redrawn although b is still in motion.
  const Step steps[] = {
      {"first frame: nothing was there before", {a, b}, light, {}, false, false},
      {"both in place: the still set changed", {a, b}, light, {0, 1}, false, false},
      {"the same still set twice: its map is drawn", {a, b}, light, {0, 1}, true, true},
      {"nothing changed", {a, b}, light, {0, 1}, true, false},
      {"b moves", {a, bMoved}, light, {0}, false, false},
      {"b moves on: the still set settles", {a, bAgain}, light, {0}, true, true},
      {"b stops", {a, bAgain}, light, {0, 1}, false, false},
      {"order does not matter", {bAgain, a}, light, {0, 1}, true, true},
      {"the light's box moves", {a, bAgain}, otherLight, {0, 1}, false, false},
      {"and stays", {a, bAgain}, otherLight, {0, 1}, true, true},
      {"a new mesh in the same place is a mover", {aAsBall, bAgain}, otherLight, {1}, false, false},
  };
  StillCasters tracker;
  for (const Step& s : steps) {
    StillCasters::Split split = tracker.Update(s.casters, s.light);
    EXPECT_EQ(split.still, s.still) << s.what;
    EXPECT_EQ(split.settled, s.settled) << s.what;
    EXPECT_EQ(split.redrawStill, s.redraw) << s.what;
    // No caster may be lost or counted on both sides, since both halves have to be drawn.
    EXPECT_EQ(split.still.size() + split.moving.size(), s.casters.size()) << s.what;
  }
}

}  // namespace
}  // namespace rf
