#include "engine/render/mip_chain.h"

#include <gtest/gtest.h>

#include <utility>

namespace rf {
namespace {

std::vector<uint8_t> Grey(int w, int h, uint8_t v) {
  return std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, v);
}

// Sizes down to 1 x 1, as GL counts them: each side halved and rounded down.
TEST(MipChain, HalvesEachSideDownToOneTexel) {
  struct Case {
    int w, h;
    std::vector<std::pair<int, int>> levels;
  };
  for (const Case& c :
       std::vector<Case>{{1, 1, {}},
                         {2, 2, {{1, 1}}},
                         {64, 64, {{32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
                         {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
                         {5, 3, {{2, 1}, {1, 1}}},
                         {1, 4, {{1, 2}, {1, 1}}}}) {
    auto px = Grey(c.w, c.h, 200);
    auto chain = MipChain(c.w, c.h, px.data());
    ASSERT_EQ(chain.size(), c.levels.size()) << c.w << "x" << c.h;
    for (size_t i = 0; i < chain.size(); ++i) {
      EXPECT_EQ(std::pair(chain[i].width, chain[i].height), c.levels[i]) << c.w << "x" << c.h;
      EXPECT_EQ(chain[i].rgba, Grey(chain[i].width, chain[i].height, 200))
          << "a flat picture stays flat";
    }
  }
}

// Each texel is the rounded mean of the four above it, channel by channel, alpha too.
TEST(MipChain, EachTexelIsTheMeanOfTheFourAbove) {
  // 2 x 2: black, white / red, transparent
  std::vector<uint8_t> px = {0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 0, 0, 0};
  auto chain = MipChain(2, 2, px.data());
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(chain[0].rgba, (std::vector<uint8_t>{128, 64, 64, 191}));
}

// An odd side leaves one texel over: it joins the last pair, so nothing is lost.
TEST(MipChain, AnOddSideLeavesNoTexelOut) {
  std::vector<uint8_t> px = Grey(5, 1, 0);
  for (int k = 0; k < 4; ++k) px[16 + k] = 255;  // the last texel white
  auto chain = MipChain(5, 1, px.data());
  ASSERT_EQ(chain.size(), 2u);
  ASSERT_EQ(chain[0].width, 2);
  EXPECT_EQ(chain[0].rgba, (std::vector<uint8_t>{0, 0, 0, 0, 85, 85, 85, 85}));
  EXPECT_EQ(chain[1].rgba, (std::vector<uint8_t>{43, 43, 43, 43}));
}

}  // namespace
}  // namespace rf
