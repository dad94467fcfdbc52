// The ad stand-ins' test ads in a window: bottom banner strips, full-screen
// ads with a countdown and a close button, the mediation debugging screen and
// the ad inspector as plain overlays. Each is clearly marked as a test ad.
// With it in place, the player closes full-screen ads (headless they close
// themselves). Added after the UiSystem, which draws it last each frame.
#pragma once

namespace rf {

class UiSystem;

void InstallAdScreen(UiSystem& ui);

}  // namespace rf
