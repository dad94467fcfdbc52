// The level camera's arithmetic, apart from the components so that it can be
// checked on its own: the follow goal with its offsets and clamps, the field
// of view fitted to the screen height, and the visible area at a distance.
#pragma once

#include <cmath>

#include "engine/core/math.h"

namespace camera_math {

// The lower bound is tested first: with lo above hi a value below lo gives lo,
// and any other value above hi gives hi.
inline float ClampLowFirst(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

struct FollowLimits {
  float plusX = 0, plusY = 0;          // metres added to the target's x and y
  float clampHeight = 0;               // 0: no height clamp
  float clampXPos = 0, clampXneg = 0;  // both 0: no x clamp
};

// Where the camera wants to be: the target plus offsets, at the camera's own z.
// With a height clamp the camera never goes below where it is now.
inline rf::Vector3 FollowGoal(rf::Vector3 camera, rf::Vector3 target, const FollowLimits& l) {
  rf::Vector3 goal{target.x + l.plusX, target.y + l.plusY, camera.z};
  if (l.clampHeight != 0) goal.y = ClampLowFirst(goal.y, camera.y, l.clampHeight);
  if (l.clampXPos != 0 || l.clampXneg != 0)
    goal.x = ClampLowFirst(goal.x, l.clampXneg, l.clampXPos);
  return goal;
}

// One step toward the goal: k = speed x step seconds, clamped to 0..1.
inline rf::Vector3 FollowStep(rf::Vector3 camera, rf::Vector3 goal, float speed, float dt) {
  float k = rf::Mathf::Clamp01(speed * dt);
  return camera + (goal - camera) * k;
}

// Vertical field of view (degrees) for a screen height (pixels), linear between
// the two authored heights and held at the ends. maxHeight must differ from minHeight.
inline float FitFieldOfView(float screenHeight, float minHeight, float maxHeight, float minFov,
                            float maxFov) {
  float h = ClampLowFirst(screenHeight, minHeight, maxHeight);
  return minFov + (maxFov - minFov) * (h - minHeight) / (maxHeight - minHeight);
}

// The half extents (metres) of what a camera sees at `distance` metres, and the
// world y of the top edge for a camera at height cameraY.
struct ViewBounds {
  float halfHeight = 0, halfWidth = 0, top = 0;
};
inline ViewBounds VisibleBounds(float distance, float fovDegrees, float screenW, float screenH,
                                float cameraY) {
  ViewBounds b;
  b.halfHeight = distance * std::tan(fovDegrees * 0.5f * rf::Mathf::Deg2Rad);
  b.halfWidth = b.halfHeight * screenW / screenH;
  b.top = b.halfWidth / (screenW / screenH) + cameraY;
  return b;
}

}  // namespace camera_math
