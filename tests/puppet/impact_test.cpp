// What a body part's hit on the ground registers: the game breaks a part whose
// ground impulse exceeds its threshold (200 N s by default), so a fling must
// register far more than a ragdoll that merely falls over. docs/ragdoll.md
// keeps the figures this measures.
#include <cstdio>

#include "tests/puppet/rig_fixture.h"

namespace rf::testing {
namespace {

// The largest ground impulse one part registers at the start of a contact.
class GroundImpacts : public Behaviour {
 public:
  float largest = 0;
  void OnCollisionEnter(const Collision& c) override {
    if (c.gameObject && c.gameObject->CompareTag("ground"))
      largest = std::max(largest, c.impulse.magnitude());
  }
};

class Impacts : public RigTest {
 protected:
  std::vector<GroundImpacts*> logs;
  // A fresh ragdoll standing at the release pin weight, its hits not yet counted.
  void Rebuild() {
    engine.DestroyImmediate(rig);
    rig = &BuildRagdoll(engine, SourceRig(GetParam()));
    puppet = rig->GetComponent<RagdollPuppet>();
    logs.clear();
    for (int i = 0; i < 16; ++i)
      logs.push_back(&Body(i).gameObject().AddComponent<GroundImpacts>());
    puppet->setPinWeight(0.55f);
    Step(25);
    for (auto* l : logs) l->largest = 0;  // the feet's first touch is not a hit
  }
  float Largest(int* which = nullptr) {
    float best = 0;
    for (int i = 0; i < 16; ++i)
      if (logs[i]->largest > best) {
        best = logs[i]->largest;
        if (which) *which = i;
      }
    return best;
  }
  // The drag controller's pull on a held part toward a finger point (its force step).
  void Pull(Rigidbody& part, Vector3 finger) {
    Vector3 d = finger - part.position();
    float length = d.magnitude();
    Vector3 n = length > 1e-5f ? d / length : Vector3::zero();
    part.AddForce((n * (length * 30) - part.velocity()) * (0.02f * 1000));
  }
};

TEST_P(Impacts, AFlungPartHitsTheGroundFarHarderThanOneThatFallsOver) {
  // Four falls (the pins let go as when the player grabs, with a nudge each way)
  // and four flings (the head dragged up high, then swung down into the ground).
  const Vector3 ways[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
  float hardestFall = 0;
  std::vector<float> flings;
  for (Vector3 way : ways) {
    Rebuild();
    puppet->setPinWeight(0.01f);
    Body(8).AddForce(way * 1.5f, ForceMode::VelocityChange);
    Step(150);
    int part = -1;
    float fall = Largest(&part);
    hardestFall = std::max(hardestFall, fall);

    Rebuild();
    puppet->setPinWeight(0.01f);
    for (int i = 0; i < 50; ++i) {
      Pull(Body(12), {0, 3.5f, 0});
      Step();
    }
    for (int i = 0; i < 30; ++i) {
      Pull(Body(12), way * 2.5f + Vector3(0, -3, 0));
      Step();
    }
    Step(50);
    int flung = -1;
    float fling = Largest(&flung);
    flings.push_back(fling);
    std::printf("[ impacts ] %s toward (%g, %g): falls %.1f N s (%s), flung %.1f N s (%s)\n",
                GetParam() == RigStyle::Old ? "old" : "new", way.x, way.z, fall,
                Body(part).gameObject().name.c_str(), fling, Body(flung).gameObject().name.c_str());
  }
  // A fling can land on an arm or the hips first; most land on the held part.
  int hard = 0;
  for (float f : flings) hard += f > 200 && f > 3 * hardestFall;
  EXPECT_GE(hard, 3);
  EXPECT_LT(hardestFall, 100);  // well below the game's ground threshold of 200
}

INSTANTIATE_TEST_SUITE_P(Rigs, Impacts, ::testing::Values(RigStyle::Old, RigStyle::New), StyleName);

}  // namespace
}  // namespace rf::testing
