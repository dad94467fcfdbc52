/*
 * Logs the callbacks that behaviours receive and compares the log with the expected order through
 * first frames, activation, pausing, destruction and scene loads. The log is one list shared by
 * all recorders, so the fixture empties it before each test, and tests empty it again between
 * phases. RunFrame is what brings Start and the frame callbacks and carries out queued destroys
 * and loads, so each expectation depends on how many frames have passed.
 */
#include <gtest/gtest.h>

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "tests/core/recorder.h"

using namespace rf;
using rf::testing::Log;
using rf::testing::Recorder;

RF_COMPONENT(Recorder, Behaviour) { t.field("id", &Recorder::id); }

namespace {

struct Lifecycle : ::testing::Test {
  Engine e;
  void SetUp() override { Log().clear(); }
  // An inactive holder lets tests name recorders before Awake can run.
  GameObject& Make(const std::string& name, std::vector<std::string> ids, bool frames = false,
                   Transform* parent = nullptr) {
    auto& go = e.CreateObject(name, parent);
    // Only a root is switched off. A child under an inactive parent cannot wake either, and it
    // comes alive together with the parent because its own switch is still on.
    if (!parent) go.SetActive(false);
    for (auto& id : ids) rf::testing::AddRecorder(go, id, frames);
    return go;
  }
};

TEST_F(Lifecycle, FirstFrameOrder) {
  auto& go = Make("a", {"a"}, true);
  go.SetActive(true);
  e.RunFrame(0.02);
  e.RunFrame(0.02);
  // Start comes once, ahead of the first FixedUpdate, and each frame of 0.02 s brings one
  // FixedUpdate. The second frame therefore adds just the last three entries.
  std::vector<std::string> want = {"a.Awake",       "a.OnEnable", "a.Start",
                                   "a.FixedUpdate", "a.Update",   "a.LateUpdate",
                                   "a.FixedUpdate", "a.Update",   "a.LateUpdate"};
  EXPECT_EQ(Log(), want);
}

TEST_F(Lifecycle, ActivationEnablingAndDestruction) {
  auto& parent = Make("p", {"p"});
  Make("c", {"c"}, false, &parent.transform());
  parent.SetActive(true);
  // Each behaviour gets Awake and OnEnable as a pair before the next one wakes, so the parent is
  // already enabled when the child's Awake runs.
  EXPECT_EQ(Log(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
  Log().clear();
  e.RunFrame(0.016);
  EXPECT_EQ(Log(), (std::vector<std::string>{"p.Start", "c.Start"}));
  Log().clear();
  parent.SetActive(false);
  parent.SetActive(true);  // no second Awake or Start
  e.RunFrame(0.016);
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"}));
  Log().clear();
  auto* rec = parent.GetComponent<Recorder>();
  // Switches off this one behaviour and not its object, so the child's recorder hears nothing. The
  // repeated call changes nothing and logs nothing.
  rec->setEnabled(false);
  rec->setEnabled(false);
  rec->setEnabled(true);
  EXPECT_EQ(Log(), (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
  Log().clear();
  Destroy(&parent);
  EXPECT_TRUE(Log().empty()) << "destroy waits for the end of the frame";
  e.RunFrame(0.016);
  // Across a destroyed tree every OnDisable comes before the first OnDestroy, so the parent's
  // OnDestroy runs when the child has been disabled but not yet destroyed.
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  EXPECT_EQ(e.objectCount(), 0u);
}

TEST_F(Lifecycle, DisabledBehaviourWakesButDoesNotStart) {
  auto& go = Make("a", {"a"}, true);
  // Disabled before activation. Awake depends on the object being active and still comes, while
  // OnEnable and Start wait until the behaviour itself is enabled.
  go.GetComponent<Recorder>()->setEnabled(false);
  go.SetActive(true);
  e.RunFrame(0.02);
  EXPECT_EQ(Log(), (std::vector<std::string>{"a.Awake"}));
  Log().clear();
  go.GetComponent<Recorder>()->setEnabled(true);
  e.RunFrame(0.02);
  EXPECT_EQ(Log(), (std::vector<std::string>{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                             "a.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectDestroyedWithoutAwakeGetsNoCallbacks) {
  auto& go = Make("a", {"a"});
  Destroy(&go);
  e.RunFrame(0.02);
  EXPECT_TRUE(Log().empty());
}

TEST_F(Lifecycle, PauseReachesActiveBehaviours) {
  Make("a", {"a"}).SetActive(true);
  Make("b", {"b"});  // inactive: not told
  Log().clear();
  // Asking twice for the same state gives one callback, as only a change is passed on.
  e.SetPaused(true);
  e.SetPaused(true);
  e.SetPaused(false);
  EXPECT_EQ(Log(), (std::vector<std::string>{"a.Pause", "a.Resume"}));
}

// Overrides only LateUpdate: the frame loop finds its other frame callbacks empty.
struct LateOnly : Behaviour {
  void LateUpdate() override { Log().push_back("late"); }
};
// Frees itself in its first Update, in the middle of the pass.
struct GoneInUpdate : Behaviour {
  void Update() override {
    // Logged before the destroy, because the behaviour must not be used once that call has freed
    // it.
    Log().push_back("gone");
    Engine::Current().DestroyImmediate(this);
  }
};

TEST_F(Lifecycle, CallbacksLeftEmptyArePassedByAndTheRestStillRun) {
  auto& go = e.CreateObject("a");
  go.AddComponent<LateOnly>();
  e.CreateObject("b").AddComponent<GoneInUpdate>();
  // Added after the behaviour on "b", though it sits on the older object "a". The expected log has
  // "gone" before "r.Update", so Update follows the order in which behaviours were added and is
  // not grouped by object.
  go.AddComponent<Recorder>().recordFrames = true;
  Log().clear();
  for (int i = 0; i < 3; ++i) e.RunFrame(0.02);
  std::vector<std::string> frame = {"r.FixedUpdate", "r.Update", "late", "r.LateUpdate"};
  std::vector<std::string> want = {"r.Start",  "r.FixedUpdate", "gone",
                                   "r.Update", "late",          "r.LateUpdate"};
  // Adds the second and third frames, which no longer contain Start or "gone". If the self-removal
  // upset the pass, a callback would be missing or repeated here.
  for (int i = 0; i < 2; ++i) want.insert(want.end(), frame.begin(), frame.end());
  EXPECT_EQ(Log(), want);
}

// A scene source made in code: the scene's objects are awake before any Start.
struct TwoObjectScene : SceneSource {
  std::vector<std::string> BuildList() const override { return {"boot", "one"}; }
  Status Build(Engine& e, const std::string& name) override {
    if (name == "missing") return Error{"no such scene"};
    for (const char* id : {"x", "y"}) {
      auto& go = e.CreateObject(name + id);
      rf::testing::AddRecorder(go, id);
    }
    return {};
  }
};

TEST_F(Lifecycle, SceneLoadAwakesAllBeforeStartAndReplacesObjects) {
  e.SetSceneSource(std::make_unique<TwoObjectScene>());
  ASSERT_TRUE(e.LoadSceneNow("boot"));
  EXPECT_EQ(Log(), (std::vector<std::string>{"x.Awake", "x.OnEnable", "y.Awake", "y.OnEnable"}));
  // This recorder gets its Start in the next frame, before the log is cleared. Its id is absent
  // from the later log because surviving a load brings no callback.
  auto& keep = Make("keep", {"k"});
  keep.SetActive(true);
  DontDestroyOnLoad(keep);
  e.RunFrame(0.02);
  Log().clear();
  // Index 1 refers to the build list, where it stands for "one". The load is only queued here,
  // unlike LoadSceneNow, which has its result ready on return.
  e.LoadScene(1);
  EXPECT_EQ(e.GetActiveScene().name, "boot") << "applied at the end of the frame";
  e.RunFrame(0.02);
  EXPECT_EQ(e.GetActiveScene().name, "one");
  EXPECT_EQ(e.GetActiveScene().buildIndex, 1);
  // Separate roots are torn down one at a time, both callbacks for x before any for y, and only
  // then do the new objects wake. No Start appears, because the load came at the end of the frame.
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"x.OnDisable", "x.OnDestroy", "y.OnDisable", "y.OnDestroy",
                                      "x.Awake", "x.OnEnable", "y.Awake", "y.OnEnable"}));
  EXPECT_NE(e.Find("keep"), nullptr);
  EXPECT_EQ(e.Find("bootx"), nullptr);
  EXPECT_NE(e.Find("onex"), nullptr);
}

// Keeps the first instance; a later one destroys its own object in Awake.
struct OnlyOne : Behaviour {
  // Static, so it outlasts each engine, and a test that uses it has to reset it first. Being a
  // Ref, it reads as empty once the first instance has been freed.
  static inline Ref<OnlyOne> instance;
  static inline int destroyed = 0;
  void Awake() override {
    if (instance)
      Destroy(&gameObject());
    else
      instance = this;
  }
  void OnDestroy() override { ++destroyed; }
};

struct DuplicateScene : SceneSource {
  std::vector<std::string> BuildList() const override { return {"dup", "next"}; }
  Status Build(Engine& e, const std::string& name) override {
    if (name == "next") {
      e.CreateObject("next");
      return {};
    }
    for (const char* n : {"first", "second"}) e.CreateObject(n).AddComponent<OnlyOne>();
    return {};
  }
};

// The destroy asked for in Awake is still queued when the next load frees the object.
TEST_F(Lifecycle, ObjectDestroyedInAwakeAndFreedByTheNextLoadIsDestroyedOnce) {
  OnlyOne::instance.reset();
  OnlyOne::destroyed = 0;
  e.SetSceneSource(std::make_unique<DuplicateScene>());
  ASSERT_TRUE(e.LoadSceneNow("dup"));
  EXPECT_EQ(e.Find("second"), nullptr) << "waiting for the end of the frame";
  // Loaded with no frame in between, so the destroy that "second" asked for is still queued when
  // its object is freed along with the old scene.
  ASSERT_TRUE(e.LoadSceneNow("next"));
  e.RunFrame(0.02);
  // One for each of the two objects. A third would mean that the queued destroy had reached
  // "second" again.
  EXPECT_EQ(OnlyOne::destroyed, 2);
  EXPECT_FALSE(OnlyOne::instance);
  EXPECT_NE(e.Find("next"), nullptr);
  EXPECT_EQ(e.objectCount(), 1u);
}

struct AsyncLoader : Behaviour {
  std::shared_ptr<AsyncOperation> op;
  void Update() override {
    // Asks once and keeps the operation; without the check every Update would request another
    // load.
    if (!op) op = SceneManager::LoadSceneAsync("one");
  }
};

TEST_F(Lifecycle, AsyncLoadTakesAtLeastOneMoreFrameAndFailedLoadKeepsScene) {
  e.SetSceneSource(std::make_unique<TwoObjectScene>());
  ASSERT_TRUE(e.LoadSceneNow("boot"));
  auto& loader = e.CreateObject("loader").AddComponent<AsyncLoader>();
  // The loader has to outlive the load it starts, or it would be freed together with the old
  // scene.
  DontDestroyOnLoad(loader.gameObject());
  e.RunFrame(0.02);
  auto op = loader.op;
  ASSERT_TRUE(op);
  // The load was requested during this frame's Update but not carried out at its end, where a
  // plain LoadScene would have been. The next frame completes it.
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(e.GetActiveScene().name, "boot");
  e.RunFrame(0.02);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(e.GetActiveScene().name, "one");

  std::string failed;
  e.onSceneLoadFailed = [&](const std::string& s, const std::string&) { failed = s; };
  e.LoadScene("missing");
  e.RunFrame(0.02);
  EXPECT_EQ(failed, "missing");
  EXPECT_EQ(e.GetActiveScene().name, "one");
  // The failed load leaves the current scene's objects in place, not just its name.
  EXPECT_NE(e.Find("onex"), nullptr);
  EXPECT_NE(e.lastLoadError().find("no such scene"), std::string::npos);
}

}  // namespace
