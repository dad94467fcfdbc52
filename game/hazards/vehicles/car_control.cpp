/*
 * Drives a vehicle through physics wheels and keeps the visible wheels in line with them. At
 * start, CarControl shifts the centre of mass and collects the wheels below it; each frame it
 * measures its forward speed, has DriveFor turn speed and input into torques and a steering angle,
 * and passes these to the wheels. WheelControl works the other way, copying the pose of its
 * physics wheel to the model.
 */
#include "game/hazards/vehicles/car_control.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/reflect/register.h"

using namespace rf;

// One value for the class, so all vehicles in a scene read the same throttle.
float CarControl::vInput = 0;

void WheelControl::Start() { WheelCollider = GetComponent<rf::WheelCollider>(); }

void WheelControl::Update() {
  if (!WheelCollider) return;
  // Fills both fields with the pose of the physics wheel, which the model then takes over in world
  // space.
  WheelCollider->GetWorldPose(position, rotation);
  if (wheelModel) wheelModel->SetPositionAndRotation(position, rotation);
}

void WheelControl::CheckContent(std::vector<ContentProblem>& out) const {
  if (!GetComponent<rf::WheelCollider>())
    out.push_back(
        {"WheelCollider", "no WheelCollider on its object: the wheel neither drives nor steers"});
  if (!wheelModel) out.push_back({"wheelModel", "no visible wheel to move with the physics wheel"});
}

void CarControl::Start() {
  rigidBody = GetComponent<Rigidbody>();
  if (rigidBody) {
    // Along world up, however the vehicle stands when it starts.
    Vector3 up = rigidBody->transform().InverseTransformDirection(Vector3::up());
    // The centre of mass is in the body's own axes, hence the converted up vector. The default of
    // -1 lowers it by 1 m, which makes the vehicle harder to tip. The offset is added to the
    // current value, so applying it twice would shift it twice.
    rigidBody->setCenterOfMass(rigidBody->centerOfMass() + up * centreOfGravityOffset);
  }
  // Rebuilt from the hierarchy, so wheels already listed in the field are dropped.
  wheels.clear();
  for (WheelControl* w : gameObject().GetComponentsInChildren<WheelControl>())
    wheels.emplace_back(w);
}

CarControl::Drive CarControl::DriveFor(float forwardSpeed, float throttle, float horizontal) const {
  // With the defaults, 10 m/s gives a factor of 0.5, a drive torque of 1000 and a steering range
  // of 20 degrees. Rolling backwards clamps to 0, which means full torque and the widest steering.
  // The zero test avoids a division by zero.
  float speedFactor = maxSpeed == 0 ? 0 : Mathf::Clamp01(forwardSpeed / maxSpeed);
  float driveTorque = motorTorque * (1 - speedFactor);
  float steerRange = steeringRange + speedFactor * (steeringRangeAtMaxSpeed - steeringRange);
  Drive d;
  d.steerAngle = steerRange * horizontal;
  // Throttle and motion the same way (0 counts as forward): drive; otherwise brake.
  d.accelerating = Mathf::Sign(throttle) == Mathf::Sign(forwardSpeed);
  if (d.accelerating) {
    // Torque scales with the throttle, so no throttle while rolling forward gives neither drive
    // nor brake and the vehicle coasts.
    d.motorTorque = driveTorque * throttle;
  } else {
    // Rolling forward with a throttle of -0.5 brakes with 1000 at the default brakeTorque.
    d.brakeTorque = brakeTorque * std::fabs(throttle);
  }
  return d;
}

void CarControl::Update() {
  float h = Input::GetAxis("Horizontal");
  Debug::Log(fmt::format("Vinput={}Hinput={}", vInput, h));
  if (!rigidBody) return;
  // Signed speed along the vehicle's nose: negative when rolling backwards, and sideways sliding
  // does not count.
  float forwardSpeed = Vector3::Dot(transform().forward(), rigidBody->velocity());
  Drive d = DriveFor(forwardSpeed, vInput, h);
  for (const Ref<WheelControl>& w : wheels) {
    // The physics wheel is looked up in the wheel's own Start, so a wheel that has none is passed
    // over.
    if (!w || !w->WheelCollider) continue;
    rf::WheelCollider& wheel = *w->WheelCollider;
    if (w->steerable) wheel.setSteerAngle(d.steerAngle);
    // Cleared on every usable wheel when braking, as torque left from an earlier frame would work
    // against the brakes.
    if (!d.accelerating)
      wheel.setMotorTorque(0);
    else if (w->motorized)
      wheel.setMotorTorque(d.motorTorque);
    // Written while driving too, because the 0 is what releases the brakes applied in an earlier
    // frame.
    wheel.setBrakeTorque(d.brakeTorque);
  }
}

void CarControl::CheckContent(std::vector<ContentProblem>& out) const {
  if (!GetComponent<Rigidbody>())
    out.push_back({"rigidBody", "no Rigidbody on the vehicle's object to drive"});
  if (gameObject().GetComponentsInChildren<WheelControl>(true).empty())
    out.push_back({"wheels", "a vehicle without wheels: no WheelControl on it or below it"});
}

RF_COMPONENT(WheelControl, Behaviour) {
  t.field("wheelModel", &WheelControl::wheelModel);
  t.field("WheelCollider", &WheelControl::WheelCollider);
  t.field("steerable", &WheelControl::steerable);
  t.field("motorized", &WheelControl::motorized);
  t.field("position", &WheelControl::position);
  t.field("rotation", &WheelControl::rotation);
}

RF_COMPONENT(CarControl, Behaviour) {
  t.field("motorTorque", &CarControl::motorTorque);
  t.field("brakeTorque", &CarControl::brakeTorque);
  t.field("maxSpeed", &CarControl::maxSpeed);
  t.field("steeringRange", &CarControl::steeringRange);
  t.field("steeringRangeAtMaxSpeed", &CarControl::steeringRangeAtMaxSpeed);
  t.field("centreOfGravityOffset", &CarControl::centreOfGravityOffset);
  t.staticField("vInput", &CarControl::vInput);
  t.field("wheels", &CarControl::wheels);
  t.field("rigidBody", &CarControl::rigidBody);
}
