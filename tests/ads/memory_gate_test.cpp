/*
 * Tests the two gates that allow ads only on devices with enough memory. Each call reads the free
 * bytes anew, turns them into whole megabytes, keeps that figure and passes if it is strictly
 * above a threshold. One gate takes its threshold from a global value and also clears an ad flag
 * at start on devices with little total memory; the other carries its own threshold and its own
 * measurement.
 */
#include <gtest/gtest.h>

#include "game/ads/ram_check.h"
#include "tests/ads/gates_fixture.h"

using namespace rf;
using rf::testing::kMB;

namespace {

TEST(MemoryGate, PassesOnlyAboveTheRemoteThreshold) {
  struct Case {
    const char* name;
    int64_t freeBytes;
    int64_t ramValue;
    bool passes;
    int64_t measuredMB;
  };
  // Bytes are rounded down before the comparison: one byte short of 301 MB measures 300, which is
  // not above 300, and one byte short of 1 MB measures 0, which is not above 0. The last row needs
  // 64-bit counts, as 6144 MB in bytes does not fit into 32 bits.
  const Case cases[] = {
      {"exactly 300 MB is not enough", 300 * kMB, 300, false, 300},
      {"301 MB opens it", 301 * kMB, 300, true, 301},
      {"a byte short of 301 MB counts as 300", 300 * kMB + kMB - 1, 300, false, 300},
      {"threshold 0 with 1 MB free", kMB, 0, true, 1},
      {"threshold 0 with less than 1 MB free", kMB - 1, 0, false, 0},
      {"a negative threshold passes even with nothing free", 0, -1, true, 0},
      {"a large device", int64_t{6} * 1024 * kMB, 4096, true, 6144},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rf::testing::GatesWorld w;
    w.SetProfile({{"device.availMem", std::to_string(c.freeBytes)}});
    GlobalConstant::ram_value = c.ramValue;
    EXPECT_EQ(MemoryChecker::isRamAvailable(), c.passes);
    EXPECT_EQ(MemoryChecker::availMemory, c.measuredMB);
    ASSERT_EQ(w.logs.size(), 1u);
    EXPECT_EQ(w.logs[0], "availMemory  " + std::to_string(c.measuredMB) + "MBs");
    auto read = w.SdkCalls("device", "GetMemoryInfo");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]["args"]["availMem"], c.freeBytes);
  }
}

using MemoryCheck = rf::testing::GatesFixture;

TEST_F(MemoryCheck, MeasuresAfreshAtEveryCall) {
  SetProfile({{"device.availMem", std::to_string(400 * kMB)}});
  EXPECT_TRUE(MemoryChecker::isRamAvailable());
  // Changed between two calls on the same world, so a remembered first reading would let the
  // second call pass wrongly.
  SetKey("device.availMem", std::to_string(100 * kMB));
  EXPECT_FALSE(MemoryChecker::isRamAvailable());
  EXPECT_EQ(MemoryChecker::availMemory, 100);
  EXPECT_EQ(Count("device", "GetMemoryInfo"), 2u);
}

TEST_F(MemoryCheck, WithoutAProfileValueReadsTheMachinesOwnMemory) {
  MemoryChecker::isRamAvailable();
  // The real figure differs from machine to machine, so it is only required to be positive; a
  // threshold of -1 then passes whatever it is.
  EXPECT_GT(MemoryChecker::availMemory, 0);
  GlobalConstant::ram_value = -1;
  EXPECT_TRUE(MemoryChecker::isRamAvailable());
}

TEST(MemoryCheckStart, SmallDevicesLoseTheAdFlagBeforeTheFirstFrame) {
  struct Case {
    const char* totalMB;
    bool adShow;
  };
  // 3072 MB, or 3 x 1024, is the smallest total here that keeps the flag; 3071 already loses it.
  const Case cases[] = {{"3071", false}, {"3072", true}, {"1024", false}, {"8192", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.totalMB);
    rf::testing::GatesWorld w;
    w.SetProfile({{"device.totalMemMB", c.totalMB}});
    w.e.CreateObject("Gates").AddComponent<MemoryChecker>();
    EXPECT_TRUE(MemoryChecker::IsAdShow);  // not before its first frame
    w.Frames(1);
    EXPECT_EQ(MemoryChecker::IsAdShow, c.adShow);
  }
}

TEST(RamCheckGate, UsesItsOwnThresholdNotTheRemoteOne) {
  struct Case {
    int64_t freeMB;
    int64_t minimum;
    bool passes;
  };
  const Case cases[] = {{200, 200, false}, {201, 200, true}, {450, 500, false}, {501, 500, true}};
  for (const Case& c : cases) {
    rf::testing::GatesWorld w;
    w.SetProfile({{"device.availMem", std::to_string(c.freeMB * kMB)}});
    // A global threshold this high would refuse every row, so the rows that pass prove that
    // RamCheck does not use it.
    GlobalConstant::ram_value = 100000;
    auto& check = w.e.CreateObject("Gates").AddComponent<RamCheck>();
    check.MinMemoryToShowAd = c.minimum;
    EXPECT_EQ(check.isRamAvailable(), c.passes) << c.freeMB << " MB free, " << c.minimum;
    EXPECT_EQ(check.availMemory, c.freeMB);
    EXPECT_EQ(MemoryChecker::availMemory, 0);  // each gate keeps its own measurement
  }
}

}  // namespace
