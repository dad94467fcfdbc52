// The system browser. In a visible window an address goes to the desktop's
// `xdg-open`; headless runs, tests and hidden windows only record it. Either
// way the trace gets {"k": "platform", "call": "OpenURL", "url": ...}.
#pragma once

#include <string>

#include "engine/core/result.h"

namespace rf {

namespace platform {
// A render system with a window on screen (not headless, not hidden).
bool HasVisibleWindow();
}  // namespace platform

namespace Application {
// Fails when the desktop's opener could not be started; the reason is logged too.
Status OpenURL(const std::string& url);
}  // namespace Application

}  // namespace rf
