// One muscle of a puppet: a body part, the joint that ties it to its parent part
// (none for the root part), and where the target pose wants it.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/codecs.h"

namespace rf {

struct Muscle {
  std::string name;
  Ref<Rigidbody> rigidbody;
  Ref<ConfigurableJoint> joint;  // none for the root part
  // The target bone; none: the part's pose relative to the puppet when it woke up.
  Ref<Transform> target;
  float pinWeight = 1;     // multiplies the puppet's pin weight, 0..1
  float muscleWeight = 1;  // multiplies the puppet's muscle weight, 0..1
};

template <>
struct Codec<Muscle> {
  static constexpr const char* name = "Muscle";
  static Json Dump(const Muscle& m);
  // {"name", "rigidbody": {"ref"}, "joint": {"ref"} or null, "target": {"ref"} or null,
  //  "pinWeight", "muscleWeight"}; a rigidbody is required.
  static Status Load(const Json& j, Muscle& out, RefResolver* refs);
  static void Copy(Muscle& dst, const Muscle& src, const CloneMap& map);
};

}  // namespace rf
