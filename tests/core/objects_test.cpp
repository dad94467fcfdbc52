/*
 * Covers how engine objects are referred to, copied and found: Ref handles, Instantiate, look-ups
 * by name, tag, path and type, engine systems, and objects kept across scene loads. The engine
 * owns the objects, and tests hold the references that CreateObject and AddComponent return. A
 * queued destroy works in two steps: look-ups skip the object at once, while a Ref still reaches
 * it until RunFrame finishes the frame. Tests therefore check both before and after that call.
 */
#include <gtest/gtest.h>

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"

using namespace rf;

namespace {

struct Holder : Behaviour {
  Ref<GameObject> target;
  Ref<Holder> peer;
  float speed = 1;
  // Not among the registered fields below. The copy test expects 1 on a copy of an object that is
  // already awake, so the count must come from the copy's own Awake.
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
};
struct Marker : Behaviour {};

}  // namespace

RF_COMPONENT(Holder, Behaviour) {
  t.field("target", &Holder::target);
  t.field("peer", &Holder::peer);
  t.field("speed", &Holder::speed);
}
RF_COMPONENT(Marker, Behaviour) {}

namespace {

TEST(Refs, ReadAsNoneOnceTheTargetIsDestroyedAtTheEndOfTheFrame) {
  Engine e;
  auto& go = e.CreateObject("a");
  auto& h = go.AddComponent<Holder>();
  Ref<GameObject> ro(&go);
  Ref<Holder> rh(&h);
  // A Ref to a base type can be made from a Ref to a derived one. It follows the same target and
  // so goes empty with it.
  Ref<Behaviour> rb = rh;
  Destroy(&go);
  EXPECT_TRUE(ro) << "still there until the frame ends";
  EXPECT_TRUE(go.destroyPending());
  EXPECT_EQ(go.GetComponent<Holder>(), nullptr) << "pending components are not found";
  e.RunFrame(0.02);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rh);
  EXPECT_FALSE(rb);
  EXPECT_TRUE(ro == nullptr);
}

TEST(Refs, DelayedDestroyAndComponentDestroy) {
  Engine e;
  auto& go = e.CreateObject("a");
  Ref<Holder> h(&go.AddComponent<Holder>());
  Ref<GameObject> ro(&go);
  // Destroys the component alone; the object that carried it stays.
  Destroy(h.get());
  e.RunFrame(0.02);
  EXPECT_FALSE(h);
  EXPECT_TRUE(ro);
  Destroy(&go, 0.5f);
  go.SetActive(false);  // a delayed destroy survives deactivation
  // 24 frames of 0.02 s make 0.48 s, just short of the delay of 0.5 s. The one frame after the
  // loop reaches it.
  for (int i = 0; i < 24; ++i) e.RunFrame(0.02);
  EXPECT_TRUE(ro);
  e.RunFrame(0.02);
  EXPECT_FALSE(ro);
}

TEST(Instantiate, DeepCopiesWithInternalReferencesRepointed) {
  Engine e;
  auto& outside = e.CreateObject("outside");
  auto& root = e.CreateObject("root");
  root.tag = "breaker";
  auto& child = e.CreateObject("child", &root.transform());
  // A local offset, so in the copy placed at (5, 0, 0) the child must end up at (5, 1, 0).
  child.transform().setLocalPosition({0, 1, 0});
  child.SetActive(false);
  auto& rh = root.AddComponent<Holder>();
  // The child is already inactive, so this component does not wake, and neither does its copy.
  auto& ch = child.AddComponent<Holder>();
  rh.target = &child;
  rh.peer = &ch;
  rh.speed = 7;
  // Points outside the copied tree, so the copy must keep the same target. The two references set
  // above point inside the tree and must be moved to the copy's own child and component.
  ch.target = &outside;

  GameObject& copy = Instantiate(root, {5, 0, 0}, Quaternion::identity());
  EXPECT_EQ(copy.name, "root(Clone)");
  EXPECT_EQ(copy.tag, "breaker");
  auto* ch2 = copy.transform().GetChild(0);
  ASSERT_NE(ch2, nullptr);
  EXPECT_FALSE(ch2->gameObject().activeSelf());
  EXPECT_EQ(ch2->position(), Vector3(5, 1, 0));
  auto* h2 = copy.GetComponent<Holder>();
  EXPECT_EQ(h2->speed, 7);
  EXPECT_EQ(h2->target.get(), &ch2->gameObject()) << "inside reference follows the copy";
  EXPECT_EQ(h2->peer.get(), ch2->gameObject().GetComponent<Holder>());
  EXPECT_EQ(ch2->gameObject().GetComponent<Holder>()->target.get(), &outside)
      << "outside reference is kept";
  EXPECT_EQ(h2->awakeCount, 1);
  EXPECT_EQ(ch2->gameObject().GetComponent<Holder>()->awakeCount, 0) << "inactive: not awake";
}

TEST(Lookups, ByTagPathTypeAndHierarchy) {
  Engine e;
  auto& hud = e.CreateObject("HUD");
  auto& btn = e.CreateObject("retryBtn", &hud.transform());
  auto& hidden = e.CreateObject("hidden", &hud.transform());
  hidden.tag = "ground";
  hidden.AddComponent<Marker>();
  hidden.SetActive(false);
  btn.AddComponent<Holder>();
  hud.AddComponent<Marker>();

  EXPECT_EQ(e.FindPath("HUD/retryBtn"), &btn);
  EXPECT_EQ(e.FindPath("HUD/hidden"), &hidden) << "paths find inactive objects";
  EXPECT_EQ(e.FindPath("HUD/nothing"), nullptr);
  // The "name:" form finds an inactive object as well, unlike Find below, which is given the same
  // name.
  EXPECT_EQ(e.FindPath("name:hidden"), &hidden);
  EXPECT_EQ(e.FindPath("type:Holder"), &btn);
  EXPECT_EQ(e.Find("hidden"), nullptr) << "Find sees active objects only";
  EXPECT_EQ(e.FindWithTag("ground"), nullptr);
  hidden.SetActive(true);
  EXPECT_EQ(e.FindWithTag("ground"), &hidden);
  // Made inactive again, because the counts below depend on its Marker being skipped unless
  // inactive ones are asked for.
  hidden.SetActive(false);

  EXPECT_EQ(btn.GetComponentInParent<Marker>(), hud.GetComponent<Marker>());
  EXPECT_EQ(hud.GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(hud.GetComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(e.FindObjectsOfType<Marker>().size(), 1u);
  // Holds although the object has no component of exactly that type: its Marker derives from it.
  EXPECT_EQ(hud.GetComponent("Behaviour"), hud.GetComponent<Marker>()) << "base type names match";
  EXPECT_EQ(PathOf(btn), "HUD/retryBtn");
}

// Game code relies on the order: objects as created, components as added.
TEST(Lookups, ByTypeInCreationOrderSkippingInactiveAndDestroyed) {
  Engine e;
  auto& first = e.CreateObject("first");
  auto& second = e.CreateObject("second");
  auto& gone = e.CreateObject("gone");
  auto& hidden = e.CreateObject("hidden");
  // The markers are added in a different order from that of their objects, so a list sorted by
  // time of adding would not pass for the right one.
  Marker& a = second.AddComponent<Marker>();
  Marker& b = first.AddComponent<Marker>();
  Marker& c = second.AddComponent<Marker>();
  gone.AddComponent<Marker>();
  Marker& d = hidden.AddComponent<Marker>();
  Marker& late = first.AddComponent<Marker>();
  hidden.SetActive(false);
  e.Destroy(&gone);  // waits for the end of the frame, but no longer counts

  // Grouped by object first: both markers of "first" come before those of "second", though `a` was
  // added before `b` and `late` was added last of all.
  EXPECT_EQ(e.FindObjectsOfType<Marker>(), (std::vector<Marker*>{&b, &late, &a, &c}));
  EXPECT_EQ(e.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{&b, &late, &a, &c, &d}));
  EXPECT_EQ(e.FindObjectOfType<Marker>(), &b);
  EXPECT_EQ(e.FindObjectOfType<Holder>(), nullptr);
  // The transforms of "first" and "second"; "hidden" is inactive and "gone" is waiting to be
  // destroyed.
  EXPECT_EQ(e.FindObjectsOfType<Transform>().size(), 2u);
  EXPECT_EQ(e.FindObjectsOfType<Component>(true).front(), &first.transform())
      << "the transform is an object's first component";
  // Three both before and after the frame: an object awaiting destruction has already left the
  // count, while an inactive one stays in it.
  EXPECT_EQ(e.objectCount(), 3u);
  e.RunFrame(0.02);
  EXPECT_EQ(e.objectCount(), 3u);
  EXPECT_EQ(e.LiveObjects(true), (std::vector<GameObject*>{&first, &second, &hidden}));

  // Components added and freed after a look-up show in the next one.
  Marker& added = second.AddComponent<Marker>();
  // `b` drops out of the next look-up though it has not been freed yet, so a result remembered
  // from before must not be handed out again.
  e.Destroy(&b);
  EXPECT_EQ(e.FindObjectsOfType<Marker>(), (std::vector<Marker*>{&late, &a, &c, &added}));
  e.RunFrame(0.02);
  // Takes `a`, `c` and `added` with it. What remains is `late`, then `last` on the newest object;
  // `d` is still on an inactive one.
  e.Destroy(&second);
  e.RunFrame(0.02);
  auto& fresh = e.CreateObject("fresh");
  Marker& last = fresh.AddComponent<Marker>();
  EXPECT_EQ(e.FindObjectsOfType<Marker>(), (std::vector<Marker*>{&late, &last}));
  EXPECT_EQ(e.FindObjectOfType<Marker>(), &late);
  EXPECT_EQ(e.FindObjectsOfType<Transform>(true).size(), 3u);
}

struct Clock : EngineSystem {};
struct Radio : EngineSystem {};
struct LoudRadio : Radio {};

// A system asked for before it is added is found once it is there, by its own type or a base.
TEST(Lookups, SystemsByTypeIncludingOnesAddedAfterAMiss) {
  Engine e;
  EXPECT_EQ(e.GetSystem<Radio>(), nullptr);
  Clock& clock = e.AddSystem<Clock>();
  // Adding a system of an unrelated type must leave the answer at none.
  EXPECT_EQ(e.GetSystem<Radio>(), nullptr);
  LoudRadio& radio = e.AddSystem<LoudRadio>();
  // The earlier misses must not stick: LoudRadio was added since, and it answers for its base type
  // too.
  EXPECT_EQ(e.GetSystem<Radio>(), &radio);
  EXPECT_EQ(e.GetSystem<LoudRadio>(), &radio);
  EXPECT_EQ(e.GetSystem<Clock>(), &clock);
  EXPECT_EQ(e.GetSystem<EngineSystem>(), &clock) << "the first added that fits";
}

TEST(Persistence, DontDestroyOnLoadMovesTheRoot) {
  Engine e;
  auto& root = e.CreateObject("GameManager");
  auto& child = e.CreateObject("HUD", &root.transform());
  // Called on the child, yet the whole tree moves, since a child cannot stay behind in a scene
  // that its root has left.
  DontDestroyOnLoad(child);
  EXPECT_EQ(root.scene(), e.persistentScene().id);
  EXPECT_EQ(child.scene(), e.persistentScene().id);
}

}  // namespace
