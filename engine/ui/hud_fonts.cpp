/*
 * Loads the regular and bold faces at 26 and 80 pixels into one atlas and rasterises it at once,
 * so a worker thread can hand over a finished result. Text of other sizes is scaled from whichever
 * of the two Pick chooses.
 */
#include "engine/ui/hud_fonts.h"

#include <imgui.h>

#include <fstream>

namespace rf {

namespace {
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kSmallFontPixels = 26;
constexpr float kLargeFontPixels = 80;
}  // namespace

ImFont* HudFonts::Pick(FontStyle style, float pixels) const {
  ImFont* const* set = style == FontStyle::Bold ? bold : regular;
  // The switch lies at 26 * 1.3 = 33.8 pixels: size 33 stretches the small face a little, size 34
  // shrinks the large one. Stretching the small face much further would blur it.
  return pixels > kSmallFontPixels * 1.3f ? set[1] : set[0];
}

HudFonts BuildHudFonts() {
  HudFonts f;
  f.atlas = std::make_shared<ImFontAtlas>();
  // Both files must open; if either is missing, ImGui's default font fills all four slots, so Pick
  // still has a font to return.
  bool haveFonts = std::ifstream(kRegularFont).good() && std::ifstream(kBoldFont).good();
  if (haveFonts) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    for (int i = 0; i < 2; ++i) {
      float px = i == 0 ? kSmallFontPixels : kLargeFontPixels;
      f.regular[i] = f.atlas->AddFontFromFileTTF(kRegularFont, px, &cfg);
      f.bold[i] = f.atlas->AddFontFromFileTTF(kBoldFont, px, &cfg);
    }
  } else {
    f.warning = std::string("no HUD font at ") + kRegularFont +
                " (package fonts-dejavu-core); using ImGui's own";
    ImFont* d = f.atlas->AddFontDefault();
    f.regular[0] = f.regular[1] = f.bold[0] = f.bold[1] = d;
  }
  // The pixels the GL backend uploads, made here rather than in the first frame.
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // The returned pointer and size are not needed: the atlas keeps the pixels that this call makes.
  f.atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
  return f;
}

std::future<HudFonts> StartHudFonts() { return std::async(std::launch::async, BuildHudFonts); }

}  // namespace rf
