/*
 * Checks how CheckInternetPing_GP turns one ping into one answer: reachable only when the reply
 * comes before the time-out and takes less than 120 ms. A test scripts the simulated reply through
 * profile keys, starts a check, lets time pass with Seconds, then reads the callback's record and
 * the logged SDK calls. The callback holds a reference to a local Answer, so that Answer has to
 * live until the clock has run.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/game_api.h"
#include "tests/ads/gates_fixture.h"

using namespace rf;

namespace {

struct Answer {
  int calls = 0;
  bool reachable = false;
  // A time-out reports -1, so -2 still tells a callback that never ran from one that timed out.
  int pingMs = -2;
};

CheckInternetPing_GP::Answer Into(Answer& a) {
  return [&a](bool reachable, const Ping& ping) {
    ++a.calls;
    a.reachable = reachable;
    a.pingMs = ping.time();
  };
}

TEST(PingCheck, AnswersYesOnlyForAReplyInTimeAndUnder120Ms) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> profile;
    float timeOut;
    bool reachable;
    int pingMs;
  };
  const std::vector<Case> cases = {
      {"a quick reply", {{"ping.ms", "30"}}, 1, true, 30},
      {"119 ms is the slowest that counts", {{"ping.ms", "119"}}, 1, true, 119},
      {"120 ms answered in time but is too slow", {{"ping.ms", "120"}}, 1, false, 120},
      {"no reply before the time-out", {{"ping.done", "never"}}, 1, false, -1},
      {"a reply after the time-out", {{"ping.ms", "600"}}, 0.3f, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row keeps the count of Ping calls below to this row's single check.
    rf::testing::GatesWorld w;
    w.SetProfile(c.profile);
    auto& pinger = w.e.CreateObject("Gates").AddComponent<CheckInternetPing_GP>();
    pinger.timeOut = c.timeOut;
    Answer a;
    pinger.CheckInternetConnection(Into(a));
    EXPECT_TRUE(pinger.busy);
    // Two seconds outlast the 1 s time-out and also the 600 ms reply of the last row, which timed
    // out at 0.3 s; a single call then shows that the late reply adds no second answer.
    w.Seconds(2);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.reachable, c.reachable);
    EXPECT_EQ(a.pingMs, c.pingMs);
    EXPECT_FALSE(pinger.busy);
    EXPECT_EQ(pinger.tempTime, 0);
    auto started = w.SdkCalls("device", "Ping");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["args"]["address"], "connectivity.example.com");
  }
}

using PingRun = rf::testing::GatesFixture;

TEST_F(PingRun, ASecondCheckWhileBusyIsIgnoredForGood) {
  auto& pinger = e.CreateObject("Gates").AddComponent<CheckInternetPing_GP>();
  Answer first, second;
  pinger.CheckInternetConnection(Into(first));
  pinger.CheckInternetConnection(Into(second));
  Seconds(2);
  EXPECT_EQ(first.calls, 1);
  // The refused check is dropped, not queued: it gets no answer even after the first one has
  // finished.
  EXPECT_EQ(second.calls, 0);
  EXPECT_EQ(Count("device", "Ping"), 1u);
  pinger.CheckInternetConnection(Into(second));  // idle again
  Seconds(1);
  EXPECT_EQ(second.calls, 1);
}

TEST_F(PingRun, AtTimeScaleZeroOnlyTheReplyEndsIt) {
  SetProfile({{"ping.done", "never"}});
  auto& pinger = e.CreateObject("Gates").AddComponent<CheckInternetPing_GP>();
  Answer a;
  // The time-out counts scaled time, so at scale 0 tempTime stays at 0 and a ping without a reply
  // keeps the check busy.
  Time::setTimeScale(0);
  pinger.CheckInternetConnection(Into(a));
  Seconds(5);
  EXPECT_EQ(a.calls, 0);
  EXPECT_TRUE(pinger.busy);
  EXPECT_EQ(pinger.tempTime, 0);
}

TEST_F(PingRun, TheFirstCreatedRegisters) {
  auto& first = e.CreateObject("A").AddComponent<CheckInternetPing_GP>();
  e.CreateObject("B").AddComponent<CheckInternetPing_GP>();
  EXPECT_EQ(CheckInternetPing_GP::_instance.get(), &first);
}

TEST_F(PingRun, AMissingAddressSettingIsReportedAndThePingTimesOut) {
  // Set before the component is added, because the address is read on creation: the warning is
  // there before a check starts.
  e.contentDir = dir / "no-content";
  auto& pinger = e.CreateObject("Gates").AddComponent<CheckInternetPing_GP>();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("settings/network.json: cannot be read"), std::string::npos)
      << warnings[0];
  Answer a;
  pinger.CheckInternetConnection(Into(a));
  Seconds(2);
  EXPECT_EQ(a.calls, 1);
  EXPECT_FALSE(a.reachable);
}

}  // namespace
