/*
 * Checks sound on its way from recipe to mixed output: recipes become float samples, clips hold
 * them, sources play clips as engine frames pass, and the audio system mixes voices into a stereo
 * buffer. The fixture tests use the Silent output, where a source's position moves with RunFrame
 * and there is nothing to mix into. Tests that need audible output use the Buffer output and pull
 * frames through Mix by hand. Recipe files are found under RF_SOURCE_DIR, or under the working
 * directory when it is unset.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_api.h"

namespace rf {
namespace {

// Takes the largest absolute sample, so negative swings count as well. An empty vector gives 0.
float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

TEST(Synth, RecipeGivesItsDurationWithinFullScale) {
  // A square wave at gain 3 would by itself pass full scale, so the upper bound holds only if
  // synthesis brings the sum down. The lower bound rules out a result scaled to near silence.
  auto s = SynthesiseRecipe(Json::parse(R"({"duration": 0.5, "gain": 1,
      "layers": [{"wave": "square", "frequency": 220, "gain": 3},
                 {"wave": "noise", "gain": 2, "lowpass": [4000, 200]}]})"));
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->size(), static_cast<size_t>(0.5 * AudioClip::kFrequency));
  EXPECT_LE(Peak(*s), 0.98f + 1e-6f);
  EXPECT_GT(Peak(*s), 0.5f);
}

TEST(Synth, EnvelopeShapesTheSound) {
  // The layer starts at 0.5 s, and its attack and decay are over by 0.56 s, after which a sustain
  // of 0 leaves nothing to hear.
  auto s = SynthesiseRecipe(Json::parse(R"({"duration": 1,
      "layers": [{"wave": "sine", "frequency": 440, "start": 0.5, "length": 0.2,
                  "attack": 0.01, "decay": 0.05, "sustain": 0, "release": 0.01}]})"));
  ASSERT_TRUE(s);
  std::vector<float> before(s->begin(), s->begin() + AudioClip::kFrequency / 2);
  std::vector<float> early(s->begin() + AudioClip::kFrequency / 2,
                           s->begin() + AudioClip::kFrequency * 55 / 100);
  // From 0.65 s to 0.70 s the note is still within its length of 0.2 s, so the quiet here comes
  // from the decay and the zero sustain, not from the layer having ended.
  std::vector<float> late(s->begin() + AudioClip::kFrequency * 65 / 100,
                          s->begin() + AudioClip::kFrequency * 70 / 100);
  EXPECT_EQ(Peak(before), 0);
  EXPECT_GT(Peak(early), 10 * Peak(late));
}

TEST(Synth, LoopsHaveNoSeam) {
  // At 441.3 Hz half a second holds 220.65 cycles, which would end in mid-cycle if used as given.
  // Attack and release are 0 so that no fade at the ends can hide a jump.
  auto s = SynthesiseRecipe(Json::parse(R"({"duration": 0.5, "loop": true,
      "layers": [{"wave": "sine", "frequency": 441.3, "attack": 0, "release": 0}]})"));
  ASSERT_TRUE(s);
  // Whole cycles: the last sample runs into the first as any two neighbours do.
  float step = std::fabs(s->back() - s->front());
  // Neighbouring samples of a unit sine at f Hz differ by at most 2 * sin(pi * f / rate). Here f
  // is 442, because 221 whole cycles in half a second is the count nearest to 220.65.
  EXPECT_LT(step, 2 * std::sin(Mathf::PI * 442 / AudioClip::kFrequency) + 1e-3f);
}

// Root mean square over samples from `from` up to but not including `to`. The range must not be
// empty, since its length is the divisor, and `to` must not pass the end of the vector. The sum is
// kept in double so that many small squares are not lost.
float Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / double(to - from)));
}

TEST(Synth, DriveMakesItLouderNotHigher) {
  const char* plain = R"({"duration": 0.5,
      "layers": [{"wave": "sine", "frequency": 110, "decay": 0.1, "sustain": 0}]})";
  const char* driven = R"({"duration": 0.5, "drive": 3,
      "layers": [{"wave": "sine", "frequency": 110, "decay": 0.1, "sustain": 0}]})";
  auto a = SynthesiseRecipe(Json::parse(plain));
  auto b = SynthesiseRecipe(Json::parse(driven));
  ASSERT_TRUE(a && b);
  // Equal peaks show that drive does not raise the top level. The RMS over the whole clip must
  // still grow by 30%, which it can do only if the quieter parts of the decay are lifted.
  EXPECT_NEAR(Peak(*b), Peak(*a), 1e-3f);
  EXPECT_GT(Rms(*b, 0, b->size()), 1.3f * Rms(*a, 0, a->size()));
}

TEST(Synth, BadRecipesNameWhere) {
  struct Case {
    const char* recipe;
    const char* expect;
  };
  // Each expected text is searched for inside the error, not compared whole, so the wording may
  // vary as long as the place is named. Layers count from 0, so a wrong value in the second layer
  // is reported under layers[1].
  const Case cases[] = {
      {R"({"duration": 0, "layers": [{}]})", "duration"},
      {R"({"duration": 1})", "layers: missing"},
      {R"({"duration": 1, "layers": [{"wave": "buzz"}]})", "layers[0].wave"},
      {R"({"duration": 1, "layers": [{}, {"frequency": "high"}]})", "layers[1].frequency"},
      {R"({"duration": 1, "layers": [{"volume": 1}]})", "layers[0].volume: unknown key"},
      {R"({"duration": 1, "pitch": 2, "layers": [{}]})", "pitch: unknown key"},
      {R"({"duration": 1, "drive": -1, "layers": [{}]})", "drive"},
  };
  for (auto& c : cases) {
    auto s = SynthesiseRecipe(Json::parse(c.recipe));
    ASSERT_FALSE(s) << c.recipe;
    EXPECT_NE(s.error().find(c.expect), std::string::npos) << s.error();
  }
}

// The engine is declared before the system reference because the reference's initialiser adds the
// system to it. The content folder is set later, in SetUp, so sounds can be looked up from there
// on and not while the fixture is being constructed.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* src = std::getenv("RF_SOURCE_DIR");
    engine_.contentDir = std::string(src ? src : ".") + "/content";
  }
  // Gives null both when the look-up fails and when the asset is not an AudioClip, so callers
  // check the result before using it. The check in here is an EXPECT because gtest's ASSERT macros
  // need a function that returns void.
  AudioClip* Clip(const std::string& name) {
    auto a = engine_.FindAsset("sounds/" + name);
    EXPECT_TRUE(a) << a.error();
    return a ? dynamic_cast<AudioClip*>(*a) : nullptr;
  }
  AudioSource& Source(AudioClip* clip, bool loop) {
    GameObject& go = engine_.CreateObject("speaker");
    // The object stays inactive until the source is set up; otherwise the component could wake
    // before it has its clip and before playOnAwake is turned off.
    go.SetActive(false);
    auto& s = go.AddComponent<AudioSource>();
    s.clip = clip;
    s.loop = loop;
    s.playOnAwake = false;
    go.SetActive(true);
    return s;
  }
  // Turns seconds into whole frames of 1/60 s. The added 0.5 rounds to the nearest count, so 0.2 s
  // gives 12 frames even if the product falls just below 12.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine_.RunFrame(1.0 / 60);
  }
  Engine engine_;
  AudioSystem& audio_ = engine_.AddSystem<AudioSystem>(AudioOutput::Silent);
};

TEST_F(AudioTest, TheGamesSoundsAllSynthesise) {
  for (const char* name :
       {"break_crunch", "saw_whine",    "horn",       "glass_break",  "explosion",
        "click",        "win_sting",    "thud",       "music_loop",   "fan_hum",
        "tornado_wind", "engine_idle",  "rotor_chop", "machine_whir", "jelly_wobble",
        "power_up",     "fire_crackle", "sparks",     "saw_bite",     "cannon_boom",
        "laser_hum",    "laser_zap",    "toaster_pop"}) {
    AudioClip* c = Clip(name);
    ASSERT_NE(c, nullptr) << name;
    // A missing recipe gives a beep with samples of its own, which could pass the loudness check,
    // so this flag is what tells the two apart.
    EXPECT_FALSE(c->placeholder) << name;
    EXPECT_GT(Peak(*c->samples()), 0.1f) << name;
  }
}

// The break is the game's loudest moment: full-bodied, yet alone it stays
// under the limiter's ceiling, so it is not ducked.
TEST_F(AudioTest, TheBreakIsLoudAndUnderTheCeiling) {
  AudioClip* c = Clip("break_crunch");
  ASSERT_NE(c, nullptr);
  const auto& s = *c->samples();
  EXPECT_LE(Peak(s), AudioSystem::kCeiling);
  // The average level of the first 0.3 s is measured because a peak alone could come from one
  // short spike.
  EXPECT_GT(Rms(s, 0, AudioClip::kFrequency * 3 / 10), 0.2f);
  EXPECT_GT(c->length(), 0.6f) << "a tail, not a click";
}

TEST_F(AudioTest, MissingRecipeBeepsInstead) {
  AudioClip* c = Clip("no_such_sound");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->placeholder);
  EXPECT_GT(c->sampleCount(), 0);
}

// A clip's length comes from its recipe before any sample is made, and the samples
// made later are exactly that many: sources time their clips by it.
TEST_F(AudioTest, ALengthKnownAtLoadMatchesTheSamplesMadeLater) {
  for (const char* name : {"break_crunch", "music_loop", "fan_hum", "click", "no_such_sound"}) {
    AudioClip* c = Clip(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_FALSE(c->synthesised()) << name;
    // The count is read while the samples are still unmade; the call to samples() below is what
    // makes them.
    int count = c->sampleCount();
    EXPECT_GT(count, 0) << name;
    EXPECT_EQ(c->samples()->size(), static_cast<size_t>(count)) << name;
    EXPECT_TRUE(c->synthesised()) << name;
  }
}

// With nothing to mix into, playing goes on by the clock and no sample is made.
TEST_F(AudioTest, ASilentRunNeverSynthesises) {
  AudioClip* horn = Clip("horn");
  AudioSource& s = Source(horn, false);
  s.Play();
  Run(0.2);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FALSE(horn->synthesised());
}

TEST_F(AudioTest, OneShotPlaysToItsEnd) {
  AudioClip* horn = Clip("horn");
  AudioSource& s = Source(horn, false);
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  Run(0.5);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5f, 0.02f);
  Run(0.5);  // the horn lasts 0.9 s
  EXPECT_FALSE(s.isPlaying());
  // A source that has run out goes back to 0 and does not stay at the clip's length.
  EXPECT_EQ(s.time(), 0);
}

TEST_F(AudioTest, LoopKeepsGoingUntilStopped) {
  AudioSource& s = Source(Clip("saw_whine"), true);
  s.Play();
  Run(2.5);
  EXPECT_TRUE(s.isPlaying());
  // The position wraps with the loop: 0.5 after 2.5 s of playing means that whole passes took up
  // the first 2 s.
  EXPECT_NEAR(s.time(), 0.5f, 0.02f);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, GameTimeScaleDoesNotStopSound) {
  AudioSource& s = Source(Clip("explosion"), false);
  s.Play();
  // Game time stands still from here, yet the 30 frames that follow still move the source on by
  // 0.5 s.
  Time::setTimeScale(0);
  Run(0.5);
  EXPECT_NEAR(s.time(), 0.5f, 0.02f);
}

TEST_F(AudioTest, PlayOnAwakeAndDisableStops) {
  GameObject& go = engine_.CreateObject("speaker");
  go.SetActive(false);
  auto& s = go.AddComponent<AudioSource>();
  // playOnAwake keeps its default here, which is why the object is built by hand and not with
  // Source(), which turns it off. Activation alone then starts the clip.
  s.clip = Clip("click");
  go.SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  go.SetActive(false);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, GlobalVolumeIsClamped) {
  AudioListener::setVolume(0);
  EXPECT_EQ(AudioListener::volume(), 0);
  AudioListener::setVolume(3);
  EXPECT_EQ(AudioListener::volume(), 1);
}

TEST(Mixer, MixesVoicesAtTheGlobalVolume) {
  Engine e;
  AudioSystem audio(AudioOutput::Silent);
  // Filled with ones so that zeros afterwards prove Mix wrote to it. Four frames of two channels
  // make the 8 floats.
  std::vector<float> out(8, 1);
  audio.Mix(out.data(), 4);
  for (float v : out) EXPECT_EQ(v, 0);  // silence clears the buffer
  EXPECT_EQ(audio.voiceCount(), 0u);
  audio.StartVoice(std::make_shared<std::vector<float>>(4, 0.5f), 0, 1, 1, false);
  EXPECT_EQ(audio.voiceCount(), 0u);  // no device, no voices
}

// The settings' sound switch sets the global volume: at 0 every voice, music
// and loops included, is silent.
TEST(Mixer, GlobalVolumeZeroSilencesEveryVoice) {
  Engine e;
  AudioSystem audio(AudioOutput::Buffer);
  // 4096 samples outlast the two blocks of 1024 frames mixed below, so even the voice that does
  // not loop is still there to be counted at the end.
  auto loud = std::make_shared<const std::vector<float>>(4096, 0.8f);
  audio.StartVoice(loud, 0, 1, 1, true);
  audio.StartVoice(loud, 0, 0.5f, 1.5f, false);
  std::vector<float> out(2 * 1024);
  audio.Mix(out.data(), 1024);
  EXPECT_GT(Peak(out), 0.5f);
  audio.setVolume(0);
  audio.Mix(out.data(), 1024);
  EXPECT_EQ(Peak(out), 0);
  EXPECT_EQ(audio.voiceCount(), 2u) << "silenced, still playing";
}

// Where there is something to mix into, the first play makes the samples.
TEST(Mixer, TheFirstPlaySynthesisesTheClip) {
  Engine e;
  const char* src = std::getenv("RF_SOURCE_DIR");
  e.contentDir = std::string(src ? src : ".") + "/content";
  auto& audio = e.AddSystem<AudioSystem>(AudioOutput::Buffer);
  auto a = e.FindAsset("sounds/horn");
  ASSERT_TRUE(a) << a.error();
  auto* horn = dynamic_cast<AudioClip*>(*a);
  ASSERT_NE(horn, nullptr);
  GameObject& go = e.CreateObject("speaker");
  // The source joins an active object while it has no clip yet, so the single voice counted below
  // comes from the call to Play.
  auto& s = go.AddComponent<AudioSource>();
  s.clip = horn;
  s.Play();
  EXPECT_TRUE(horn->synthesised());
  ASSERT_EQ(audio.voiceCount(), 1u);
  std::vector<float> out(2 * 1024);
  audio.Mix(out.data(), 1024);
  EXPECT_GT(Peak(out), 0.01f);
}

// For a sound device a clip's samples are made on a worker: the same samples, and
// the clip hands out that one copy from then on.
TEST(Clip, SamplesMadeOnAWorkerAreTheSameAndKept) {
  Engine e;
  const char* src = std::getenv("RF_SOURCE_DIR");
  e.contentDir = std::string(src ? src : ".") + "/content";
  e.AddSystem<AudioSystem>(AudioOutput::Silent);
  auto a = e.FindAsset("sounds/horn");
  ASSERT_TRUE(a) << a.error();
  auto* horn = dynamic_cast<AudioClip*>(*a);
  ASSERT_NE(horn, nullptr);
  auto soon = horn->samplesSoon();
  EXPECT_FALSE(horn->synthesised());
  auto made = soon.get();
  // Synthesises the same recipe again on this thread. The comparison below is exact, so the
  // synthesis must give identical floats on each run and on either thread.
  auto direct = SynthesiseRecipe(Json::parse(std::ifstream(e.contentDir + "/sounds/horn.json")));
  ASSERT_TRUE(made && direct);
  EXPECT_EQ(*made, *direct);
  // Compares shared pointers, not contents: the clip must hand out the very vector the worker
  // made.
  EXPECT_EQ(horn->samples(), made);
  EXPECT_TRUE(horn->synthesised());
  EXPECT_EQ(horn->samplesSoon().get(), made) << "made once";
}

TEST(Clip, AClipGoneWhileItsWorkerRunsWaitsForIt) {
  // Declared outside the block so that it outlives the clip and its worker, which writes to it
  // through a reference.
  std::atomic<bool> ran{false};
  {
    AudioClip c;
    // The sleep gives the clip time to go out of scope while the worker is still busy. Were its
    // destruction not to wait, the flag would most likely still be false when read. The promised
    // count of 100 equals the size of the vector returned.
    c.setSynthesis(100, [&ran] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ran = true;
      return std::vector<float>(100, 0.5f);
    });
    c.samplesSoon();
  }
  EXPECT_TRUE(ran);
}

// A voice whose samples are still being made is silent, and once they are there it
// plays from its start.
TEST(Mixer, AVoiceWaitsForItsSamples) {
  Engine e;
  AudioSystem audio(AudioOutput::Buffer);
  // The promise stands in for the worker, so the test itself decides at which point between two
  // mixes the samples arrive.
  std::promise<AudioSystem::Samples> making;
  audio.StartVoice(making.get_future().share(), 0, 1, 1, false);
  std::vector<float> out(2 * 64);
  audio.Mix(out.data(), 64);
  EXPECT_EQ(Peak(out), 0);
  EXPECT_EQ(audio.voiceCount(), 1u);
  std::vector<float> ramp(64);
  // Every sample has its own value, from 0.01 to 0.64, so the output shows which one was played.
  // Had the voice moved on during the silent block, the next block would not begin with 0.01.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.01f * static_cast<float>(i + 1);
  making.set_value(std::make_shared<const std::vector<float>>(ramp));
  audio.Mix(out.data(), 64);
  EXPECT_FLOAT_EQ(out[0], 0.01f) << "from the first sample";
  // Two floats make a frame, so index 2 * 63 is the first channel of the 64th and last frame.
  EXPECT_FLOAT_EQ(out[2 * 63], 0.64f);
  audio.Mix(out.data(), 64);
  EXPECT_EQ(audio.voiceCount(), 0u) << "played to its end";
}

TEST(Mixer, AVoiceThatGetsNoSamplesIsDropped) {
  Engine e;
  AudioSystem audio(AudioOutput::Buffer);
  std::promise<AudioSystem::Samples> making;
  // This voice loops and so would not end by running out; its removal below is due to the samples
  // being empty.
  audio.StartVoice(making.get_future().share(), 0, 1, 1, true);
  making.set_value(std::make_shared<const std::vector<float>>());
  std::vector<float> out(2 * 64);
  audio.Mix(out.data(), 64);
  EXPECT_EQ(Peak(out), 0);
  EXPECT_EQ(audio.voiceCount(), 0u);
}

// A busy second: every sound of the game at once, some twice, at full volume.
// The output stays under the ceiling and is not ducked to near silence.
TEST(Mixer, ABusySecondNeverClips) {
  Engine e;
  AudioSystem audio(AudioOutput::Buffer);
  int voices = 0;
  const char* src = std::getenv("RF_SOURCE_DIR");
  std::string sounds = std::string(src ? src : ".") + "/content/sounds";
  // Every entry in the folder is parsed as a recipe, so a file of another kind placed there fails
  // the test.
  for (const auto& entry : std::filesystem::directory_iterator(sounds)) {
    auto recipe = SynthesiseRecipe(Json::parse(std::ifstream(entry.path())));
    ASSERT_TRUE(recipe) << entry.path() << ": " << recipe.error();
    auto samples = std::make_shared<const std::vector<float>>(std::move(*recipe));
    // The copies share one sample vector. They loop so that short sounds keep adding to the mix
    // for the whole second.
    for (int copy = 0; copy < 2; ++copy, ++voices)
      audio.StartVoice(samples, 0.01f * copy, 1, 1, true);
  }
  ASSERT_GE(voices, 4);
  std::vector<float> out(2 * AudioClip::kFrequency);
  float peak = 0, last = 0;
  for (int at = 0; at < AudioClip::kFrequency; at += 1024) {
    // The last block is cut to the frames that are left, so Mix does not write past the end of the
    // buffer. The offset into it is 2 * at because each frame takes two floats.
    int frames = std::min(1024, AudioClip::kFrequency - at);
    audio.Mix(out.data() + 2 * at, frames);
  }
  for (size_t i = 0; i < out.size(); ++i) {
    peak = std::max(peak, std::fabs(out[i]));
    // Looks at the second half alone, by which time the limiter has long been at work. Gain that
    // was pulled down and stayed too low would show here, while the peak over the whole buffer
    // could hide it.
    if (i >= out.size() / 2) last = std::max(last, std::fabs(out[i]));
  }
  EXPECT_LE(peak, AudioSystem::kCeiling + 1e-6f);
  EXPECT_GT(last, 0.5f);  // loud, only held under the ceiling
}

}  // namespace
}  // namespace rf
