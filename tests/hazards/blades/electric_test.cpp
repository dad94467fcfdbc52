// The electric socket and tower: once-only electrocution of the parts within
// reach, sparks at the first part found however far it is.
#include "engine/render/particle_system.h"
#include "game/hazards/blades/electric_props.h"
#include "tests/hazards/blades/blades_fixture.h"

using namespace rf;
using rf::testing::BladesWorld;

namespace {

class ElectricTest : public BladesWorld {
 protected:
  // Null until Socket() has run.
  GameObject* sparkTemplate = nullptr;

  // A socket at the origin whose spark template waits inactive in the scene.
  electricSocket& Socket() {
    sparkTemplate = &e.CreateObject("Sparks");
    // No part in these tests stands here, so a copy found at a part's position was really placed
    // there.
    sparkTemplate->transform().setPosition({0, 5, 0});
    auto& effect = sparkTemplate->AddComponent<ParticleSystem>();
    // Keeps the effect from starting by itself, so a copy that plays was started by the socket.
    effect.playOnAwake = false;
    sparkTemplate->SetActive(false);
    GameObject& go = e.CreateObject("Socket");  // contacts are handed to it
    auto& socket = go.AddComponent<electricSocket>();
    socket.particlePrefab = sparkTemplate;
    return socket;
  }
  // Tells copies from the template by name: the template is plain "Sparks" and does not match.
  std::vector<GameObject*> Copies() {
    std::vector<GameObject*> out;
    for (GameObject* go : e.LiveObjects(false))
      if (go->name == "Sparks(Clone)") out.push_back(go);
    return out;
  }
};

// One contact makes the socket look at all three parts, at distances 0.5, 1 and 3. With
// closestDistance at 1 and a strict comparison, just the first is hit.
TEST_F(ElectricTest, BreaksAndPushesOnlyPartsStrictlyNearer) {
  electricSocket& socket = Socket();
  GameObject& near = Part("near", {0.5f, 0, 0});
  GameObject& edge = Part("edge", {0, 1, 0});
  GameObject& far = Part("far", {0, 0, 3});
  FixedSteps(1);
  socket.OnCollisionEnter(Contact(near));
  EXPECT_TRUE(Broken(near));
  EXPECT_FALSE(Broken(edge)) << "exactly at closestDistance";
  EXPECT_FALSE(Broken(far));
  EXPECT_TRUE(socket.isElectricuted);
  // The push is a force, so it shows in the velocity only after another physics step.
  FixedSteps(1);
  // forceMagnitude 1 x mass over one step: 0.02 m/s away from the socket.
  EXPECT_NEAR(Velocity(near).x, 0.02f, 1e-4f);
  EXPECT_NEAR(Velocity(edge).magnitude(), 0, 1e-6f);
}

// The parts are 2 and 4 away, both beyond the reach of 1. The contact still uses the socket up,
// because reach decides who breaks and not whether it goes off.
TEST_F(ElectricTest, AContactWithEveryPartOutOfReachShowsSparksAndSpendsIt) {
  electricSocket& socket = Socket();
  GameObject& far = Part("far", {2, 0, 0});
  GameObject& farther = Part("farther", {0, 4, 0});
  FixedSteps(1);
  socket.OnCollisionEnter(Contact(far));
  EXPECT_FALSE(Broken(far));
  EXPECT_FALSE(Broken(farther));
  EXPECT_TRUE(socket.isElectricuted);
  EXPECT_EQ(socket.particleEffLimit, 1);
  auto copies = Copies();
  ASSERT_EQ(copies.size(), 1u) << "one effect, for the first part found";
  Vector3 at = copies[0]->transform().position();
  // Either part may be found first, so both positions are accepted.
  EXPECT_TRUE(at == far.transform().position() || at == farther.transform().position());
  EXPECT_TRUE(copies[0]->GetComponent<ParticleSystem>()->isPlaying());
  EXPECT_FALSE(sparkTemplate->activeSelf()) << "the template stays as it was";

  // A second contact does nothing, even for a part brought within reach.
  far.transform().setPosition({0.2f, 0, 0});
  FixedSteps(1);
  // At 0.2 the part would break if the socket could still go off. Collision and trigger are both
  // tried, since they share the one isElectricuted flag.
  socket.OnCollisionEnter(Contact(far));
  socket.OnTriggerEnter(*far.GetComponent<Collider>());
  EXPECT_FALSE(Broken(far));
  EXPECT_EQ(Copies().size(), 1u);
  EXPECT_EQ(socket.particleEffLimit, 1);
}

TEST_F(ElectricTest, TheTriggerPathAndWhatDoesNotSetItOff) {
  electricSocket& socket = Socket();
  GameObject& hand = Part("hand", {0.3f, 0, 0});
  GameObject& crate = Part("crate", {0, 0.3f, 0});
  // Replaces the "ragdoll" tag that Part gave it. The crate is 0.3 away, well within reach, so the
  // tag is what keeps the socket quiet.
  crate.tag = "breaker";
  FixedSteps(1);
  socket.OnCollisionEnter(Contact(crate));
  socket.OnTriggerEnter(*crate.GetComponent<Collider>());
  EXPECT_FALSE(socket.isElectricuted) << "only a ragdoll contact sets it off";
  EXPECT_FALSE(Broken(crate));
  socket.OnTriggerEnter(*hand.GetComponent<Collider>());
  EXPECT_TRUE(Broken(hand));
  EXPECT_TRUE(socket.isElectricuted);
}

TEST_F(ElectricTest, AnEffectAlreadyCountedIsNotShownAgain) {
  electricSocket& socket = Socket();
  socket.particleEffLimit = 1;  // as a scene may author it
  GameObject& hand = Part("hand", {0.3f, 0, 0});
  FixedSteps(1);
  // Called directly, without a contact. The limit holds back the effect alone; the part still
  // breaks.
  socket.electricute();
  EXPECT_TRUE(Broken(hand));
  EXPECT_TRUE(Copies().empty());
}

TEST_F(ElectricTest, ASocketWithoutItsSparksStillBreaks) {
  electricSocket& socket = Socket();
  socket.particlePrefab = nullptr;
  GameObject& hand = Part("hand", {0.3f, 0, 0});
  FixedSteps(1);
  socket.electricute();
  EXPECT_TRUE(Broken(hand));
  // Exactly one warning, and the break above happens regardless.
  EXPECT_EQ(Count("warn: electricSocket on 'Socket' has no particlePrefab"), 1);
}

TEST_F(ElectricTest, TheTowerSwitchesOnItsSparksWhereTheyStand) {
  GameObject& sparks = e.CreateObject("TowerSparks");
  sparks.transform().setPosition({0, 3, 0});
  sparks.AddComponent<ParticleSystem>();
  sparks.SetActive(false);
  GameObject& go = e.CreateObject("Tower");
  auto& tower = go.AddComponent<electricTower>();
  // Unlike the socket, the tower gets an object of the scene to switch on, not a template to copy.
  // That is why the sparks must still be at y 3 afterwards, although the part found is 5 away.
  tower.electricParticles = &sparks;
  GameObject& far = Part("far", {0, 0, 5});
  FixedSteps(1);
  tower.OnCollisionEnter(Contact(far));
  EXPECT_TRUE(sparks.activeSelf());
  EXPECT_TRUE(sparks.GetComponent<ParticleSystem>()->isPlaying());
  EXPECT_EQ(sparks.transform().position(), (Vector3{0, 3, 0}));
  EXPECT_FALSE(Broken(far));
  EXPECT_TRUE(tower.isElectricuted);
  EXPECT_EQ(tower.particleEffLimit, 1);
}

}  // namespace
