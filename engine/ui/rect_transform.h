// HUD layout. Elements are scene objects with a RectTransform: a rectangle in
// the 1280 x 720 reference layout placed by anchors (fractions of the parent's
// rectangle), a pivot, a position and a size, as the commercial engine has it.
// The root Canvas scales the reference layout to the real screen.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace rf {

// A rectangle in screen pixels, origin bottom-left, y up.
struct ScreenRect {
  Vector2 min, max;
  Vector2 centre() const { return (min + max) * 0.5f; }
  Vector2 size() const { return max - min; }
  bool Contains(Vector2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

class Canvas : public Behaviour {
 public:
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;  // 0: follow the width, 1: the height
  int sortingOrder = 0;             // higher draws on top

  // Screen pixels per reference pixel at the current screen size.
  float scaleFactor() const;
};

// Fades and blocks a whole subtree of the HUD.
class CanvasGroup : public Behaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};  // reference pixels from the anchors to the pivot
  Vector2 sizeDelta{100, 100};     // reference pixels added to the anchors' span

  // Where the element is on screen now; none when it is not active in the hierarchy.
  std::optional<ScreenRect> screenRect() const;
  // The pivot in screen pixels; setting it moves anchoredPosition (a finger icon).
  Vector2 position() const;
  void setPosition(Vector2 screenPixels);
};

}  // namespace rf
