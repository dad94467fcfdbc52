// A dead or empty reference dereferenced in game code ends that one callback with
// one error line naming the callback, the component and the object; the rest of
// the frame, and the next frames, go on.
#include <gtest/gtest.h>

#include "engine/core/game_api.h"
#include "engine/core/routine_scheduler.h"
#include "engine/reflect/register.h"

using namespace rf;

namespace {

struct DeadRefTarget : Behaviour {
  int pokes = 0;
  void Poke() { ++pokes; }
};

// Pokes its target in the callback named by `failIn` (or in Update by default).
struct DeadRefPoker : Behaviour {
  Ref<DeadRefTarget> target;
  // A name that matches no engine callback, such as "none" or "Fire", lets all of them get
  // through.
  std::string failIn = "Update";
  std::vector<std::string>* ran = nullptr;  // callbacks that got past their poke

  // Pokes first and records after, so a callback cut short at the dereference leaves no entry in
  // `ran`. The list must be set before the object is activated, because Awake already writes to
  // it.
  void Hit(const char* callback) {
    if (failIn == callback) target->Poke();
    ran->push_back(callback);
  }
  void Awake() override { Hit("Awake"); }
  void OnEnable() override { Hit("OnEnable"); }
  void Start() override { Hit("Start"); }
  void FixedUpdate() override { Hit("FixedUpdate"); }
  void Update() override { Hit("Update"); }
  void LateUpdate() override { Hit("LateUpdate"); }
  void OnGUI() override { Hit("OnGUI"); }
  void OnDisable() override { Hit("OnDisable"); }
  void OnDestroy() override { Hit("OnDestroy"); }
  void Fire() { Hit("Fire"); }
  // Waits before its first poke, so starting it touches nothing. It pokes whatever failIn says,
  // and through operator* where Hit uses the arrow, so both ways of dereferencing are covered.
  Routine PokeEachFrame() {
    for (;;) {
      co_await NextFrame{};
      (*target).Poke();
      ran->push_back("routine");
    }
  }
};

struct DeadRefBystander : Behaviour {
  int updates = 0;
  void Update() override { ++updates; }
};

// Fire is registered under its name because Invoke and CallByName are given only the text.
RF_COMPONENT(DeadRefPoker, Behaviour) { t.op("Fire", &DeadRefPoker::Fire); }

struct DeadRefs : ::testing::Test {
  // Before the engine: its teardown still calls the poker's OnDisable.
  std::vector<std::string> errors;
  std::vector<std::string> ran;
  Engine e;
  GameObject* targetObject = nullptr;
  DeadRefPoker* poker = nullptr;
  DeadRefBystander* bystander = nullptr;

  void SetUp() override {
    // Keeps error lines alone, so other log output does not disturb the exact counts below. The
    // listener holds this fixture's address, so it must not be called after `errors` is gone.
    e.logListeners.push_back([this](LogLevel level, const std::string& m) {
      if (level == LogLevel::Error) errors.push_back(m);
    });
  }
  // Target, then the poker (inactive until armed), then a bystander updated after it.
  void Build(const std::string& failIn) {
    targetObject = &e.CreateObject("target");
    auto& target = targetObject->AddComponent<DeadRefTarget>();
    auto& pokerObject = e.CreateObject("poker");
    // Inactive while its fields are filled, so that not even Awake runs with an unset list or
    // target.
    pokerObject.SetActive(false);
    poker = &pokerObject.AddComponent<DeadRefPoker>();
    poker->failIn = failIn;
    poker->ran = &ran;
    poker->target = &target;
    bystander = &e.CreateObject("bystander").AddComponent<DeadRefBystander>();
  }
  // The target is still alive during the frame run here, so the poker's callbacks succeed once
  // more. Tests that count them must include this frame. Errors are cleared last, so what follows
  // starts from an empty list.
  void KillTarget() {
    Destroy(targetObject);
    e.RunFrame(0.02);  // freed at the end of this frame
    errors.clear();
  }
};

TEST_F(DeadRefs, UpdateOnADestroyedTargetLogsOneLinePerFrameAndTheFrameGoesOn) {
  Build("Update");
  poker->gameObject().SetActive(true);
  e.RunFrame(0.02);
  EXPECT_TRUE(errors.empty());
  KillTarget();
  int before = bystander->updates;
  for (int frame = 1; frame <= 3; ++frame) {
    e.RunFrame(0.02);
    ASSERT_EQ(errors.size(), static_cast<size_t>(frame));
    EXPECT_EQ(errors.back(),
              "Update of DeadRefPoker on 'poker': dereferenced a reference to a destroyed object");
    EXPECT_EQ(bystander->updates, before + frame) << "a later behaviour's Update still runs";
  }
  // The two that got through are from the first frame and from the frame inside KillTarget. The
  // three Updates after that each ended at the dereference.
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "Update"), 2)
      << "the failing Update ends at the dereference";
  EXPECT_GE(std::count(ran.begin(), ran.end(), "LateUpdate"), 4)
      << "the same behaviour's other callbacks go on";
}

// Each callback the engine makes, with a reference that was never set.
TEST_F(DeadRefs, EveryCallbackEndsAloneOnAnEmptyReference) {
  // Listed in the order in which they run from activation to destruction, since the expected list
  // below is this one with a single name left out.
  const std::vector<std::string> callbacks = {"Awake",       "OnEnable",  "Start",
                                              "FixedUpdate", "Update",    "LateUpdate",
                                              "OnGUI",       "OnDisable", "OnDestroy"};
  for (const std::string& callback : callbacks) {
    SCOPED_TRACE(callback);
    ran.clear();
    Build(callback);
    // Emptied before activation, because Awake and OnEnable are among the callbacks that must
    // fail.
    poker->target.reset();
    poker->gameObject().SetActive(true);
    e.RunFrame(0.02);
    // Destroyed at once and not queued, so OnDisable and OnDestroy are already in the list when it
    // is compared.
    e.DestroyImmediate(&poker->gameObject());
    std::vector<std::string> want;
    for (const std::string& c : callbacks)
      if (c != callback) want.push_back(c);
    EXPECT_EQ(ran, want) << "only the failing callback is cut short";
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  callback + " of DeadRefPoker on 'poker': dereferenced an empty reference"}));
    errors.clear();
    // Clears away the other two objects, with a frame to free them, so the next round's Build
    // starts with none left over.
    Destroy(targetObject);
    Destroy(&bystander->gameObject());
    e.RunFrame(0.02);
  }
}

TEST_F(DeadRefs, ARoutineOnADestroyedTargetEndsWithOneLine) {
  Build("none");
  poker->gameObject().SetActive(true);
  poker->StartCoroutine(poker->PokeEachFrame());
  e.RunFrame(0.02);
  // The routine resumes between Update and LateUpdate, already in the first frame after it was
  // started.
  EXPECT_EQ(ran, (std::vector<std::string>{"Awake", "OnEnable", "Start", "FixedUpdate", "Update",
                                           "routine", "LateUpdate", "OnGUI"}));
  KillTarget();
  int before = bystander->updates;
  for (int frame = 0; frame < 3; ++frame) e.RunFrame(0.02);
  // Three frames yield one line here, where a failing Update yields one per frame: a routine that
  // fails is over and is not resumed.
  EXPECT_EQ(errors, (std::vector<std::string>{"routine of DeadRefPoker on 'poker': dereferenced a "
                                              "reference to a destroyed object"}));
  EXPECT_EQ(e.routines().runningCount(), 0u) << "the routine ended";
  EXPECT_EQ(bystander->updates, before + 3);
}

TEST_F(DeadRefs, ADelayedCallOnADestroyedTargetLogsOneLine) {
  Build("Fire");
  poker->gameObject().SetActive(true);
  e.RunFrame(0.02);
  KillTarget();
  // At 0.02 s a frame, the delay of 0.03 s has passed by the second frame. The remaining frames
  // show that the call is not tried again.
  poker->Invoke("Fire", 0.03f);
  int before = bystander->updates;
  for (int frame = 0; frame < 4; ++frame) e.RunFrame(0.02);
  EXPECT_EQ(errors, (std::vector<std::string>{"invoke Fire of DeadRefPoker on 'poker': "
                                              "dereferenced a reference to a destroyed object"}));
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "Fire"), 0);
  EXPECT_EQ(bystander->updates, before + 4);
}

TEST_F(DeadRefs, ACallByNameReportsTheDeadReferenceAsItsFailure) {
  Build("Fire");
  poker->gameObject().SetActive(true);
  e.RunFrame(0.02);
  KillTarget();
  // Made between frames, so reporting a dead reference does not depend on the frame loop. The
  // caller learns of the failure from the returned status.
  Status s = e.CallByName(*poker, "Fire", nullptr, "scenario");
  EXPECT_FALSE(s);
  EXPECT_EQ(errors.size(), 1u) << "one line, not one more for the failed call";
}

}  // namespace
