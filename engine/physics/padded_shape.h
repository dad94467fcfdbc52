// Bullet shapes whose bounding boxes reach a little beyond their surface.
//
// Bullet drops the contact of a compound's child as soon as the child's box
// stops overlapping the other shape's. A foot whose toe rests exactly on the
// ground lost its contact every second or so, sank a few millimetres in one step
// and was pushed back up: a visible twitch. With every collider's box reaching
// this far out, a resting child keeps its contact.
#pragma once

#include <btBulletCollisionCommon.h>

namespace rf::detail {

inline constexpr float kShapeBoxReach = 0.02f;  // metres, Bullet's contact breaking distance

template <class Shape>
class Padded : public Shape {
 public:
  using Shape::Shape;
  void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
    Shape::getAabb(t, aabbMin, aabbMax);
    btVector3 reach(kShapeBoxReach, kShapeBoxReach, kShapeBoxReach);
    aabbMin -= reach;
    aabbMax += reach;
  }
};

}  // namespace rf::detail
