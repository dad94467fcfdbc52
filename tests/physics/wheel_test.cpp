/*
 * Drives a four-wheeled car over flat ground to test the wheel colliders. SetUp builds the car and
 * lets it settle, so each test starts from rest on the suspension. Drive then sets torque, brake
 * and steering, which stay in force while Step runs the simulation, and the tests read back the
 * chassis motion and wheel poses.
 */
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace rf::testing {
namespace {

class Car : public PhysicsTest {
 protected:
  GameObject* chassis = nullptr;
  std::vector<WheelCollider*> wheels;

  void SetUp() override {
    Ground();
    chassis = &Box("car", {0, 1, 0}, {1.6f, 0.4f, 3.6f}, 1200);
    // Front pair first, then rear, left before right in each. Drive relies on this: indices 0 and
    // 1 steer, 2 and 3 are powered.
    const Vector3 corners[] = {
        {-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
    for (Vector3 c : corners) {
      GameObject& w = engine.CreateObject("wheel", &chassis->transform());
      w.transform().setLocalPosition(c);
      auto& wc = w.AddComponent<WheelCollider>();
      EXPECT_TRUE(wc.setRadius(0.35f));
      EXPECT_TRUE(wc.setSuspensionDistance(0.3f));
      wheels.push_back(&wc);
    }
    Step(100);  // settle on the suspension
  }
  Rigidbody& body() { return *chassis->GetComponent<Rigidbody>(); }
  // Sets all three inputs on every wheel, so Drive(0, 3000, 0) also cuts the motor and straightens
  // the steering.
  void Drive(float motor, float brake, float steer) {
    for (size_t i = 0; i < wheels.size(); ++i) {
      wheels[i]->setMotorTorque(i >= 2 ? motor : 0);  // rear drive
      wheels[i]->setBrakeTorque(brake);
      wheels[i]->setSteerAngle(i < 2 ? steer : 0);
    }
  }
};

TEST_F(Car, RestsOnItsSuspension) {
  for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
  EXPECT_NEAR(body().velocity().magnitude(), 0, 0.05f);
  float y = chassis->transform().position().y;
  EXPECT_GT(y, 0.2f + 0.35f);  // the chassis floats above the wheels' bottom
  EXPECT_LT(y, 0.2f + 0.3f + 0.35f + 0.3f + 0.01f);
  Vector3 p;
  Quaternion q;
  wheels[0]->GetWorldPose(p, q);
  EXPECT_NEAR(p.y, 0.35f, 0.03f);  // wheel centres a radius above the ground
}

TEST_F(Car, DrivesForwardAndBrakesToAStop) {
  Drive(800, 0, 0);
  Step(100);
  // Signed, so a car rolling backwards fails the check.
  float speed = Vector3::Dot(body().velocity(), chassis->transform().forward());
  EXPECT_GT(speed, 2);
  EXPECT_GT(chassis->transform().position().z, 1);
  EXPECT_NEAR(chassis->transform().position().x, 0, 0.05f);
  EXPECT_GT(wheels[2]->rpm(), 0);
  Drive(0, 3000, 0);
  Step(100);
  EXPECT_NEAR(body().velocity().magnitude(), 0, 0.05f);
  EXPECT_NEAR(wheels[2]->rpm(), 0, 1);
}

TEST_F(Car, PositiveSteeringTurnsRight) {
  Drive(800, 0, 25);
  Step(150);
  EXPECT_GT(chassis->transform().position().x, 0.5f);
  EXPECT_GT(chassis->transform().eulerAngles().y, 5);
  Vector3 p;
  Quaternion q;
  wheels[0]->GetWorldPose(p, q);
  Vector3 axle =
      q * Vector3::right();  // spin turns the wheel about its axle, steering turns the axle
  Vector3 carRight = chassis->transform().right();
  // Rounding can push the dot product just past 1, where acos returns NaN, hence the clamp. The
  // angle has no sign; the position and heading checks above establish the side.
  EXPECT_NEAR(std::acos(std::clamp(Vector3::Dot(axle.normalized(), carRight), -1.0f, 1.0f)) *
                  Mathf::Rad2Deg,
              25, 2);
}

}  // namespace
}  // namespace rf::testing
