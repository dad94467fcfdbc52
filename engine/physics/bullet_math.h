// Conversions between our math types and Bullet's. Both use the same component
// layout and quaternion convention, so nothing is flipped: the left-handed
// reading of the axes is ours, the arithmetic is identical.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"

namespace rf::bt {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline Quaternion RotationOf(const btTransform& t) { return FromBt(t.getRotation()); }
inline Vector3 PositionOf(const btTransform& t) { return FromBt(t.getOrigin()); }

}  // namespace rf::bt

namespace rf::bt {

// The rotation whose local x, y, z axes are these (x along `primary`, y as near
// `secondary` as possible); falls back to a perpendicular when they are parallel.
inline Quaternion AxesFrom(Vector3 primary, Vector3 secondary) {
  btVector3 x = ToBt(primary);
  if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
  x.normalize();
  btVector3 y = ToBt(secondary);
  y -= x * x.dot(y);
  if (y.length2() < 1e-8f) {
    y = btFabs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
    y -= x * x.dot(y);
  }
  y.normalize();
  btVector3 z = x.cross(y);
  btMatrix3x3 m(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  btQuaternion q;
  m.getRotation(q);
  return FromBt(q);
}

}  // namespace rf::bt
