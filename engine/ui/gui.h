// Immediate-mode labels drawn from OnGUI, in screen pixels with the origin at
// the top-left corner (y down), as the commercial engine's immediate GUI has it.
// Nothing is drawn in headless runs.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/graphics.h"

namespace rf {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct GUIStyleState {
  Color textColor{0.9f, 0.9f, 0.9f, 1};
};

struct GUIStyle {
  TextAnchor alignment = TextAnchor::UpperLeft;
  int fontSize = 0;  // pixels; 0: 13
  FontStyle fontStyle = FontStyle::Normal;
  bool wordWrap = false;
  GUIStyleState normal;
};

namespace GUI {
void Label(Rect position, const std::string& text, const GUIStyle& style = {});
}  // namespace GUI

}  // namespace rf
