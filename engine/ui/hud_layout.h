// Where HUD elements are on screen, in drawing order, and which of them lie
// under a screen point (the pointer-over-interface ray cast).
#pragma once

#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

namespace rf {

struct HudNode {
  GameObject* object;
  ScreenRect rect;             // screen pixels
  float pixelsPerUnit = 1;     // screen pixels per reference pixel (fonts, corners)
  float alpha = 1;             // from canvas groups above
  bool blocksRaycasts = true;  // no canvas group above turns them off
  bool interactable = true;
};

// Every active element, canvases in sorting order, each subtree parents first.
std::vector<HudNode> LayoutHud();

// The same into lists it keeps from call to call, for the HUD's every-frame work:
// a steady frame allocates nothing.
class HudLayout {
 public:
  // As LayoutHud(); the list lives until the next call.
  const std::vector<HudNode>& Lay();
  // The topmost active ray-cast target under the point (RaycastHud's first), or none.
  GameObject* TopmostAt(Vector2 screenPoint) { return TopmostIn(Lay(), screenPoint); }
  static GameObject* TopmostIn(const std::vector<HudNode>& nodes, Vector2 screenPoint);

 private:
  struct Root {
    GameObject* go;
    int order;
    size_t seq;
  };
  std::vector<RectTransform*> rects_;
  std::vector<Root> roots_;
  std::vector<HudNode> nodes_;
};
// The screen rectangle of one element; none when it has no RectTransform or is inactive.
std::optional<ScreenRect> ScreenRectOf(const GameObject& go);
// The centre of a HUD element in screen pixels, for a scenario's click by object path.
std::optional<Vector2> ScreenCentreOf(GameObject& go);
// Active, ray-cast-target graphics under the point, topmost first.
std::vector<GameObject*> RaycastHud(Vector2 screenPoint);

namespace EventSystem {
std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
// Whether any HUD element lies under the pointer now.
bool IsPointerOverGameObject();
}  // namespace EventSystem

}  // namespace rf
