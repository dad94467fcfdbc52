/*
 * Checks the car from its bare drive rule to wheels rolling on the ground. DriveFor turns speed,
 * throttle and steering into a steer angle, a motor torque and a brake torque; Update takes these
 * inputs from the body's velocity, CarControl::vInput and the horizontal axis, and hands the
 * results to the wheels by their steerable and motorized flags. The throttle is static and so
 * shared by all cars, and the picker test shows it being set from outside the car. Tests that use
 * `car` or `wheels` must call Build first, as both are empty until then.
 */
#include "engine/input/input_system.h"
#include "game/hazards/vehicles/car_control.h"
#include "game/ragdoll/select_nearest_joint.h"
#include "tests/hazards/physics_fixture.h"

using namespace rf;
using rf::testing::HazardWorld;

namespace {

class Car : public HazardWorld {
 protected:
  InputSystem* input = nullptr;
  CarControl* car = nullptr;
  std::vector<WheelControl*> wheels;  // front left, front right, rear left, rear right

  void SetUp() override {
    HazardWorld::SetUp();
    input = &e.AddSystem<InputSystem>();
    // The box is 1 m thick and centred at -0.5, which puts the road surface at y = 0.
    GameObject& ground = Wall("Ground", {0, -0.5f, 0}, {200, 1, 200});
    ground.tag = "ground";
  }
  void TearDown() override { CarControl::vInput = 0; }  // class-level: every test starts at 0

  void Build() {
    GameObject& body = e.CreateObject("Car");
    body.transform().setPosition({0, 1, 0});
    body.AddComponent<BoxCollider>().setSize({1.6f, 0.4f, 3.6f});
    ASSERT_TRUE(body.AddComponent<Rigidbody>().setMass(1200));
    const Vector3 corners[] = {
        {-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
    // The order of the corners decides the roles: wheels 0 and 1 in front steer, 2 and 3 at the
    // back drive.
    for (int i = 0; i < 4; ++i) {
      GameObject& w = e.CreateObject("Wheel" + std::to_string(i), &body.transform());
      w.transform().setLocalPosition(corners[i]);
      ASSERT_TRUE(w.AddComponent<WheelCollider>().setRadius(0.35f));
      auto& control = w.AddComponent<WheelControl>();
      control.steerable = i < 2;
      control.motorized = i >= 2;
      // The tyre is a root object and not a child of the car, so it moves along only if the
      // WheelControl moves it.
      control.wheelModel = &e.CreateObject("Tyre" + std::to_string(i)).transform();
      wheels.push_back(&control);
    }
    // Added after the wheels and followed by a frame, so the car finds all four when it starts.
    car = &body.AddComponent<CarControl>();
    Frames(1);
  }
  WheelCollider& Physical(int i) { return *wheels[i]->WheelCollider; }
  // Holds the right arrow until the horizontal axis has eased to 1.
  void SteerRight() {
    input->KeyDown(KeyCode::RightArrow);
    Frames(30);
    ASSERT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  }
};

TEST_F(Car, DriveTable) {
  CarControl defaults;
  struct Case {
    float speed, throttle, h;
    float steer, motor, brake;
    bool accelerating;
  } cases[] = {
      {0, 0, 1, 30, 0, 0, true},        // no throttle: neither drive nor brake, still steers
      {-3, 0.1f, 0, 0, 0, 200, false},  // rolling back with throttle: brake 200
      {10, 1, 1, 20, 1000, 0, true},    // half of maxSpeed: half the torque, steer 20
      {10, 0.1f, -1, -20, 100, 0, true}, {25, 1, 1, 10, 0, 0, true},  // past maxSpeed: clamped
      {5, -1, 0, 0, 0, 2000, false},      // reverse input while rolling forward: full brake
      {-5, -0.5f, 0, 0, -1000, 0, true},  // reversing: backward speed gives no fall-off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.speed << " m/s, throttle " << c.throttle);
    CarControl::Drive d = defaults.DriveFor(c.speed, c.throttle, c.h);
    EXPECT_FLOAT_EQ(d.steerAngle, c.steer);
    EXPECT_FLOAT_EQ(d.motorTorque, c.motor);
    EXPECT_FLOAT_EQ(d.brakeTorque, c.brake);
    EXPECT_EQ(d.accelerating, c.accelerating);
  }
  defaults.maxSpeed = 0;
  // At 50 m/s the full torque remains: a zero maxSpeed means no fall-off.
  EXPECT_FLOAT_EQ(defaults.DriveFor(50, 1, 1).motorTorque, 2000)
      << "no division by a zero maxSpeed";
}

TEST_F(Car, TorqueAndSteeringAtSpeedTen) {
  Build();
  SteerRight();
  CarControl::vInput = 0.5f;
  // Set after SteerRight, whose 30 frames would change the speed. Update is then called directly,
  // with no physics step between, so it sees 10 m/s: half of 2000 times throttle 0.5 is 500.
  car->rigidBody->setVelocity(car->transform().forward() * 10);
  car->Update();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(Physical(i).steerAngle(), i < 2 ? 20 : 0, 1e-3);
    EXPECT_NEAR(Physical(i).motorTorque(), i >= 2 ? 500 : 0, 1e-2);
    EXPECT_EQ(Physical(i).brakeTorque(), 0);
  }
  EXPECT_TRUE(Logged("Vinput=0.5Hinput=1"));
}

TEST_F(Car, RollingBackWithThrottleBrakesEveryWheel) {
  Build();
  CarControl::vInput = 0.1f;
  car->rigidBody->setVelocity(car->transform().forward() * -3);
  car->Update();
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(Physical(i).brakeTorque(), 200);
    EXPECT_EQ(Physical(i).motorTorque(), 0);
  }
}

TEST_F(Car, StartsWithItsCentreOfMassLoweredAndItsWheels) {
  GameObject& body = e.CreateObject("Car");
  body.AddComponent<BoxCollider>();
  auto& rb = body.AddComponent<Rigidbody>();
  // Read before the first frame, because the car lowers the centre of mass by 1 m when it starts.
  Vector3 before = rb.centerOfMass();
  auto& control = body.AddComponent<CarControl>();
  Frames(1);
  EXPECT_NEAR(rb.centerOfMass().y, before.y - 1, 1e-5);
  EXPECT_TRUE(control.wheels.empty());
  std::vector<ContentProblem> problems;
  control.CheckContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "wheels");
  EXPECT_EQ(problems[0].what, "a vehicle without wheels: no WheelControl on it or below it");
}

TEST_F(Car, ThrottleDrivesTheCarForward) {
  Build();
  Frames(50);  // settle on the suspension
  CarControl::vInput = 1;
  Frames(100);
  // Measured along the car's own forward axis, so a slight turn on the way does not matter.
  float forward = Vector3::Dot(car->transform().forward(), car->rigidBody->velocity());
  EXPECT_GT(forward, 1);
  // The visible wheels follow the physics wheels.
  Vector3 p;
  Quaternion q;
  Physical(0).GetWorldPose(p, q);
  EXPECT_LT(Vector3::Distance(wheels[0]->wheelModel->position(), p), 0.5f);
}

TEST_F(Car, GrabbingABulldozerStoneSetsTheThrottle) {
  GameObject& picking = e.CreateObject("Picker");
  auto& picker = picking.AddComponent<selectNearestJoint>();
  Rigidbody& stone = Body("Stone", {0, 1, 0}, "buildozerStone", 0.5f);
  stone.setIsKinematic(true);
  Frames(1);
  // Both grabs are made at the stone's centre, so the level flag is what differs between them. The
  // first check relies on the throttle having been put back to 0 after the test before.
  picker.nearest({0, 1, 0});
  EXPECT_EQ(CarControl::vInput, 0) << "not a bulldozer level";
  picker.buildozerLevel = true;
  picker.nearest({0, 1, 0});
  EXPECT_FLOAT_EQ(CarControl::vInput, 0.1f);
  EXPECT_FALSE(stone.isKinematic());
}

}  // namespace
