/*
 * Drives an Animator, and the simpler Animation player, with small clip and controller files
 * written into the scratch content folder. A test sets a trigger or calls Play, steps the engine
 * by whole frames, then reads three results: the current state's name, the pose of a child object,
 * and the calls that PropEvents recorded. The clip's clock advances only through RunFrame, so a
 * test has to count its frames from the one in which the state starts. The later tests feed in
 * broken, mismatched and shipped files and check the error text or that loading succeeds.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/anim/animation_player.h"
#include "engine/core/game_api.h"
#include "tests/anim/anim_fixture.h"
#include "tests/anim/prop_events.h"

using namespace rf;
using rf::testing::PropEvents;

namespace {

// Event times such as 0.25 and 1.0 are met with equality in these tests. Eight steps of 0.125 give
// exactly 1, whereas sixty of 1/60 need not.
constexpr double kStep = 0.125;  // exact in binary, so clip times land on event times

const char* kCookClip = R"({"kind": "clip", "length": 1,
  "tracks": [{"path": "Slot", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, -0.5, 0]]]}],
  "events": [{"time": 0.7, "op": "detonaterCalled"}, {"time": 1.0, "op": "CompleteCookAnimation"}]})";

// Idle has no clip, so Slot moves only in cook and jump. Cook leaves by exit time alone and jump
// can be entered from any state. No transition leads out of jump to another state, so a test that
// wants to leave it has to call Play.
const char* kToaster = R"({"kind": "controller",
  "parameters": {"cookStart": "trigger", "jumpStart": "trigger"},
  "defaultState": "idle",
  "states": {"idle": {}, "cook": {"clip": "toaster_cook"},
             "jump": {"clip": {"length": 0.5, "tracks": [{"path": "Slot", "property": "localPosition",
                                                          "keys": [[0, [0, 0, 0]], [0.5, [0, 1, 0]]]}]}}},
  "transitions": [{"from": "idle", "to": "cook", "conditions": [{"param": "cookStart"}]},
                  {"from": "cook", "to": "idle", "exitTime": 1},
                  {"from": "any", "to": "jump", "conditions": [{"param": "jumpStart"}]}]})";

// The pointers refer to objects held by the engine in the base fixture; nothing here deletes them.
// A test that destroys one of them must not use its pointer afterwards.
struct AnimatorTest : rf::testing::AnimFixture {
  GameObject* toaster = nullptr;
  Transform* slot = nullptr;
  Animator* anim = nullptr;
  PropEvents* props = nullptr;

  // The base SetUp has to come first, because it creates the scratch folder and points contentDir
  // at it. Both files must exist before SetField, which resolves the controller asset and, through
  // it, the cook clip. Slot must be a child of the toaster with exactly this name, as the tracks
  // find it by path.
  void SetUp() override {
    AnimFixture::SetUp();
    Write("anim/toaster_cook.json", kCookClip);
    Write("anim/toaster.json", kToaster);
    toaster = &e.CreateObject("Toaster");
    slot = &e.CreateObject("Slot", &toaster->transform()).transform();
    props = &toaster->AddComponent<PropEvents>();
    anim = &toaster->AddComponent<Animator>();
    ASSERT_TRUE(SetField(*anim, "controller", nlohmann::json{{"asset", "anim/toaster"}},
                         &e.sceneResolver()));
  }
  // Counts frames instead of summing time, so the number of engine updates is exact for any step.
  void Frames(int n, double step = kStep) {
    for (int i = 0; i < n; ++i) e.RunFrame(step);
  }
};

// Follows one cook from trigger to idle. The transition and the clip's first advance happen in the
// same frame, so n frames after SetTrigger the clip is at n * 0.125 s.
TEST_F(AnimatorTest, TriggerRunsTheStateAndItsEventsFireOnceAtTheirTimes) {
  Frames(2);
  EXPECT_EQ(anim->currentStateName(), "idle");
  anim->SetTrigger("cookStart");
  Frames(1);  // the clip is at 0.125 s
  EXPECT_EQ(anim->currentStateName(), "cook");
  Frames(3);  // 0.5 s: halfway down
  EXPECT_NEAR(slot->localPosition().y, -0.25f, 1e-6f);
  EXPECT_TRUE(props->calls.empty());
  Frames(2);  // 0.75 s: the frame from 0.625 to 0.75 passes 0.7
  ASSERT_EQ(props->calls.size(), 1u);
  EXPECT_EQ(props->calls[0].op, "detonaterCalled");
  // Eight frames have run by now: 2 idle, then 1, 3 and 2 in cook. The recorded time is therefore
  // 1.0, the end of the frame, and not the moment at which 0.7 was passed inside it.
  EXPECT_DOUBLE_EQ(props->calls[0].time, 8 * kStep);  // game time of the frame that crossed it
  Frames(2);  // 1.0 s: the end event lands exactly on the frame's end
  EXPECT_EQ(props->Count("CompleteCookAnimation"), 1);
  Frames(1);  // exit time passed: back to idle, the trigger was used up
  EXPECT_EQ(anim->currentStateName(), "idle");
  // Another full second in idle. A trigger that stayed set would start a second cook here and
  // raise the counts below.
  Frames(8);
  EXPECT_EQ(anim->currentStateName(), "idle");
  EXPECT_EQ(props->Count("detonaterCalled"), 1);
  EXPECT_EQ(props->Count("CompleteCookAnimation"), 1);
}

// Frame times that do not add up exactly to the clip's length: the event at
// its end still fires, once, before the exit transition leaves the state.
TEST_F(AnimatorTest, AnEventAtTheClipsEndFiresBeforeTheExitAtAnyFrameTime) {
  // PropEvents keeps its record over all the steps, so the expected count grows by one per round.
  int expected = 0;
  for (double step : {1.0 / 60, 0.01, 0.03, 0.07}) {
    SCOPED_TRACE(step);
    anim->SetTrigger("cookStart");
    Frames(1, step);
    ASSERT_EQ(anim->currentStateName(), "cook");
    // The limit of 1000 frames ends the loop if the state is never left. The smallest step, 0.01,
    // needs only about a hundred frames for the one-second clip. With 0.07 the clip stands at 0.98
    // after 14 frames and the next frame overshoots the end, which must not lose the event.
    for (int i = 0; i < 1000 && anim->currentStateName() == "cook"; ++i) Frames(1, step);
    EXPECT_EQ(props->Count("CompleteCookAnimation"), ++expected);
  }
}

// Checks that events are found by the span of time a frame covers, and are called in clip order.
TEST_F(AnimatorTest, OneLongFrameFiresEveryEventItSpansInOrder) {
  anim->SetTrigger("cookStart");
  e.RunFrame(kStep);
  EXPECT_TRUE(props->calls.empty());
  // The next frame lasts 0.875 s; the limit is raised so that it is played at full length.
  e.time().maximumDeltaTime = 1;
  e.RunFrame(1 - kStep);  // from 0.125 s to the clip's end: both events in one frame
  ASSERT_EQ(props->calls.size(), 2u);
  EXPECT_EQ(props->calls[0].op, "detonaterCalled");
  EXPECT_EQ(props->calls[1].op, "CompleteCookAnimation");
  // The frame after the end must not fire the event at 1.0 again, although the clip time stopped
  // exactly on it.
  e.RunFrame(kStep);
  EXPECT_EQ(props->calls.size(), 2u);
}

// With time stopped, even a transition whose trigger is already set has to wait: the state stays
// idle for all 40 frames and the trigger is kept, not dropped.
TEST_F(AnimatorTest, NothingMovesOrFiresAtTimeScaleZero) {
  anim->SetTrigger("cookStart");
  Time::setTimeScale(0);
  Frames(40);
  EXPECT_EQ(anim->currentStateName(), "idle");
  EXPECT_TRUE(props->calls.empty());
  EXPECT_EQ(slot->localPosition().y, 0);
  Time::setTimeScale(1);
  // Six steps reach 0.75 s, just past the event at 0.7, which shows that the stopped frames added
  // nothing to the clip time.
  Frames(6);  // the trigger waited: 0.75 s into the cook now
  EXPECT_EQ(anim->currentStateName(), "cook");
  EXPECT_EQ(props->Count("detonaterCalled"), 1);
}

// The pose is held at 0.5 s, where Slot is at -0.25. The ten disabled frames last 1.25 s, more
// than the rest of the clip, so a clock that kept running would fire both events.
TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPoseAndResumes) {
  anim->SetTrigger("cookStart");
  Frames(4);
  anim->setEnabled(false);
  Frames(10);
  EXPECT_NEAR(slot->localPosition().y, -0.25f, 1e-6f);
  EXPECT_TRUE(props->calls.empty());
  anim->setEnabled(true);
  // From 0.5 to 0.75 s, across the event at 0.7. The clip goes on from where it was held.
  Frames(2);
  EXPECT_EQ(props->Count("detonaterCalled"), 1);
  toaster->SetActive(false);
  // Only 0.25 s of the clip is left and these frames last 0.5 s, so the end event would come if
  // the inactive object were still animated.
  Frames(4);
  EXPECT_EQ(props->Count("CompleteCookAnimation"), 0) << "an inactive object's animator waits";
}

// The name differs from the real trigger only in the case of one letter, so names are matched
// exactly. Three identical calls give one warning, and the unknown state gives one of its own,
// hence two in the order of the calls.
TEST_F(AnimatorTest, UnknownTriggerWarnsOnceAndChangesNothing) {
  for (int i = 0; i < 3; ++i) anim->SetTrigger("cookstart");
  anim->Play("boil");
  Frames(4);
  EXPECT_EQ(anim->currentStateName(), "idle");
  auto warnings = Logs("warn");
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("'cookstart'"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("toaster.json"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("'boil'"), std::string::npos) << warnings[1];
  anim->SetTrigger("cookStart");  // the real one still works
  Frames(1);
  EXPECT_EQ(anim->currentStateName(), "cook");
}

// Checks both ways into a state that bypass the normal flow: the any-state transition while cook
// is still playing, and a direct Play.
TEST_F(AnimatorTest, AnyStateTransitionAndPlayStartFromTheBeginning) {
  anim->SetTrigger("cookStart");
  Frames(2);
  anim->SetTrigger("jumpStart");
  Frames(2);  // the any-state transition wins; the jump clip is at 0.25 s
  EXPECT_EQ(anim->currentStateName(), "jump");
  EXPECT_NEAR(slot->localPosition().y, 0.5f, 1e-6f);
  anim->Play("cook");
  Frames(1);
  EXPECT_EQ(anim->currentStateName(), "cook");
  // Cook had reached 0.25 s before the jump. Had it resumed from there, Slot would be at -0.1875
  // after this frame; -0.0625 shows that it began again at zero.
  EXPECT_NEAR(slot->localPosition().y, -0.0625f, 1e-6f);  // 0.125 s into the cook
}

TEST_F(AnimatorTest, EventWithNoReceiverOnTheObjectIsAnErrorNamingTheClip) {
  Destroy(props);
  // Runs a frame so that the destroyed component is gone before the cook starts.
  Frames(1);
  anim->SetTrigger("cookStart");
  // Stops at 0.75 s, after the first event and before the one at 1.0, so exactly one error is due.
  Frames(6);
  auto errors = Logs("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("toaster_cook.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("detonaterCalled"), std::string::npos) << errors[0];
}

// Gives the file tests a bare engine and scratch folder, without the toaster.
struct ClipFiles : rf::testing::AnimFixture {};

TEST_F(ClipFiles, LoopingClipFiresEachPassAndEventsCarryArguments) {
  Write("anim/spin.json", R"({"kind": "clip", "length": 0.5, "loop": true,
    "tracks": [{"path": "", "property": "localRotation", "keys": [[0, [0, 0, 0]], [0.5, [0, 180, 0]]]}],
    "events": [{"time": 0, "op": "freeInAnim"}, {"time": 0.25, "op": "Nudge", "arg": 2.5}]})");
  auto& go = e.CreateObject("Spinner");
  auto& props = go.AddComponent<PropEvents>();
  auto& player = go.AddComponent<Animation>();
  ASSERT_TRUE(SetField(player, "clip", {{"asset", "anim/spin"}}, &e.sceneResolver()));
  // Eight steps over a clip of 0.5 s. Stopping exactly at 1.0 s does not yet fire the time-zero
  // event of a third pass, so the count is 2.
  RunFor(1.0, kStep);  // two passes
  EXPECT_EQ(props.Count("freeInAnim"), 2);
  ASSERT_EQ(props.Count("Nudge"), 2);
  // The first pass records freeInAnim at 0 and then Nudge at 0.25, which makes index 1 the first
  // Nudge.
  EXPECT_EQ(props.calls[1].arg, 2.5f);
  EXPECT_TRUE(player.isPlaying());

  Write("anim/flicker.json", R"({"kind": "clip", "length": 0.1, "loop": true,
    "events": [{"time": 0.05, "op": "exploded"}]})");
  // FindAsset hands back a general asset, so the clip is cast to its own type before it replaces
  // the player's clip. Play then starts the new clip from its beginning.
  player.clip = Ref<AnimationClip>(dynamic_cast<AnimationClip*>(*e.FindAsset("anim/flicker")));
  player.Play();
  // The frame covers 0 to 0.3333 s and the event falls at 0.05, 0.15 and 0.25. The next, at 0.35,
  // is out of reach.
  e.RunFrame(0.3333);  // three passes in one frame: three events
  EXPECT_EQ(props.Count("exploded"), 3);
}

TEST_F(ClipFiles, SimplePlayerPlaysItsClipOnceWhenAsked) {
  Write("anim/canon_fire.json", R"({"kind": "clip", "length": 0.5,
    "tracks": [{"path": "Barrel", "property": "active", "keys": [[0, true], [0.25, false]]}],
    "events": [{"time": 0.25, "op": "exploded"}]})");
  auto& go = e.CreateObject("canon");
  auto& barrel = e.CreateObject("Barrel", &go.transform());
  auto& props = go.AddComponent<PropEvents>();
  auto& player = go.AddComponent<Animation>();
  ASSERT_TRUE(SetField(player, "clip", {{"asset", "anim/canon_fire"}}, &e.sceneResolver()));
  // Must be set before the first frame, or the player would start by itself.
  player.playAutomatically = false;
  RunFor(1, kStep);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(props.Count("exploded"), 0);
  player.Play();
  EXPECT_TRUE(player.isPlaying());
  // Ends exactly on 0.25 s, where both the event and the key that switches Barrel off take effect.
  RunFor(0.25, kStep);
  EXPECT_EQ(props.Count("exploded"), 1);
  EXPECT_FALSE(barrel.activeSelf());
  RunFor(0.5, kStep);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(props.Count("exploded"), 1);
  ASSERT_TRUE(CallOperation(player, "Play", nullptr, nullptr));  // as a scene event would
  // A finished player starts over: at 0.125 s the key at time 0 applies again and Barrel is back
  // on.
  RunFor(0.125, kStep);
  EXPECT_TRUE(barrel.activeSelf());
}

TEST_F(ClipFiles, BadFilesNameTheFileAndTheEntry) {
  Write("anim/ok_clip.json", R"({"kind": "clip", "length": 1})");
  // The name becomes the file name, and entry is the part of the error that leads to the faulty
  // spot. In c1 the fault is in a second file that the first one refers to; c2 names itself as its
  // clip, which must end in an error and not in endless loading.
  struct Case {
    const char* name;
    const char* text;
    const char* entry;
  } cases[] = {
      {"s1",
       R"({"kind": "controller", "states": {"a": {}}, "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})",
       "transitions[0]: to: no state 'b'"},
      {"s2", R"({"kind": "controller", "defaultState": "c", "states": {"a": {}, "b": {}}})",
       "defaultState: no state 'c'"},
      {"p1", R"({"kind": "controller", "states": {"a": {}},
                 "transitions": [{"from": "any", "to": "a", "conditions": [{"param": "go"}]}]})",
       "transitions[0]: conditions[0]: param: no parameter 'go'"},
      {"p2", R"({"kind": "controller", "parameters": {"go": "trigger"}, "states": {"a": {}},
                 "transitions": [{"from": "any", "to": "a", "conditions": [{"param": "go", "mode": "greater", "value": 1}]}]})",
       "conditions[0]: mode: does not fit the trigger parameter 'go'"},
      {"p3", R"({"kind": "controller", "parameters": {"go": "switch"}, "states": {"a": {}}})",
       "parameters.go: unknown parameter type 'switch'"},
      {"e1", R"({"kind": "clip", "length": 1, "events": [{"time": 0.5, "op": "detonate_now"}]})",
       "events[0]: op: no component type has an operation 'detonate_now'"},
      {"e2",
       R"({"kind": "controller", "states": {"a": {"clip": {"length": 1, "events": [{"time": 0.1, "op": "nope"}]}}}})",
       "states.a: clip: events[0]: op: no component type has an operation 'nope'"},
      {"c1", R"({"kind": "controller", "states": {"a": {"clip": "missing_clip"}}})",
       "missing_clip.json: cannot be opened"},
      {"c2", R"({"kind": "controller", "states": {"a": {"clip": "c2"}}})",
       "states.a: clip: 'c2' is being loaded"},
      {"t1",
       R"({"kind": "clip", "tracks": [{"path": "a", "property": "localSize", "keys": [[0, [1, 1, 1]]]}]})",
       "tracks[0]: property: unknown property 'localSize'"},
      {"t2",
       R"({"kind": "clip", "tracks": [{"path": "a", "property": "localScale", "keys": [[0, [1, 1, 1]], [0, [2, 2, 2]]]}]})",
       "tracks[0]: keys[1]: keys must be in increasing time"},
      {"t3",
       R"({"kind": "clip", "tracks": [{"path": "a", "property": "active", "interpolation": "linear", "keys": [[0, true]]}]})",
       "tracks[0]: interpolation: the active flag only steps"},
      {"k1", R"({"kind": "sequence"})", "kind: unknown kind 'sequence'"},
      {"k2", R"({"kind": "controller", "states": {"a": {}}, "layers": []})",
       "unknown controller field 'layers'"},
      {"x1",
       R"({"kind": "controller", "states": {"a": {}}, "transitions": [{"from": "a", "to": "a"}]})",
       "transitions[0]: a transition needs conditions or an exit time"},
      {"j1", R"({"kind": "clip", )", "not valid JSON"},
  };
  for (auto& c : cases) {
    Write(std::string("anim/") + c.name + ".json", c.text);
    auto r = e.FindAsset(std::string("anim/") + c.name);
    ASSERT_FALSE(r) << c.name;
    // The scratch contentDir ends in "content", so this matches whatever the temporary folder is
    // called.
    std::string file = "content/anim/" + std::string(c.name) + ".json";
    EXPECT_NE(r.error().find(file), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(c.entry), std::string::npos) << r.error();
  }
}

// The clip file itself is valid. The failure comes from the field, which takes only a controller.
TEST_F(ClipFiles, FieldsRejectAnAssetOfTheOtherKind) {
  Write("anim/a_clip.json", R"({"kind": "clip", "length": 1})");
  auto& go = e.CreateObject("x");
  auto& anim = go.AddComponent<Animator>();
  Status s = SetField(anim, "controller", {{"asset", "anim/a_clip"}}, &e.sceneResolver());
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("is not an animator controller"), std::string::npos) << s.error();
}

// A track path that finds no object does not stop the controller from loading, since the file
// cannot know which object it will be used on. CheckBindings finds the gap once the animator sits
// on Box, which has no children here.
TEST_F(ClipFiles, MissingTrackObjectIsReportedWithTheClipAndPath) {
  Write("anim/lid.json", R"({"kind": "controller", "states": {"open": {"clip": {"length": 1,
    "tracks": [{"path": "Lid/Hinge", "property": "localRotation", "keys": [[0, [0, 0, 0]], [1, [90, 0, 0]]]}]}}}})");
  auto& go = e.CreateObject("Box");
  auto& anim = go.AddComponent<Animator>();
  ASSERT_TRUE(SetField(anim, "controller", {{"asset", "anim/lid"}}, &e.sceneResolver()));
  Status s = anim.CheckBindings();
  ASSERT_FALSE(s);
  EXPECT_NE(
      s.error().find("lid.json: states.open.clip: tracks[0]: no object 'Lid/Hinge' under 'Box'"),
      std::string::npos)
      << s.error();
  e.RunFrame(kStep);  // plays what it can, logs the rest once
  e.RunFrame(kStep);
  EXPECT_EQ(Logs("error").size(), 1u);
}

TEST_F(ClipFiles, ShippedAnimationFilesLoad) {
  // A relative path, so the test has to run from the folder that holds content. TearDown removes
  // only the scratch folder, never this one.
  e.contentDir = "content";
  int loaded = 0;
  for (auto& entry : std::filesystem::directory_iterator("content/anim")) {
    if (entry.path().extension() != ".json") continue;
    auto r = e.FindAsset("anim/" + entry.path().stem().string());
    EXPECT_TRUE(r) << r.error();
    ++loaded;
  }
  // Without this, a folder with no JSON files would pass.
  EXPECT_GT(loaded, 0);
}

}  // namespace
