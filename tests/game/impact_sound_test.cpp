/*
 * Checks how a hit's impulse becomes a volume and a pitch, and when a hit starts a voice.
 * LoudnessOf is tried alone as a function of the impulse and two limits. The fixture then puts an
 * ImpactSound beside an AudioSource and calls OnCollisionEnter by hand, reading the result from
 * the audio system's voice count; frames run only to let time pass between hits.
 */
#include "game/ragdoll/impact_sound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_api.h"
#include "engine/physics/collision.h"

using namespace rf;

namespace {

TEST(ImpactLoudness, HarderHitsAreLouderAndLower) {
  struct Case {
    float impulse;
    float volume;  // 0: silent
  };
  // The volume jumps from silence to 0.2 at the lower limit and reaches 1 at the upper. Halfway,
  // (84 - 8) / 152 = 0.5, the expected 0.766 is 0.2 + 0.8 * sqrt(0.5), so the curve rises fast at
  // first.
  const Case cases[] = {{0, 0},    {-5, 0},      {7.9f, 0}, {NAN, 0},
                        {8, 0.2f}, {84, 0.766f}, {160, 1},  {5000, 1}};
  for (const Case& c : cases)
    EXPECT_NEAR(LoudnessOf(c.impulse, 8, 160).volume, c.volume, 1e-3f) << c.impulse;
  EXPECT_GT(LoudnessOf(20, 8, 160).pitch, LoudnessOf(150, 8, 160).pitch);
  EXPECT_GT(LoudnessOf(9, 8, 8).volume, 0) << "a zero span does not divide by zero";
}

struct ImpactSoundTest : ::testing::Test {
  Engine e;
  // Uses e in its initialiser, so it has to be declared after it.
  AudioSystem& audio = e.AddSystem<AudioSystem>(AudioOutput::Buffer);
  AudioClip clip;
  ImpactSound* hits = nullptr;

  void SetUp() override {
    clip.setSamples(std::make_shared<const std::vector<float>>(4410, 0.5f));
    GameObject& go = e.CreateObject("part");
    // The object stays inactive while it is wired, so the components wake with the clip set and
    // playOnAwake already off; a voice started on waking would spoil the counts.
    go.SetActive(false);
    auto& source = go.AddComponent<AudioSource>();
    source.clip = &clip;
    source.playOnAwake = false;
    hits = &go.AddComponent<ImpactSound>();
    go.SetActive(true);
  }
  static Collision Hit(float impulse) {
    Collision c;
    c.impulse = {0, impulse, 0};
    return c;
  }
};

TEST_F(ImpactSoundTest, AHardEnoughHitPlaysOnceAWhile) {
  hits->OnCollisionEnter(Hit(2));
  EXPECT_EQ(audio.voiceCount(), 0u) << "too soft";
  hits->OnCollisionEnter(Hit(100));
  EXPECT_EQ(audio.voiceCount(), 1u);
  hits->OnCollisionEnter(Hit(100));
  EXPECT_EQ(audio.voiceCount(), 1u) << "a second hit at once stays quiet";
  // Twelve frames are 0.2 s, by which time the next hit must be allowed to sound again.
  for (int i = 0; i < 12; ++i) e.RunFrame(1.0 / 60);
  hits->OnCollisionEnter(Hit(100));
  EXPECT_EQ(audio.voiceCount(), 2u);
}

TEST_F(ImpactSoundTest, NoClipNoSound) {
  // The same impulse of 100 plays in the test above, so only the lack of a clip can keep it quiet
  // here.
  hits->GetComponent<AudioSource>()->clip = nullptr;
  hits->OnCollisionEnter(Hit(100));
  EXPECT_EQ(audio.voiceCount(), 0u);
}

}  // namespace
