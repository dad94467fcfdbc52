#include <algorithm>
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace rf::testing {
namespace {

TEST_F(PhysicsTest, ImpulseOfAKnownDropIsMassTimesImpactSpeed) {
  Ground();
  // A 3 kg box released with its bottom 1.25 m up lands at about sqrt(2 g h) = 4.95 m/s.
  GameObject& box = Box("box", {0, 1.75f, 0}, {1, 1, 1}, 3);
  auto& log = box.AddComponent<ContactLog>();
  auto& groundLog = engine.Find("ground")->AddComponent<ContactLog>();
  Step(100);
  ASSERT_EQ(log.Count("collision"), 1);
  const auto& e = log.entries[0];
  EXPECT_EQ(e.other, "ground");
  float expected = 3 * std::sqrt(2 * 9.81f * 1.25f);
  EXPECT_NEAR(e.impulse.magnitude(), expected, 0.1f * expected);
  EXPECT_GT(e.impulse.y, 0);  // the ground pushes the box up
  EXPECT_NEAR(e.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.25f), 0.3f);
  // The static side hears of it too, with the opposite impulse.
  ASSERT_EQ(groundLog.Count("collision"), 1);
  EXPECT_NEAR(groundLog.entries[0].impulse.y, -e.impulse.y, 1e-4f);
  EXPECT_EQ(groundLog.entries[0].other, "box");
}

TEST_F(PhysicsTest, RestingContactEntersOnceAndAgainOnlyAfterSeparating) {
  Ground();
  GameObject& ball = Ball("ball", {0, 0.6f, 0});
  auto& log = ball.AddComponent<ContactLog>();
  Step(50);
  EXPECT_EQ(log.Count("collision"), 1);
  ball.GetComponent<Rigidbody>()->setVelocity({0, 6, 0});
  Step(150);
  EXPECT_EQ(log.Count("collision"), 2);
}

TEST_F(PhysicsTest, MessagesGoToTheColliderAndToItsBodysObject) {
  Ground();
  GameObject& body = engine.CreateObject("body");
  body.transform().setPosition({0, 2, 0});
  body.AddComponent<Rigidbody>();
  GameObject& part = engine.CreateObject("part", &body.transform());
  part.transform().setLocalPosition({0, -0.5f, 0});
  ASSERT_TRUE(part.AddComponent<SphereCollider>().setRadius(0.25f));
  auto& bodyLog = body.AddComponent<ContactLog>();
  auto& partLog = part.AddComponent<ContactLog>();
  Step(100);
  EXPECT_EQ(bodyLog.Count("collision"), 1);
  EXPECT_EQ(partLog.Count("collision"), 1);
}

// Writes down each collision's points as seen from its own side.
class ContactPoints : public Behaviour {
 public:
  struct Entry {
    std::string other;
    int points = 0;
    bool allMine = true;  // every point names this side's collider as its own
    float farthest = 0;   // metres, from this object's centre to its farthest point
  };
  std::vector<Entry> entries;
  void OnCollisionEnter(const Collision& c) override {
    Entry e{c.collider->gameObject().name, c.contactCount()};
    for (int i = 0; i < c.contactCount(); ++i) {
      const ContactPoint& p = c.GetContact(i);
      e.allMine = e.allMine && p.thisCollider == c.thisCollider && p.otherCollider == c.collider;
      e.farthest = std::max(e.farthest, Vector3::Distance(p.point, transform().position()));
    }
    entries.push_back(e);
  }
};

// The lists messages are gathered in are kept from step to step: a contact that
// begins later carries its own points only, none left over from an earlier one.
TEST_F(PhysicsTest, ALaterContactCarriesOnlyItsOwnPoints) {
  Ground();
  GameObject& box = Box("box", {0, 0.7f, 0});         // lands first, on four corners
  GameObject& ball = Ball("ball", {3, 4, 0}, 0.25f);  // much later, on one point
  GameObject& pebble = Ball("pebble", {-3, 6, 0}, 0.1f);
  auto& boxLog = box.AddComponent<ContactPoints>();
  auto& ballLog = ball.AddComponent<ContactPoints>();
  auto& pebbleLog = pebble.AddComponent<ContactPoints>();
  Step(150);
  struct Case {
    const char* name;
    const ContactPoints& log;
    float reach;  // the farthest a point of its own can be from its centre
  };
  for (const Case& c :
       {Case{"box", boxLog, 0.9f}, Case{"ball", ballLog, 0.3f}, Case{"pebble", pebbleLog, 0.15f}}) {
    ASSERT_FALSE(c.log.entries.empty()) << c.name;
    const auto& first = c.log.entries.front();
    EXPECT_EQ(first.other, "ground") << c.name;
    EXPECT_GE(first.points, 1) << c.name;
    EXPECT_TRUE(first.allMine) << c.name;
    EXPECT_LT(first.farthest, c.reach) << c.name;
  }
  EXPECT_LE(ballLog.entries.front().points, 2) << "a ball meets the ground at one point";
}

TEST_F(PhysicsTest, KinematicAgainstStaticRaisesNothing) {
  Ground();
  GameObject& k = Box("mover", {0, 0.4f, 0});
  k.GetComponent<Rigidbody>()->setIsKinematic(true);
  auto& log = k.AddComponent<ContactLog>();
  Step(5);
  EXPECT_EQ(log.Count("collision"), 0);
}

TEST_F(PhysicsTest, TriggerReportsEnterAndExitOnceEach) {
  GameObject& zone = engine.CreateObject("zone");
  zone.transform().setPosition({0, 5, 0});
  auto& box = zone.AddComponent<BoxCollider>();
  ASSERT_TRUE(box.setSize({4, 2, 4}));
  box.setIsTrigger(true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  GameObject& ball = Ball("ball", {0, 8, 0}, 0.25f);
  auto& ballLog = ball.AddComponent<ContactLog>();
  Step(100);  // falls through the zone and far below it
  EXPECT_EQ(zoneLog.Count("enter"), 1);
  EXPECT_EQ(zoneLog.Count("exit"), 1);
  EXPECT_EQ(zoneLog.Count("collision"), 0);
  ASSERT_EQ(ballLog.entries.size(), 2u);
  EXPECT_EQ(ballLog.entries[0].what, "enter");
  EXPECT_EQ(ballLog.entries[0].other, "zone");
  EXPECT_EQ(ballLog.entries[1].what, "exit");
  EXPECT_LT(ball.transform().position().y, 2);
}

TEST_F(PhysicsTest, KinematicBodiesSetTriggersOffButStaticCollidersDoNot) {
  GameObject& zone = engine.CreateObject("zone");
  auto& box = zone.AddComponent<BoxCollider>();
  ASSERT_TRUE(box.setSize({2, 2, 2}));
  box.setIsTrigger(true);
  auto& log = zone.AddComponent<ContactLog>();
  GameObject& wall = engine.CreateObject("wall");  // static, overlapping: no message
  wall.transform().setPosition({0.5f, 0, 0});
  wall.AddComponent<BoxCollider>();
  GameObject& lift = Box("lift", {-4, 0, 0});
  lift.GetComponent<Rigidbody>()->setIsKinematic(true);
  for (int i = 0; i < 80; ++i) {
    lift.transform().Translate({0.1f, 0, 0});
    Step();
  }
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[0].what, "enter");
  EXPECT_EQ(log.entries[0].other, "lift");
  EXPECT_EQ(log.entries[1].what, "exit");
}

TEST_F(PhysicsTest, SleepingBodyInsideATriggerDoesNotLeaveIt) {
  Ground();
  GameObject& zone = engine.CreateObject("zone");
  auto& box = zone.AddComponent<BoxCollider>();
  ASSERT_TRUE(box.setSize({4, 4, 4}));
  box.setIsTrigger(true);
  auto& log = zone.AddComponent<ContactLog>();
  GameObject& crate = Box("crate", {0, 0.5f, 0});
  Step(300);  // long enough to fall asleep
  EXPECT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_EQ(log.Count("enter"), 1);
  EXPECT_EQ(log.Count("exit"), 0);
}

TEST_F(PhysicsTest, DisabledTriggerSendsNoExitAndEntersAgainWhenEnabled) {
  GameObject& zone = engine.CreateObject("zone");
  auto& box = zone.AddComponent<BoxCollider>();
  ASSERT_TRUE(box.setSize({4, 4, 4}));
  box.setIsTrigger(true);
  auto& log = zone.AddComponent<ContactLog>();
  GameObject& crate = Box("crate", {0, 0, 0});
  crate.GetComponent<Rigidbody>()->setUseGravity(false);
  Step(2);
  box.setEnabled(false);
  Step(2);
  box.setEnabled(true);
  Step(2);
  EXPECT_EQ(log.Count("enter"), 2);
  EXPECT_EQ(log.Count("exit"), 0);
}

TEST_F(PhysicsTest, IgnoredPairsPassThroughEachOther) {
  GameObject& floor = Ground();
  GameObject& ball = Ball("ball", {0, 2, 0});
  Physics::IgnoreCollision(*floor.GetComponent<Collider>(), *ball.GetComponent<Collider>());
  EXPECT_TRUE(
      Physics::GetIgnoreCollision(*ball.GetComponent<Collider>(), *floor.GetComponent<Collider>()));
  Step(50);
  EXPECT_LT(ball.transform().position().y, -1);
}

TEST_F(PhysicsTest, IgnoringTwoCollidersOfCompoundBodiesLeavesTheirOtherColliders) {
  // A plank with two feet; the left foot ignores the floor, the right one does not.
  GameObject& floor = Ground();
  GameObject& plank = Box("plank", {0, 1, 0}, {3, 0.2f, 1});
  GameObject& left = engine.CreateObject("left", &plank.transform());
  left.transform().setLocalPosition({-1.4f, -0.4f, 0});
  ASSERT_TRUE(left.AddComponent<SphereCollider>().setRadius(0.2f));
  GameObject& right = engine.CreateObject("right", &plank.transform());
  right.transform().setLocalPosition({1.4f, -0.4f, 0});
  ASSERT_TRUE(right.AddComponent<SphereCollider>().setRadius(0.2f));
  Physics::IgnoreCollision(*left.GetComponent<Collider>(), *floor.GetComponent<Collider>());
  Step(150);
  // Resting on the right foot and the plank's own left end: tilted down on the left.
  EXPECT_LT(left.transform().position().y, right.transform().position().y - 0.1f);
  EXPECT_GT(right.transform().position().y, 0.1f);
}

// Its collision handler uses a reference that was never set.
struct CarelessHandler : Behaviour {
  Ref<GameObject> last;
  void OnCollisionEnter(const Collision&) override { last->name = "hit"; }
};

TEST_F(PhysicsTest, ACollisionHandlerOnADeadReferenceEndsAloneWithOneErrorLine) {
  std::vector<std::string> errors;
  engine.logListeners.push_back([&](LogLevel level, const std::string& m) {
    if (level == LogLevel::Error) errors.push_back(m);
  });
  Ground();
  GameObject& box = Box("box", {0, 1.5f, 0});
  box.AddComponent<CarelessHandler>();
  auto& log = box.AddComponent<ContactLog>();
  Step(100);
  EXPECT_EQ(log.Count("collision"), 1) << "the next receiver still hears of the contact";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("OnCollisionEnter of ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("CarelessHandler on 'box': dereferenced an empty reference"),
            std::string::npos)
      << errors[0];
  engine.logListeners.pop_back();  // `errors` goes before the engine does
}

}  // namespace
}  // namespace rf::testing
