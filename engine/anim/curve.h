// Animation curves: keys with time, value and in/out tangents (value units per
// second), evaluated by cubic Hermite interpolation between neighbouring keys and
// held at the first or last value outside them. An infinite tangent on either
// side of a segment makes it a step (the left key's value until the right key).
#pragma once

#include <vector>

#include "engine/core/registry.h"

namespace rf {

struct Keyframe {
  float time = 0;  // seconds (or whatever the curve's axis is)
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

struct AnimationCurve {
  std::vector<Keyframe> keys;  // sorted by time

  float Evaluate(float t) const;
  bool empty() const { return keys.empty(); }
  float startTime() const { return keys.empty() ? 0 : keys.front().time; }
  float endTime() const { return keys.empty() ? 0 : keys.back().time; }

  // The three presets the curve files offer.
  static AnimationCurve Constant(float t0, float t1, float value);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
};

// Parses a curve description:
//   {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...]}
//   {"keys": [[time, value, inTangent, outTangent], [time, value], ...]}
//   {"preset": "constant" | "linear" | "easeInOut", "from": [t0, v0], "to": [t1, v1]}
// Keys must be in strictly increasing time. The error names the entry at fault.
Result<AnimationCurve> ParseCurve(const Json& j);

}  // namespace rf
