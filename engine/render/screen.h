// The screen: the size of the drawable area in pixels. Without a render system
// (some tests) it is the 1280 x 720 reference size.
#pragma once

namespace rf::Screen {

int width();
int height();

}  // namespace rf::Screen
