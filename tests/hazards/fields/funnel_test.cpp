/*
 * Runs SC_Tornado in a small physics world and checks how it takes hold of bodies, holds them and
 * lets them go. A body that enters the trigger sphere gets an SC_Caught with a spring tied to the
 * funnel, and is listed in caughtObject until it leaves. The funnel's FixedUpdate then decides by
 * distance whether to pull the body straight back or to leave it to SC_Caught, whose own
 * FixedUpdate adds the swirl. Frames must run after a body is placed or moved, because catching
 * and releasing happen while the world steps.
 */
#include "game/hazards/fields/funnel.h"

#include <cmath>

#include "tests/hazards/physics_fixture.h"

using namespace rf;
using rf::testing::ExpectNear;
using rf::testing::HazardWorld;

namespace {

class Funnel : public HazardWorld {
 protected:
  SC_Tornado* funnel = nullptr;

  void SetUp() override {
    HazardWorld::SetUp();
    // No position is set, so the funnel stands at the origin and a body's position is also its
    // offset from it: x = 2 lies inside the radius of 6, x = 20 outside.
    GameObject& go = e.CreateObject("Funnel");
    auto& volume = go.AddComponent<SphereCollider>();
    volume.setRadius(6);
    volume.setIsTrigger(true);
    go.AddComponent<Rigidbody>();
    funnel = &go.AddComponent<SC_Tornado>();
  }
  // A heavy body the test moves by hand; the funnel's pushes barely move it.
  Rigidbody& Heavy(const std::string& name, Vector3 at) {
    Rigidbody& rb = Body(name, at, "Untagged", 0.4f);
    // At this mass a force of 50 changes the speed by only 50 / 1e6 = 0.00005 per second, so a
    // body stays where a test put it.
    EXPECT_TRUE(rb.setMass(1e6f));
    return rb;
  }
  void MoveTo(Rigidbody& rb, Vector3 at) {
    rb.setPosition(at);
    // Speed gathered before the move would otherwise carry the body off its new place.
    rb.setVelocity({});
  }
};

TEST_F(Funnel, StartsKinematicWithAUnitAxis) {
  // The length of 3 makes the normalising visible: the axis must come back as (0, 1, 0).
  funnel->rotationAxis = {0, 3, 0};
  Frames(1);
  EXPECT_TRUE(funnel->r->isKinematic());
  ExpectNear(funnel->GetRotationAxis(), {0, 1, 0}, 1e-6f);
  EXPECT_EQ(funnel->GetStrength(), 50);
}

TEST_F(Funnel, CatchesADynamicBodyOnASpringAtItsOwnHeight) {
  Rigidbody& rb = Heavy("Crate", {2, 1.5f, 0});
  Frames(2);
  auto* caught = rb.gameObject().GetComponent<SC_Caught>();
  ASSERT_NE(caught, nullptr);
  ASSERT_EQ(funnel->caughtObject.size(), 1u);
  EXPECT_EQ(funnel->caughtObject[0], caught);
  EXPECT_TRUE(caught->enabled());
  EXPECT_EQ(caught->tornadoReference, funnel);
  ASSERT_TRUE(caught->spring);
  EXPECT_EQ(caught->spring->spring(), 2);
  EXPECT_EQ(caught->spring->connectedBody(), funnel->r);
  // The funnel sets the anchor itself to follow the body's height; an automatically configured one
  // would be worked out by the joint instead.
  EXPECT_FALSE(caught->spring->autoConfigureConnectedAnchor());
  EXPECT_NEAR(caught->spring->connectedAnchor().y, 1.5f, 1e-3);
  // The anchor follows the body's height, so the spring never lifts it.
  MoveTo(rb, {2, 3, 0});
  Frames(1);
  EXPECT_NEAR(caught->spring->connectedAnchor().y, 3, 1e-3);
  // Only the height is followed. The anchor stays on the funnel's axis although the body is at x =
  // 2, which leaves the spring a pull inward.
  EXPECT_EQ(caught->spring->connectedAnchor().x, 0);
}

TEST_F(Funnel, AKinematicBodyIsNotCaught) {
  Rigidbody& rb = Heavy("Crate", {2, 0, 0});
  // Set before the first frame, so the body is already kinematic when the volume first meets it.
  rb.setIsKinematic(true);
  Frames(3);
  EXPECT_EQ(rb.gameObject().GetComponent<SC_Caught>(), nullptr);
  EXPECT_TRUE(funnel->caughtObject.empty());
}

TEST_F(Funnel, LeavingReleasesAndReenteringGivesAFreshSpring) {
  Rigidbody& rb = Heavy("Crate", {2, 0, 0});
  Frames(2);
  auto* caught = rb.gameObject().GetComponent<SC_Caught>();
  ASSERT_NE(caught, nullptr);
  // A Ref and not a plain pointer, because it turns false once the joint is destroyed and can
  // still be asked about it later.
  Ref<SpringJoint> first = caught->spring;
  MoveTo(rb, {20, 0, 0});
  Frames(2);
  EXPECT_FALSE(caught->enabled());
  EXPECT_TRUE(funnel->caughtObject.empty());
  EXPECT_TRUE(rb.gameObject().GetComponents<SpringJoint>().empty()) << "its spring went";
  MoveTo(rb, {2, 0, 0});
  Frames(2);
  EXPECT_EQ(rb.gameObject().GetComponents<SC_Caught>().size(), 1u) << "the same one, reused";
  EXPECT_EQ(rb.gameObject().GetComponent<SC_Caught>(), caught);
  ASSERT_EQ(rb.gameObject().GetComponents<SpringJoint>().size(), 1u);
  EXPECT_FALSE(first) << "the first spring was removed";
  EXPECT_TRUE(caught->spring);
  EXPECT_TRUE(caught->enabled());
  EXPECT_EQ(funnel->caughtObject.size(), 1u);
}

TEST_F(Funnel, TooFarIsPulledStraightBackAndNotSwirled) {
  funnel->maxDistance = 3;
  Rigidbody& rb = Heavy("Crate", {4, 0, 0});  // inside the volume, beyond maxDistance
  Frames(2);
  auto* caught = rb.gameObject().GetComponent<SC_Caught>();
  ASSERT_NE(caught, nullptr);
  // Called by hand, with no frame after it, so that the force is still waiting on the body when it
  // is read.
  funnel->FixedUpdate();
  EXPECT_FALSE(caught->enabled());
  Vector3 back = funnel->transform().position() - rb.transform().position();
  // The pull is the plain offset to the funnel, here (-4, 0, 0), with no strength factor; the
  // disabled SC_Caught adds nothing.
  ExpectNear(PendingForce(rb), back, 1e-3f);
  // Near again: swirled, by rotationStrength.
  MoveTo(rb, {2, 0, 0});
  Frames(1);
  funnel->FixedUpdate();
  EXPECT_TRUE(caught->enabled());
  // Comes after the funnel's step, which decides whether the swirl is enabled. At distance 2,
  // under the limit of 3, the whole pending force is the swirl's 50, so the funnel adds no pull of
  // its own.
  caught->FixedUpdate();
  EXPECT_NEAR(PendingForce(rb).magnitude(), 50, 1e-2);
}

TEST_F(Funnel, SwirlTurnsAcrossTheAxisAndTilts) {
  // Taking out the height of 5 leaves (2, 0, 0), which normalises to (1, 0, 0); turned by 130
  // degrees about y its x is cos 130, about -0.64, so the swirl also leads inward.
  Vector3 flat = SC_Caught::SwirlDirection({2, 5, 0}, {0, 1, 0}, 0);
  EXPECT_NEAR(flat.magnitude(), 1, 1e-5);
  EXPECT_NEAR(flat.y, 0, 1e-5) << "the height along the axis is taken out";
  EXPECT_NEAR(flat.x, std::cos(130 * Mathf::Deg2Rad), 1e-5);
  // The expected tilt is 0.766 x 0.707, about 0.54. The test compares its size only, so it does
  // not settle whether the tilt goes up or down.
  Vector3 tilted = SC_Caught::SwirlDirection({2, 0, 0}, {0, 1, 0}, 45);
  EXPECT_NEAR(tilted.magnitude(), 1, 1e-5);
  // Only the part across the offset tilts: 130 degrees round leaves sin 130 of it.
  EXPECT_NEAR(std::fabs(tilted.y), std::sin(130 * Mathf::Deg2Rad) * std::sin(45 * Mathf::Deg2Rad),
              1e-5);
}

TEST_F(Funnel, ABodyOnTheAxisGetsNoSwirl) {
  // Guard: no direction across the axis to normalise; zero, not a division by zero.
  EXPECT_EQ(SC_Caught::SwirlDirection({0, 4, 0}, {0, 1, 0}, 45), Vector3::zero());
  EXPECT_EQ(SC_Caught::SwirlDirection({}, {}, 45), Vector3::zero());
  Vector3 noAxis = SC_Caught::SwirlDirection({0, 3, 0}, {}, 0);
  EXPECT_NEAR(noAxis.y, 1, 1e-5) << "a zero axis takes nothing out";
}

TEST_F(Funnel, WithoutItsVolumeOrBodyTheCheckerSaysSo) {
  GameObject& bare = e.CreateObject("Bare");
  auto& lonely = bare.AddComponent<SC_Tornado>();
  std::vector<ContentProblem> problems;
  lonely.CheckContent(problems);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].what, "no catch volume: the funnel needs a trigger collider on its object");
  EXPECT_EQ(problems[1].field, "r");
  // Cleared so that the complete funnel is judged without the two problems of the bare one.
  problems.clear();
  funnel->CheckContent(problems);
  EXPECT_TRUE(problems.empty());
}

}  // namespace
