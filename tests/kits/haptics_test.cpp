/*
 * Checks when vibration pulses start and what is traced about them, without hardware. A recording
 * device installed in the engine notes each pulse, while the engine's trace goes to a temporary
 * file that is read back as JSON lines. Init has to come before Play for pulses to start, and
 * RunFrame moves the pattern on.
 */
#include "engine/kits/haptics/haptics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/game_api.h"

using namespace rf;

namespace {

struct Recorder final : RumbleDevice {
  struct Buzz {
    double at;
    int ms;
  };
  // Belongs to the fixture, since the device itself is handed over to the engine.
  std::vector<Buzz>* out;
  explicit Recorder(std::vector<Buzz>* o) : out(o) {}
  bool Rumble(float, int ms) override {
    // Real time, so the gaps can still be measured with the time scale at 0.
    out->push_back({engine().time().realtime, ms});
    return true;
  }
};

struct HapticsTest : ::testing::Test {
  Engine e;
  std::vector<Recorder::Buzz> buzzes;
  // The process id keeps test processes that run side by side out of each other's file.
  std::string traceFile = (std::filesystem::temp_directory_path() /
                           ("rf_haptics_" + std::to_string(::getpid()) + ".jsonl"))
                              .string();
  void SetUp() override {
    ASSERT_TRUE(e.trace().Open(traceFile));
    InstallHaptics(e, std::make_unique<Recorder>(&buzzes));
  }
  void TearDown() override {
    e.trace().Close();
    std::filesystem::remove(traceFile);
  }
  // Reads the file while the trace is still open, so lines must have reached it by then.
  std::vector<nlohmann::json> Lines(const char* kind) {
    std::vector<nlohmann::json> out;
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);)
      if (auto j = nlohmann::json::parse(line); j["k"] == kind) out.push_back(j);
    return out;
  }
};

TEST_F(HapticsTest, PlaysTheFourStepPatternOnceOnRealTime) {
  e.RunFrame(0.05);
  Haptics::Init();
  Time::setTimeScale(0);  // the win's vibration may come while the game is slowed or paused
  Haptics::Play();
  ASSERT_EQ(buzzes.size(), 1u) << "the first pulse starts at once";
  EXPECT_EQ(buzzes[0].ms, 40);
  e.RunFrame(0.05);
  EXPECT_EQ(buzzes.size(), 1u);
  // The pattern 0, 40, 60, 40 is wait, buzz, pause, buzz: the second pulse is due 40 + 60 = 100 ms
  // after the first, two frames of 50 ms.
  e.RunFrame(0.05);  // 100 ms after Play: the second pulse
  ASSERT_EQ(buzzes.size(), 2u);
  EXPECT_NEAR(buzzes[1].at - buzzes[0].at, 0.1, 1e-9);
  for (int i = 0; i < 20; ++i) e.RunFrame(0.05);
  EXPECT_EQ(buzzes.size(), 2u) << "played once, not repeated";

  auto sdk = Lines("sdk");
  ASSERT_EQ(sdk.size(), 2u);
  EXPECT_EQ(sdk[0]["sdk"], "haptics");
  EXPECT_EQ(sdk[0]["call"], "Init");
  EXPECT_EQ(sdk[1]["call"], "Play");
  EXPECT_EQ(sdk[1]["args"]["pattern"], nlohmann::json::parse("[0, 40, 60, 40]"));
}

TEST_F(HapticsTest, PlayBeforeInitIsTracedAndWarnedButSilent) {
  Haptics::Play();
  e.RunFrame(0.2);
  EXPECT_TRUE(buzzes.empty());
  // The call is traced even though nothing buzzes.
  EXPECT_EQ(Lines("sdk").size(), 1u);
  auto logs = Lines("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["lvl"], "warn");
}

TEST(HapticsGamepad, RunsWithoutAPad) {
  Engine e;
  Haptics::Init();  // installs the SDL gamepad device
  Haptics::Play();
  for (int i = 0; i < 5; ++i) e.RunFrame(0.05);
  EXPECT_TRUE(e.GetSystem<HapticsSystem>()->initialised());
}

}  // namespace
