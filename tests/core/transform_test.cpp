/*
 * Checks rotation conventions, the conversion between local and world poses, and reparenting,
 * against values worked out by hand. The first test starts with plain quaternions and then builds
 * a parent and child in an engine; the others change parents and read back the pose, the parent or
 * the active state.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"

using namespace rf;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, LeftHandedEulerOrderAndWorldPose) {
  // +90 about y turns forward (+z) to the right (+x), clockwise seen from above.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  // +90 about x turns forward down.
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  // z is applied first, then x, then y.
  Quaternion q = Quaternion::Euler(30, 40, 50);
  // The rightmost factor acts on the vector first, so the product reads y, x, z from left to
  // right.
  Quaternion manual = Quaternion::AngleAxis(40, Vector3::up()) *
                      Quaternion::AngleAxis(30, Vector3::right()) *
                      Quaternion::AngleAxis(50, Vector3::forward());
  ExpectNear(q * Vector3(1, 2, 3), manual * Vector3(1, 2, 3));
  ExpectNear(q.eulerAngles(), {30, 40, 50}, 1e-3f);

  Engine e;
  auto& parent = e.CreateObject("p");
  parent.transform().setPosition({1, 0, 0});
  parent.transform().setRotation(Quaternion::Euler(0, 90, 0));
  parent.transform().setLocalScale({2, 2, 2});
  auto& child = e.CreateObject("c", &parent.transform());
  child.transform().setLocalPosition({0, 0, 1});
  // Scale 2 makes (0, 0, 1) into (0, 0, 2), the turn about y makes that (2, 0, 0), and the
  // parent's position adds 1 to x.
  ExpectNear(child.transform().position(), {3, 0, 0});
  ExpectNear(child.transform().InverseTransformPoint({3, 0, 0}), {0, 0, 0});
  // The way back: less the parent's position this is (0, 4, 0), the turn about y leaves it alone,
  // and halving gives (0, 2, 0).
  child.transform().setPosition({1, 4, 0});
  ExpectNear(child.transform().localPosition(), {0, 2, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPoseUnlessAskedNot) {
  Engine e;
  auto& a = e.CreateObject("a");
  a.transform().setPosition({0, 5, 0});
  a.transform().setRotation(Quaternion::Euler(0, 45, 0));
  auto& b = e.CreateObject("b");
  b.transform().setPosition({2, 0, 0});
  b.transform().SetParent(&a.transform());
  ExpectNear(b.transform().position(), {2, 0, 0});
  EXPECT_EQ(a.transform().childCount(), 1);
  b.transform().SetParent(nullptr, false);
  ExpectNear(b.transform().position(), b.transform().localPosition());
  // A cycle is refused.
  b.transform().SetParent(&a.transform());
  // b already hangs under a, so this request must leave a at the root.
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST(Transform, ReparentingUnderAnInactiveParentDeactivates) {
  Engine e;
  auto& a = e.CreateObject("a");
  a.SetActive(false);
  auto& b = e.CreateObject("b");
  // b takes on the inactive state of its new parent, while its own flag stays set.
  b.transform().SetParent(&a.transform());
  EXPECT_FALSE(b.activeInHierarchy());
  EXPECT_TRUE(b.activeSelf());
}

}  // namespace
