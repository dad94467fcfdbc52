// Animation clips: keyframed local position, rotation (Euler degrees), scale and
// active flag of objects under the animated object, plus events that call an
// operation by name at given times. Stored in content/anim/NAME.json:
//
//   {"kind": "clip", "length": 1.0, "loop": false,
//    "tracks": [{"path": "Plunger", "property": "localPosition",
//                "interpolation": "linear",            // or "curve", "constant"
//                "keys": [[0, [0, 1, 0]], [0.5, [0, 0.4, 0]]]},
//               {"path": "Flash", "property": "active", "keys": [[0, false], [0.7, true]]}],
//    "events": [{"time": 0.7, "op": "detonaterCalled"}]}
//
// "curve" keys may carry "inTangent"/"outTangent" (value units per second,
// default 0): {"time": 0, "value": [0, 1, 0], "outTangent": [0, 2, 0]}.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/core/asset.h"

namespace rf {

enum class TrackProperty { LocalPosition, LocalRotation, LocalScale, Active };

struct ClipTrack {
  std::string path;  // name path under the animated object; "" is the object itself
  TrackProperty property = TrackProperty::LocalPosition;
  AnimationCurve channels[3];  // x, y, z; Active uses x only (0 or 1)
};

struct ClipEvent {
  float time = 0;  // seconds into the clip
  std::string op;
  Json arg;  // null: the operation takes no argument
};

class AnimationClip final : public Asset {
 public:
  std::string source;  // "content/anim/x.json" or "content/anim/x.json: states.cook.clip"
  float length = 0;    // seconds
  bool loop = false;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;  // by time
};

// Parses a clip object; `source` names the file (and entry) for later messages.
// Event operations must exist on some registered component type.
Result<std::unique_ptr<AnimationClip>> ParseClip(const Json& j, const std::string& source);

}  // namespace rf
