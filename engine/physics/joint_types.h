// Plain value types of joints and wheels, with their scene-file forms.
#pragma once

#include <cmath>

#include "engine/reflect/codecs.h"

namespace rf {

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };
enum class RotationDriveMode { XYAndZ = 0, Slerp = 1 };

// A spring toward a target with a damper; 0 and 0 is no drive.
struct JointDrive {
  float positionSpring = 0;  // N/m or N m/rad
  float positionDamper = 0;  // N s/m or N m s/rad
  bool operator==(const JointDrive&) const = default;
};

// A limit: metres for linear axes, degrees for angular ones.
struct SoftJointLimit {
  float limit = 0;
  float bounciness = 0;  // 0..1
  bool operator==(const SoftJointLimit&) const = default;
};

// A spring (wheel suspension): targetPosition is 0..1 along the suspension travel.
struct JointSpring {
  float spring = 0;  // N/m
  float damper = 0;  // N s/m
  float targetPosition = 0;
  bool operator==(const JointSpring&) const = default;
};

// Tyre friction. The raycast wheels use extremumValue x stiffness as the grip
// coefficient; the slip values shape nothing here.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  bool operator==(const WheelFrictionCurve&) const = default;
};

namespace codec {
// Reads {"key": number, ...} into the named floats; unknown keys are errors.
Status ReadNamedFloats(const Json& j, std::initializer_list<std::pair<const char*, float*>> keys,
                       const char* what);
}  // namespace codec

template <>
struct Codec<ConfigurableJointMotion> : PlainCopy<ConfigurableJointMotion> {
  static constexpr const char* name = "ConfigurableJointMotion";
  static Json Dump(ConfigurableJointMotion m);
  // 0, 1, 2 or "Locked", "Limited", "Free".
  static Status Load(const Json& j, ConfigurableJointMotion& out, RefResolver*);
};

template <>
struct Codec<RotationDriveMode> : PlainCopy<RotationDriveMode> {
  static constexpr const char* name = "RotationDriveMode";
  static Json Dump(RotationDriveMode m);
  static Status Load(const Json& j, RotationDriveMode& out, RefResolver*);
};

template <>
struct Codec<JointDrive> : PlainCopy<JointDrive> {
  static constexpr const char* name = "JointDrive";
  static Json Dump(const JointDrive& d);
  static Status Load(const Json& j, JointDrive& out, RefResolver*);
};

template <>
struct Codec<SoftJointLimit> : PlainCopy<SoftJointLimit> {
  static constexpr const char* name = "SoftJointLimit";
  static Json Dump(const SoftJointLimit& l);
  // A number (the limit) or {"limit": ..., "bounciness": ...}.
  static Status Load(const Json& j, SoftJointLimit& out, RefResolver*);
};

template <>
struct Codec<JointSpring> : PlainCopy<JointSpring> {
  static constexpr const char* name = "JointSpring";
  static Json Dump(const JointSpring& s);
  static Status Load(const Json& j, JointSpring& out, RefResolver*);
};

template <>
struct Codec<WheelFrictionCurve> : PlainCopy<WheelFrictionCurve> {
  static constexpr const char* name = "WheelFrictionCurve";
  static Json Dump(const WheelFrictionCurve& c);
  static Status Load(const Json& j, WheelFrictionCurve& out, RefResolver*);
};

}  // namespace rf
