// The bombs' radial blast: who it reaches, how hard it pushes, and that it
// happens once.
#include "game/hazards/explosives/bomb.h"

#include <cmath>

#include "engine/render/renderer.h"
#include "game/hazards/explosives/nuke_bomb.h"
#include "tests/hazards/explosives/blast_world.h"

using namespace rf;
using rf::testing::BlastWorld;

namespace {

// The velocity change of a continuous push over one step: forceMagnitude x step.
constexpr float kBombKick = 10000 * 0.02f;

// These tests build the bomb by hand instead of from its prefab and call its methods directly, so
// distances are exact and no collision has to happen in the physics world.
class Bombs : public BlastWorld {
 protected:
  GameObject* effect = nullptr;

  // Each call replaces `effect`, so after a second bomb the member would refer to the newer bomb's
  // effect. The effect starts inactive, which lets a test read a later active state as proof that
  // the contact path ran.
  bomb& Bomb(Vector3 at = {}, GameObject* parent = nullptr) {
    auto& go = e.CreateObject("Bomb", parent ? &parent->transform() : nullptr);
    go.transform().setPosition(at);
    auto& b = go.AddComponent<bomb>();
    effect = &e.CreateObject("Explosion");
    effect->SetActive(false);
    b.particle2 = effect;
    return b;
  }
  // A ragdoll part touching the bomb, as the physics world reports it.
  void TouchWithPart(bomb& b) {
    // At 30 m the toucher lies inside the 50 m search but far beyond the 1 m breaking distance, so
    // with the bomb at the origin the contact blast neither breaks nor pushes it.
    auto& toucher = Part("Toucher", {0, 30, 0});
    b.OnCollisionEnter(Touch(toucher.gameObject()));
  }
};

TEST_F(Bombs, ContactBlastReachesOnlyPartsNearerThanTheClosestDistance) {
  struct Case {
    float distance;
    bool broken;
  };
  // The contact blast searches 50 m but breaks only within 1 m, strictly.
  const Case cases[] = {{0.5f, true}, {0.99f, true}, {1.0f, false}, {3, false}, {40, false}};
  bomb& b = Bomb();
  std::vector<headCollisionBreak*> parts;
  // Each in its own direction, so no two parts touch.
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Steps of 1.2 rad keep neighbours apart even at nearly equal radii: the parts at 0.99 m and
    // 1.0 m end up about 2 × sin(0.6) = 1.13 m from each other. A collision between them would add
    // velocity that the blast did not cause.
    float angle = static_cast<float>(i) * 1.2f;
    parts.push_back(&Part("p", Vector3{std::cos(angle), 0, std::sin(angle)} * cases[i].distance));
  }
  Frames(1);
  // The push is a force that waits for the next physics step, so velocities are read after one
  // more frame. With a step of 0.02 s, 10000 becomes 200 m/s.
  TouchWithPart(b);
  Frames(1);
  for (size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(cases[i].distance);
    EXPECT_EQ(Broken(*parts[i]), cases[i].broken);
    // The parts lie in different directions, so the length of the velocity is compared rather than
    // one component.
    EXPECT_NEAR(Velocity(*parts[i]).magnitude(), cases[i].broken ? kBombKick : 0, 1e-2);
  }
}

TEST_F(Bombs, RemoteBlastReachesEveryPartInTheSearchSphere) {
  struct Case {
    float distance;
    bool broken;
  };
  // 49 m and 51 m bracket the 50 m search radius. The part at 3 m breaks here although the contact
  // blast spares one at that distance: a remote blast has no 1 m limit.
  const Case cases[] = {{0.5f, true}, {3, true}, {49, true}, {51, false}};
  bomb& b = Bomb();
  std::vector<headCollisionBreak*> parts;
  for (const Case& c : cases) parts.push_back(&Part("p", {0, 0, c.distance}));
  Frames(1);
  b.blast();
  Frames(1);
  for (size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(cases[i].distance);
    EXPECT_EQ(Broken(*parts[i]), cases[i].broken);
    // With the parts placed along +z from the bomb, a positive z velocity also proves that the
    // push points away from it.
    EXPECT_NEAR(Velocity(*parts[i]).z, cases[i].broken ? kBombKick : 0, 1e-2);
  }
  EXPECT_TRUE(b.gameObject().activeSelf()) << "a remote blast leaves the bomb in place";
  EXPECT_FALSE(effect->activeSelf()) << "and shows no effect";
}

TEST_F(Bombs, PushIsTheSameVelocityChangeWhateverTheMass) {
  bomb& b = Bomb({0, 0, 0});
  auto& light = Part("light", {0, 0.5f, 0}, 1);
  // Both parts are 0.5 m from the bomb, so mass is the one difference in size of push that could
  // show. A plain force would give the 8 kg part 200 / 8 = 25 m/s instead of 200.
  auto& heavy = Part("heavy", {0, -0.5f, 0}, 8);
  Frames(1);
  b.blast();
  Frames(1);
  EXPECT_NEAR(Velocity(light).y, kBombKick, 1e-2);
  EXPECT_NEAR(Velocity(heavy).y, -kBombKick, 1e-2);
}

TEST_F(Bombs, APartOnTheCentreBreaksButIsNotPushed) {
  bomb& b = Bomb({2, 1, 0});
  // Bomb and part share one position, so the offset between them has no direction to push along.
  // Breaking must not depend on that direction, and the velocity must stay exactly zero rather
  // than become NaN.
  auto& centre = Part("centre", {2, 1, 0});
  Frames(1);
  b.blast();
  Frames(1);
  EXPECT_TRUE(Broken(centre));
  EXPECT_EQ(Velocity(centre), Vector3::zero());
}

TEST_F(Bombs, TwoPartsOfOneRagdollAreEachBrokenAndPushedAndTheLevelIsWonOnce) {
  bomb& b = Bomb();
  auto& left = Part("left", {-0.4f, 0, 0});
  auto& right = Part("right", {0.4f, 0, 0});
  Frames(1);
  TouchWithPart(b);
  Frames(1);
  EXPECT_TRUE(Broken(left));
  EXPECT_TRUE(Broken(right));
  EXPECT_NEAR(Velocity(left).x, -kBombKick, 1e-2);
  EXPECT_NEAR(Velocity(right).x, kBombKick, 1e-2);
  EXPECT_TRUE(gm->isWin);
  // Both broken parts belong to one ragdoll, so the count must stop at 0 and not drop again for
  // the second part.
  EXPECT_EQ(ragdoll->numberofRagdoll, 0);
}

TEST_F(Bombs, ASecondBlastAndAContactAfterARemoteBlastAddNothing) {
  bomb& b = Bomb();
  Frames(1);
  b.blast();
  ASSERT_TRUE(b.isexploded);
  // The part is created after the first blast, so a break could come only from a later one. At 0.3
  // m it is within reach of the remote and the contact blast alike, which rules out distance as
  // the reason it survives.
  auto& late = Part("late", {0.3f, 0, 0});
  Frames(1);
  b.blast();
  Frames(1);
  EXPECT_FALSE(Broken(late));
  EXPECT_EQ(Velocity(late), Vector3::zero());

  // `isexploded` stops the breaking and pushing but not the rest of the contact path: the effect
  // is still moved to the bomb and shown, and the bomb is still deactivated.
  TouchWithPart(b);
  Frames(1);
  EXPECT_FALSE(Broken(late)) << "the contact blast pushes nothing now";
  EXPECT_EQ(Velocity(late), Vector3::zero());
  EXPECT_TRUE(effect->activeSelf()) << "but the effect still shows";
  EXPECT_EQ(effect->transform().position(), b.transform().position());
  EXPECT_FALSE(b.gameObject().activeSelf()) << "and the bomb is gone";
}

TEST_F(Bombs, ANonRagdollTouchOnlyFindsTheCollection) {
  auto& group = e.CreateObject("Bombs");
  auto& collection = group.AddComponent<bombsCollection>();
  // The bomb is made a child of the group because the touch looks for the collection above it.
  bomb& b = Bomb({}, &group);
  // At 0.3 m this part would break in either kind of blast, so its survival shows that the crate's
  // touch set off none.
  auto& part = Part("near", {0.3f, 0, 0});
  auto& crate = e.CreateObject("Crate");
  crate.AddComponent<BoxCollider>();
  crate.AddComponent<Rigidbody>();
  Frames(1);
  b.OnCollisionEnter(Touch(crate));
  EXPECT_EQ(b.bombsCollection.get(), &collection);
  EXPECT_FALSE(b.isexploded);
  EXPECT_FALSE(Broken(part));
  EXPECT_TRUE(b.gameObject().activeSelf());
}

TEST_F(Bombs, APartTheSceneMarkedIsLeftAlone) {
  bomb& b = Bomb();
  auto& marked = Part("marked", {0.3f, 0, 0});
  // The mark is set before the blast. Both parts are 0.3 m from the bomb, on opposite sides, so
  // the mark alone decides which one breaks.
  marked.isColorChanged = true;
  auto& plain = Part("plain", {-0.3f, 0, 0});
  Frames(1);
  b.blast();
  Frames(1);
  EXPECT_FALSE(Broken(marked));
  EXPECT_EQ(Velocity(marked), Vector3::zero());
  EXPECT_TRUE(Broken(plain));
}

TEST_F(Bombs, TheBombPrefabBlowsUpOnARagdollTouch) {
  GameObject& set = Prefab("hazards/bomb", {0, 0, 0});
  GameObject& body = Find(set, "Body");
  GameObject& explosion = Find(set, "Explosion");
  // The offset is taken from the bomb's own object, not from the prefab root, because the blast
  // distance is measured from there. 0.6 m is under the 1 m contact limit.
  auto& near = Part("near", body.transform().position() + Vector3{0.6f, 0, 0});
  Frames(1);
  ASSERT_FALSE(explosion.activeSelf());
  body.GetComponent<bomb>()->OnCollisionEnter(Touch(near.gameObject()));
  // No frame runs between the touch and these checks: breaking, showing the effect and hiding the
  // body happen within the call, unlike the push.
  EXPECT_TRUE(Broken(near));
  EXPECT_TRUE(explosion.activeSelf());
  EXPECT_FALSE(body.activeSelf());
}

class Nukes : public BlastWorld {
 protected:
  // Collider and renderer are both added so that a test can tell which of them the explosion turns
  // off. `blastObject` may be null, for the unassigned case.
  nukeBomb& Nuke(GameObject* blastObject) {
    auto& go = e.CreateObject("Nuke");
    go.AddComponent<SphereCollider>();
    go.AddComponent<MeshRenderer>();
    auto& n = go.AddComponent<nukeBomb>();
    n.objectPrefab = blastObject;
    return n;
  }
};

TEST_F(Nukes, ARagdollTouchShowsTheBlastWhereItStandsAndBreaksFarParts) {
  auto& blastObject = e.CreateObject("Blast");
  // Position and scale differ from the nuke's own, so moving the blast object to the nuke or
  // resetting its scale would show up in the checks below.
  blastObject.transform().setPosition({5, 2, 0});
  blastObject.transform().setLocalScale({3, 3, 3});
  blastObject.SetActive(false);
  nukeBomb& n = Nuke(&blastObject);
  auto& far = Part("far", {0, 0, 90});
  // 90 m and 101 m bracket the nuke's reach, which is wider than the bomb's 50 m.
  auto& beyond = Part("beyond", {0, 0, 101});
  Frames(1);
  n.OnCollisionEnter(Touch(far.gameObject()));
  Frames(1);
  EXPECT_TRUE(blastObject.activeSelf());
  EXPECT_EQ(blastObject.transform().position(), (Vector3{5, 2, 0}));
  EXPECT_EQ(blastObject.transform().localScale(), (Vector3{3, 3, 3}));
  EXPECT_TRUE(Broken(far));
  // The nuke pushes half as hard as the bomb: 5000 × 0.02 = 100 m/s.
  EXPECT_NEAR(Velocity(far).z, 5000 * 0.02f, 1e-2);
  EXPECT_FALSE(Broken(beyond));
  EXPECT_TRUE(n.iscollided);
  EXPECT_FALSE(n.GetComponent<MeshRenderer>()->enabled()) << "its mesh is hidden";
  EXPECT_TRUE(n.GetComponent<SphereCollider>()->enabled()) << "its collider stays";
}

TEST_F(Nukes, WithoutABlastObjectItLogsAndStillBreaks) {
  nukeBomb& n = Nuke(nullptr);
  auto& part = Part("part", {0, 0, 3});
  Frames(1);
  // The missing object is reported and the blast goes on; returning after the log line would leave
  // the part at 3 m whole.
  n.OnCollisionEnter(Touch(part.gameObject()));
  EXPECT_TRUE(Logged("nukeBomb: the blast object is not assigned"));
  EXPECT_TRUE(Broken(part));
}

TEST_F(Nukes, OnlyTheFirstRagdollTouchCountsAndOthersAreIgnored) {
  nukeBomb& n = Nuke(nullptr);
  auto& crate = e.CreateObject("Crate");
  crate.AddComponent<BoxCollider>();
  auto& part = Part("part", {0, 0, 3});
  Frames(1);
  n.OnCollisionEnter(Touch(crate));
  EXPECT_FALSE(n.iscollided);
  EXPECT_FALSE(Broken(part));
  n.OnCollisionEnter(Touch(part.gameObject()));
  // With no blast object assigned, a touch that is acted on writes a log line. Emptying the log
  // here makes any later line evidence that the second touch got past the guard.
  logs.clear();
  auto& late = Part("late", {0, 0, 2});
  Frames(1);
  n.OnCollisionEnter(Touch(part.gameObject()));
  EXPECT_FALSE(Broken(late));
  EXPECT_TRUE(logs.empty()) << "the second touch does not even look for the blast object";
}

}  // namespace
