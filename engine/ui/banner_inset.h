// How far the bottom banners push the HUD up, so that a banner never covers
// the HUD's buttons: the height of the tallest banner on screen, in screen
// pixels. An expanded collapsible banner opens over the game on purpose and
// counts at its collapsed height.
#pragma once

namespace rf {

// Ad sizes are given in pixels of a screen this many pixels high.
inline constexpr float kAdReferenceHeight = 720;

float BottomBannerInset();

}  // namespace rf
