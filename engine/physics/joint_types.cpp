/*
 * Turns joint and wheel values into JSON and back, refusing bad input with a message that says
 * what was expected. The struct loaders share one path: fill a fresh local through
 * ReadNamedFloats, check ranges, then assign to out. A failed load therefore leaves out untouched,
 * and an omitted key takes the type's default, not out's former value. The enums go through
 * LoadNamedEnum and a table of names.
 */
#include "engine/physics/joint_types.h"

namespace rf {

namespace codec {

// Writes to the targets as it goes, so an error on a later key leaves earlier ones changed;
// callers pass the fields of a local. Missing keys are no error, and an empty object succeeds.
Status ReadNamedFloats(const Json& j, std::initializer_list<std::pair<const char*, float*>> keys,
                       const char* what) {
  if (!j.is_object()) return Expected(what, j);
  for (auto& [key, value] : j.items()) {
    float* target = nullptr;
    for (auto& [name, ptr] : keys)
      if (key == name) target = ptr;
    if (!target) {
      std::string known;
      for (auto& [name, ptr] : keys) known += std::string(known.empty() ? "" : ", ") + name;
      return Error{"unknown key '" + key + "' (expected " + known + ")"};
    }
    Status s = Codec<float>::Load(value, *target, nullptr);
    if (!s) return Error{key + ": " + s.error()};
    // Also keeps NaN from the callers' range checks, where a test such as NaN < 0 is false and
    // would let it in.
    if (!std::isfinite(*target)) return Error{key + ": must be finite"};
  }
  return {};
}

}  // namespace codec

namespace {

// N comes from the table, so the accepted range follows its length. The enum's values must run
// from 0 in the table's order.
template <class E, size_t N>
Status LoadNamedEnum(const Json& j, E& out, const char* const (&names)[N], const char* what) {
  if (j.is_number_integer()) {
    // Checked at 64 bits before the cast: 4294967297 is refused here, but cut to 32 bits it would
    // pass as 1. A number written as 1.0 is not an integer and ends in the type error.
    int64_t v = j.get<int64_t>();
    if (v < 0 || v >= static_cast<int64_t>(N)) return Error{std::string("expected ") + what};
    out = static_cast<E>(v);
    return {};
  }
  // Names must match exactly, so "locked" is refused.
  if (j.is_string())
    for (size_t i = 0; i < N; ++i)
      if (j.get<std::string>() == names[i]) return out = static_cast<E>(i), Status{};
  return codec::Expected(what, j);
}

// Indexed by enum value in both directions; a new enum value needs its name at the same position.
constexpr const char* kMotions[] = {"Locked", "Limited", "Free"};
constexpr const char* kDriveModes[] = {"XYAndZ", "Slerp"};

}  // namespace

Json Codec<ConfigurableJointMotion>::Dump(ConfigurableJointMotion m) {
  return kMotions[static_cast<int>(m)];
}
Status Codec<ConfigurableJointMotion>::Load(const Json& j, ConfigurableJointMotion& out,
                                            RefResolver*) {
  return LoadNamedEnum(j, out, kMotions, "Locked, Limited or Free (0, 1, 2)");
}

Json Codec<RotationDriveMode>::Dump(RotationDriveMode m) {
  return kDriveModes[static_cast<int>(m)];
}
Status Codec<RotationDriveMode>::Load(const Json& j, RotationDriveMode& out, RefResolver*) {
  return LoadNamedEnum(j, out, kDriveModes, "XYAndZ or Slerp (0, 1)");
}

Json Codec<JointDrive>::Dump(const JointDrive& d) {
  return {{"positionSpring", d.positionSpring}, {"positionDamper", d.positionDamper}};
}
// {"positionSpring": 100} gives a damper of 0, whatever out held before.
Status Codec<JointDrive>::Load(const Json& j, JointDrive& out, RefResolver*) {
  JointDrive d;
  Status s = codec::ReadNamedFloats(
      j, {{"positionSpring", &d.positionSpring}, {"positionDamper", &d.positionDamper}},
      "{\"positionSpring\": N, \"positionDamper\": N}");
  if (!s) return s;
  if (d.positionSpring < 0 || d.positionDamper < 0)
    return Error{"drive spring and damper must be 0 or more"};
  out = d;
  return {};
}

// Writes the object form even when bounciness is 0, so a limit loaded from a bare number is saved
// as an object.
Json Codec<SoftJointLimit>::Dump(const SoftJointLimit& l) {
  return {{"limit", l.limit}, {"bounciness", l.bounciness}};
}
Status Codec<SoftJointLimit>::Load(const Json& j, SoftJointLimit& out, RefResolver*) {
  SoftJointLimit l;
  // A bare 30 means limit 30 with bounciness 0.
  if (j.is_number()) {
    l.limit = j.get<float>();
  } else {
    Status s = codec::ReadNamedFloats(j, {{"limit", &l.limit}, {"bounciness", &l.bounciness}},
                                      "a number or {\"limit\": N, \"bounciness\": N}");
    if (!s) return s;
  }
  // Needed for the bare number, which did not pass through ReadNamedFloats. Negative limits are
  // accepted.
  if (!std::isfinite(l.limit)) return Error{"limit must be finite"};
  if (l.bounciness < 0 || l.bounciness > 1) return Error{"bounciness must be 0 to 1"};
  out = l;
  return {};
}

Json Codec<JointSpring>::Dump(const JointSpring& s) {
  return {{"spring", s.spring}, {"damper", s.damper}, {"targetPosition", s.targetPosition}};
}
Status Codec<JointSpring>::Load(const Json& j, JointSpring& out, RefResolver*) {
  JointSpring v;
  Status s = codec::ReadNamedFloats(
      j, {{"spring", &v.spring}, {"damper", &v.damper}, {"targetPosition", &v.targetPosition}},
      "{\"spring\": N, \"damper\": N, \"targetPosition\": N}");
  if (!s) return s;
  if (v.spring < 0 || v.damper < 0) return Error{"spring and damper must be 0 or more"};
  // A fraction of the travel, not a length, with both ends allowed.
  if (v.targetPosition < 0 || v.targetPosition > 1) return Error{"targetPosition must be 0 to 1"};
  out = v;
  return {};
}

Json Codec<WheelFrictionCurve>::Dump(const WheelFrictionCurve& c) {
  return {{"extremumSlip", c.extremumSlip},
          {"extremumValue", c.extremumValue},
          {"asymptoteSlip", c.asymptoteSlip},
          {"asymptoteValue", c.asymptoteValue},
          {"stiffness", c.stiffness}};
}
// {"stiffness": 2} keeps the other defaults, for a grip of 1.0 x 2 = 2.
Status Codec<WheelFrictionCurve>::Load(const Json& j, WheelFrictionCurve& out, RefResolver*) {
  WheelFrictionCurve c;
  Status s = codec::ReadNamedFloats(j,
                                    {{"extremumSlip", &c.extremumSlip},
                                     {"extremumValue", &c.extremumValue},
                                     {"asymptoteSlip", &c.asymptoteSlip},
                                     {"asymptoteValue", &c.asymptoteValue},
                                     {"stiffness", &c.stiffness}},
                                    "a friction curve object");
  if (!s) return s;
  // Only the two factors of the grip have a range; the slips and asymptoteValue need only be
  // finite.
  if (c.extremumValue < 0 || c.stiffness < 0) return Error{"friction values must be 0 or more"};
  out = c;
  return {};
}

}  // namespace rf
