/*
 * Checks the limb IK on a scooter and rider put together from bare objects, without prefab files.
 * Build hangs the rider and the four targets under the scooter, so moving the scooter moves both,
 * and each limb has to close the gap that is left. The tests change transforms, run a frame so
 * that the limbs are solved, and then compare world positions.
 */
#include <gtest/gtest.h>

#include "engine/kits/rider/rider_limb_ik.h"

using namespace rf;

namespace {

// A scooter with grips and pegs, and a rider whose four limbs reach for them.
struct Scooter {
  GameObject* scooter;
  GameObject* rider;
  // Runs parallel to targets: ik[i] reaches for targets[i], in the order left arm, right arm, left
  // leg, right leg.
  std::vector<RiderLimbIK*> ik;
  std::vector<Transform*> targets;
};

Transform& Child(Engine& e, Transform& parent, const char* name, Vector3 local) {
  auto& t = e.CreateObject(name, &parent).transform();
  t.setLocalPosition(local);
  return t;
}

Scooter Build(Engine& e) {
  Scooter s;
  s.scooter = &e.CreateObject("Scooter");
  Transform& body = s.scooter->transform();
  s.rider = &e.CreateObject("Rider", &body);
  s.rider->transform().setLocalPosition({0, 0.9f, -0.2f});
  // bend is used for both bones of a limb, so an arm reaches 0.56 m and a leg 0.84 m. The left
  // arm's root is at (-0.2, 1.4, -0.2) in scooter space, about 0.42 m from its grip, and a leg is
  // about 0.74 m from its peg. Targets moved beyond reach would fail the tests.
  struct Limb {
    const char* name;
    Vector3 root, bend, target;
  } limbs[] = {{"ArmL", {-0.2f, 0.5f, 0}, {0, -0.28f, 0}, {-0.3f, 1.2f, 0.15f}},
               {"ArmR", {0.2f, 0.5f, 0}, {0, -0.28f, 0}, {0.3f, 1.2f, 0.15f}},
               {"LegL", {-0.1f, 0, 0}, {0, -0.42f, 0}, {-0.15f, 0.25f, 0.15f}},
               {"LegR", {0.1f, 0, 0}, {0, -0.42f, 0}, {0.15f, 0.25f, 0.15f}}};
  for (auto& l : limbs) {
    Transform& upper = Child(e, s.rider->transform(), l.name, l.root);
    Transform& lower = Child(e, upper, "Lower", l.bend);
    Transform& end = Child(e, lower, "End", l.bend);
    Transform& target = Child(e, body, "Grip", l.target);
    auto& ik = upper.gameObject().AddComponent<RiderLimbIK>();
    ik.upper = &upper;
    ik.lower = &lower;
    ik.end = &end;
    ik.target = &target;
    s.ik.push_back(&ik);
    s.targets.push_back(&target);
  }
  return s;
}

TEST(RiderIK, LimbsHoldTheGripsUntilTheRiderIsTakenOff) {
  Engine e;
  auto& road = e.CreateObject("Road");
  Scooter s = Build(e);
  // Gives the scooter a parent, which the dismount below needs as the rider's new home.
  s.scooter->transform().SetParent(&road.transform());
  e.RunFrame(1.0 / 60);
  for (size_t i = 0; i < s.ik.size(); ++i)
    EXPECT_LT(Vector3::Distance(s.ik[i]->end->position(), s.targets[i]->position()), 1e-3f) << i;

  s.scooter->transform().setPosition({0, 0, 2});  // riding on: the hands stay on the grips
  e.RunFrame(1.0 / 60);
  EXPECT_LT(Vector3::Distance(s.ik[0]->end->position(), s.targets[0]->position()), 1e-3f);

  // A level's dismount: every rider IK off, the rider moved under the scooter's parent.
  for (auto* ik : s.ik) ik->setEnabled(false);
  // Both positions are read before the reparenting, so the checks also show that SetParent with
  // true keeps the world pose.
  Vector3 riderAt = s.rider->transform().position();
  Vector3 handAt = s.ik[0]->end->position();
  s.rider->transform().SetParent(s.scooter->transform().parent(), true);
  // The scooter goes from z 2 to z 5, so a hand left behind ends about 3 m from its grip.
  s.scooter->transform().setPosition({0, 0, 5});
  e.RunFrame(1.0 / 60);
  EXPECT_LT(Vector3::Distance(s.rider->transform().position(), riderAt), 1e-5f);
  EXPECT_LT(Vector3::Distance(s.ik[0]->end->position(), handAt), 1e-5f) << "the hand lets go";
  EXPECT_GT(Vector3::Distance(s.ik[0]->end->position(), s.targets[0]->position()), 2.5f);
}

TEST(RiderIK, MissingBonesOrTargetDoNothing) {
  Engine e;
  auto& go = e.CreateObject("Rider");
  auto& ik = go.AddComponent<RiderLimbIK>();
  // Only upper is set; lower, end and target stay unset, and the component must leave the object
  // where it is.
  ik.upper = &go.transform();
  e.RunFrame(1.0 / 60);  // no crash, nothing to move
  EXPECT_EQ(go.transform().position(), Vector3::zero());
}

}  // namespace
