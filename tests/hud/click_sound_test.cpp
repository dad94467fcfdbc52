/*
 * Clicks a button that carries both a registered call and a ClickSound, then reads the audio
 * source, the trace and the logs to see what the click did. MakeButton assembles everything on an
 * inactive object and wakes it last, so the components and their fields are in place by then.
 */
#include "game/hud/click_sound.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "tests/hud/hud_world.h"

using namespace rf;
using hud_testing::World;

namespace {

struct ClickSoundTest : ::testing::Test {
  World w;
  hud_testing::TempDir dir;
  AudioClip clip;
  Button* button = nullptr;
  AudioSource* sound = nullptr;

  // A button that also calls an operation, as the HUD's do.
  void MakeButton(bool withSound) {
    clip.setSamples(std::make_shared<const std::vector<float>>(2000, 0.5f));
    GameObject& go = w.Dormant("okBtn");
    button = &go.AddComponent<Button>();
    auto& line = go.AddComponent<LogLine>();
    line.text = "ok pressed";
    button->onClick.calls.push_back({&go, "LogLine", "Write", nullptr});
    if (withSound) {
      sound = &go.AddComponent<AudioSource>();
      sound->clip = &clip;
      // Otherwise waking the object could start the clip, and a playing source would prove nothing
      // about the click.
      sound->playOnAwake = false;
    }
    go.AddComponent<ClickSound>();
    go.SetActive(true);
  }
};

TEST_F(ClickSoundTest, AClickPlaysTheSoundAndTracesOnlyTheClick) {
  std::string trace = dir / "trace.jsonl";
  ASSERT_TRUE(w.engine.trace().Open(trace));
  MakeButton(true);
  EXPECT_FALSE(sound->isPlaying());
  button->Click();
  EXPECT_TRUE(sound->isPlaying());
  w.engine.trace().Close();
  EXPECT_EQ(hud_testing::TraceLines(trace, "ui").size(), 1u);
  auto calls = hud_testing::TraceLines(trace, "call");
  ASSERT_EQ(calls.size(), 1u) << "the button's own call, no call for the sound";
  EXPECT_EQ(calls[0].value("op", ""), "Write");
}

TEST_F(ClickSoundTest, ADisabledOneOrOneWithoutASourceStaysQuiet) {
  MakeButton(true);
  button->GetComponent<ClickSound>()->setEnabled(false);
  button->Click();
  EXPECT_FALSE(sound->isPlaying());
  // Drops what the first button logged, so the last check speaks for the bare one only.
  w.logs.clear();
  GameObject& bare = w.Dormant("bareBtn");
  auto& b = bare.AddComponent<Button>();
  bare.AddComponent<ClickSound>();
  bare.SetActive(true);
  b.Click();  // nothing to play, nothing breaks
  // The streamed front() is evaluated only when the check fails, so never on an empty list.
  EXPECT_TRUE(w.logs.empty()) << w.logs.front();
}

}  // namespace
