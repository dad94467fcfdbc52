// The HUD's faces, regular and bold at a small and a large size, in one font
// atlas with its pixels ready. Rasterising them is CPU work that needs no
// window, so a window can have it done on a worker thread while it opens.
#pragma once

#include <future>
#include <memory>
#include <string>

#include "engine/ui/graphics.h"

struct ImFont;
struct ImFontAtlas;

namespace rf {

struct HudFonts {
  std::shared_ptr<ImFontAtlas> atlas;
  ImFont* regular[2] = {nullptr, nullptr};  // small, large
  ImFont* bold[2] = {nullptr, nullptr};
  std::string warning;  // the faces were missing and ImGui's own stands in
  ImFont* Pick(FontStyle style, float pixels) const;
};

// Must not overlap the making of an ImGui context, which its allocations count into.
HudFonts BuildHudFonts();
// BuildHudFonts on a thread of its own.
std::future<HudFonts> StartHudFonts();

}  // namespace rf
