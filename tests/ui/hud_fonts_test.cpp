/*
 * Checks that an atlas built on a worker equals one built through a direct call, byte for byte,
 * and that the text size decides which of two faces is used.
 */
#include "engine/ui/hud_fonts.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <vector>

namespace rf {
namespace {

std::vector<unsigned char> Pixels(const HudFonts& f) {
  unsigned char* px = nullptr;
  int w = 0, h = 0;
  f.atlas->GetTexDataAsRGBA32(&px, &w, &h);
  // Copied out because the atlas owns px. There are four bytes a pixel, and the cast comes first
  // so the product is not computed in int.
  return std::vector<unsigned char>(px, px + static_cast<size_t>(w) * h * 4);
}

// A window has them built on a worker thread: the same atlas as one built here.
TEST(HudFonts, BuiltOnAWorkerTheyMatchOnesBuiltHere) {
  HudFonts here = BuildHudFonts();
  HudFonts worker = StartHudFonts().get();
  ASSERT_TRUE(here.atlas && worker.atlas);
  // Asked before Pixels, which would itself build an unbuilt atlas.
  EXPECT_TRUE(here.atlas->IsBuilt());
  EXPECT_EQ(here.warning, worker.warning);
  EXPECT_EQ(Pixels(here), Pixels(worker));
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(worker.regular[i] && worker.bold[i]);
    EXPECT_EQ(worker.regular[i]->ContainerAtlas, worker.atlas.get());
    EXPECT_EQ(worker.regular[i]->FontSize, here.regular[i]->FontSize);
  }
}

TEST(HudFonts, LargeTextPicksTheLargeFace) {
  HudFonts f = BuildHudFonts();
  EXPECT_EQ(f.Pick(FontStyle::Normal, 20), f.regular[0]);
  EXPECT_EQ(f.Pick(FontStyle::Bold, 20), f.bold[0]);
  EXPECT_EQ(f.Pick(FontStyle::Bold, 60), f.bold[1]);
}

}  // namespace
}  // namespace rf
