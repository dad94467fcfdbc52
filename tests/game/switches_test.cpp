/*
 * Reads and writes the static fields of GlobalConstant and utils by class and field name as JSON
 * values, and checks that writes reach the C++ variables while constants refuse them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/flow/global_constant.h"
#include "game/flow/utils.h"

using namespace rf;

namespace {

TEST(GlobalConstant, DefaultsAndWritesByName) {
  struct Case {
    const char* field;
    Json defaultValue;
  };
  std::vector<Case> cases = {
      {"interstitialLevelTime", 0}, {"ram_value", 300},    {"isAppOpen", true},
      {"isBanner", true},           {"isMaxBanner", true}, {"isBigBanner", true},
      {"isInterstitial", true},     {"isRewarded", true},  {"IsAb", false},
      {"IsBannerCollap", true},
  };
  for (auto& c : cases)
    EXPECT_EQ(*GetStaticField("GlobalConstant", c.field), c.defaultValue) << c.field;

  // A remote 64-bit number keeps its low 32 bits in the 32-bit switch.
  ASSERT_TRUE(SetStaticField("GlobalConstant", "interstitialLevelTime", Json(int64_t{4294967326}),
                             nullptr));
  // 4294967326 is 2^32 + 30, so 30 is left.
  EXPECT_EQ(GlobalConstant::interstitialLevelTime, 30);
  ASSERT_TRUE(SetStaticField("GlobalConstant", "ram_value", Json(int64_t{5000000000}), nullptr));
  // Too large for 32 bits, yet it arrives whole: this field is wider.
  EXPECT_EQ(GlobalConstant::ram_value, 5000000000);
  // Statics outlive the test, so the defaults go back for whatever reads them next in this
  // process.
  GlobalConstant::interstitialLevelTime = 0;
  GlobalConstant::ram_value = 300;
}

TEST(Utils, ConstantsReadByName) {
  EXPECT_EQ(*GetStaticField("utils", "scenePrefix"), "level");
  EXPECT_EQ(*GetStaticField("utils", "springForce"), 30.0);
  EXPECT_FALSE(SetStaticField("utils", "springForce", 10, nullptr)) << "constants are read-only";
}

}  // namespace
