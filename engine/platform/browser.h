// The system browser. In a visible window an address goes to SDL's URL call
// (the desktop's `xdg-open`, or the phone's browser); headless runs, tests and
// hidden windows only record it. Either way the trace gets
// {"k": "sdk", "sdk": "browser", "call": "OpenURL", "args": {"url": ...}}.
#pragma once

#include <string>

#include "engine/core/result.h"

namespace rf {

namespace platform {
// A render system with a window on screen (not headless, not hidden).
bool HasVisibleWindow();
}  // namespace platform

namespace Application {
// Fails when nothing could open the address (no opener on the desktop); the
// reason is logged as a warning too, which a window shows on screen.
Status OpenURL(const std::string& url);
}  // namespace Application

}  // namespace rf
