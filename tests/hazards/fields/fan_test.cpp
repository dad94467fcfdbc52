#include "game/hazards/fields/fan.h"

#include <cmath>

#include "tests/hazards/physics_fixture.h"

using namespace rf;
using rf::testing::ExpectNear;
using rf::testing::HazardWorld;

namespace {

class Fans : public HazardWorld {
 protected:
  fan& Fan(Vector3 at = {}, Vector3 euler = {}) {
    GameObject& go = e.CreateObject("Fan");
    go.transform().setPosition(at);
    go.transform().setEulerAngles(euler);
    return go.AddComponent<fan>();
  }
};

TEST_F(Fans, RayForceFallsWithTheSquareOfTheDistance) {
  struct Case {
    float gap;    // from the fan to the body's near face, m
    float force;  // N, with the default strength
  } cases[] = {{2, 250}, {10, 10}, {4, 62.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    // Far from the side rays, which miss a thin body.
    Rigidbody& body = Body("Part", {0, 0, c.gap + 0.05f}, "BodyPart", 0.1f);
    fan& f = Fan();
    f.Update();
    EXPECT_NEAR(f.distanceToTarget, 0, 1e-6) << "the last ray hit nothing";
    // The hit lands on the collision shape's surface, a few millimetres from the face.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, c.gap, 0.005f);
    ExpectNear(PendingForce(body), {0, 0, 1000 / (hit.distance * hit.distance)}, c.force * 1e-5f);
    EXPECT_NEAR(PendingForce(body).z, c.force, c.force * 0.005f);
    Destroy(&body.gameObject());
    Destroy(&f.gameObject());
    Frames(1);
  }
}

TEST_F(Fans, TheDistanceIsThatOfTheLastRayThatHitAPart) {
  Body("Part", {2, 0, 3.5f}, "BodyPart", 1);  // only the +dist2 ray (the fourth) meets it
  fan& f = Fan();
  f.dist1 = {10, 0, 0};
  f.dist2 = {2, 0, 0};
  // Order: centre, +dist1, -dist1, +dist2, -dist2; the fifth misses and writes 0.
  f.Update();
  EXPECT_EQ(f.distanceToTarget, 0);
  f.dist2 = {-2, 0, 0};  // now the fifth ray is the one that hits
  f.Update();
  EXPECT_NEAR(f.distanceToTarget, 3, 1e-4);
}

TEST_F(Fans, AWallShieldsAndOnlyBodyPartsAreBlown) {
  Rigidbody& behindWall = Body("Part", {0, 0, 6}, "BodyPart");
  Wall("Wall", {0, 0, 3}, {6, 3, 0.2f});
  Rigidbody& ragdollOnly = Body("Ragdoll", {10, 0, 4}, "ragdoll");
  Fan().Update();
  Fan({10, 0, 0}).Update();
  EXPECT_EQ(PendingForce(behindWall), Vector3::zero()) << "the wall stops the rays";
  EXPECT_EQ(PendingForce(ragdollOnly), Vector3::zero()) << "tagged ragdoll, not BodyPart";
}

TEST_F(Fans, SideRaysKeepTheirWorldOffsetsWhenTheFanTurns) {
  // Turned to face +x, all five rays run along the x axis through the body.
  Rigidbody& inLine = Body("InLine", {6, 0, 0}, "BodyPart");
  Rigidbody& aside = Body("Aside", {6, 0, 2}, "BodyPart", 0.5f);
  fan& f = Fan({0, 0, 0}, {0, 90, 0});
  ASSERT_NEAR(f.transform().forward().x, 1, 1e-5);
  f.Update();
  float expected = 0;
  for (float origin : {0.f, 1.f, -1.f, 2.f, -2.f}) expected += 1000 / std::pow(5.5f - origin, 2.f);
  ExpectNear(PendingForce(inLine), {expected, 0, 0}, 0.05f);
  EXPECT_EQ(PendingForce(aside), Vector3::zero()) << "no ray was turned toward it";
}

TEST_F(Fans, NoForceWithinAMillimetre) {
  // Guard for d = 0: the inverse square would be unbounded there.
  EXPECT_EQ(fields::InverseSquare(1000, 0), 0);
  EXPECT_EQ(fields::InverseSquare(1000, 0.0005f), 0);
  EXPECT_EQ(fields::InverseSquare(1000, -1), 0);
  EXPECT_FLOAT_EQ(fields::InverseSquare(1000, 2), 250);
}

class FanVolume : public Fans {
 protected:
  fan_trigger& Volume() {
    GameObject& go = e.CreateObject("FanVolume");
    auto& box = go.AddComponent<BoxCollider>();
    box.setSize({4, 4, 8});
    box.setCenter({0, 0, 4});
    box.setIsTrigger(true);
    return go.AddComponent<fan_trigger>();
  }
};

TEST_F(FanVolume, BlowsEveryBodyInsideByTheInverseSquare) {
  fan_trigger& v = Volume();
  Rigidbody& near = Body("Near", {0, 0, 2}, "Untagged", 0.2f);
  ASSERT_TRUE(near.setMass(1e5f));  // heavy: it barely moves while it is blown
  Rigidbody& far = Body("Far", {0, 0, 20}, "Untagged", 0.2f);
  Frames(2);  // the step that sees it inside, then one that blows it
  v.FixedUpdate();
  ExpectNear(v.distance, {0, 0, 2});
  ExpectNear(PendingForce(near), {0, 0, 250}, 0.05f);
  EXPECT_EQ(PendingForce(far), Vector3::zero());
}

TEST_F(FanVolume, ABodyOnTheFanGetsNoUnboundedPush) {
  fan_trigger& v = Volume();
  Rigidbody& onFan = Body("OnFan", {0, 0, 0}, "Untagged", 0.2f);
  Frames(2);
  v.FixedUpdate();
  Vector3 f = PendingForce(onFan);
  EXPECT_TRUE(f.finite());
  EXPECT_EQ(f, Vector3::zero());
}

TEST_F(FanVolume, ABodyThatLeavesIsNoLongerBlown) {
  fan_trigger& v = Volume();
  Rigidbody& body = Body("Body", {0, 0, 2}, "Untagged", 0.2f);
  Frames(2);
  body.setPosition({0, 0, 30});
  body.setVelocity({});
  Frames(2);
  v.FixedUpdate();
  EXPECT_EQ(PendingForce(body), Vector3::zero());
}

TEST_F(FanVolume, ADeactivatedBodyIsForgotten) {
  fan_trigger& v = Volume();
  Rigidbody& body = Body("Body", {0, 0, 2}, "Untagged", 0.2f);
  Frames(2);
  body.gameObject().SetActive(false);
  Frames(1);
  body.transform().setPosition({0, 0, 30});
  body.gameObject().SetActive(true);
  v.FixedUpdate();
  EXPECT_EQ(PendingForce(body), Vector3::zero()) << "it left the world without an exit";
}

}  // namespace
