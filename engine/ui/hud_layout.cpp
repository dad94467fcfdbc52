/*
 * Works out where HUD elements lie on screen and answers pointer queries from that. Rectangles are
 * computed in canvas units from the lower-left corner, y up, and become pixels at the end. A pass
 * over the whole HUD walks down from the layout roots and yields a list in drawing order, which
 * ray casts read backwards; a query for one element climbs its parents instead, so both paths must
 * keep the same placing rules. Only list storage is kept between passes, so results follow the
 * current screen size and banners.
 */
#include "engine/ui/hud_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_system.h"
#include "engine/render/screen.h"
#include "engine/ui/banner_inset.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui_system.h"

namespace rf {

namespace {

// A rectangle's local frame: local point p (reference pixels from the rectangle's
// lower-left corner) lies at origin + scale * p in canvas units.
struct Frame {
  Vector2 origin;
  Vector2 scale{1, 1};
  // Before scaling: the extent in canvas units is scale * size.
  Vector2 size;
};

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Blends the width and height ratios as logarithms, so a match of 0.5 gives their geometric mean.
// A 2560 x 720 screen against 1280 x 720 has ratios 2 and 1, logarithms 1 and 0, and a scale of
// 2^0.5, about 1.41.
float ScaleFor(const Canvas* c) {
  Vector2 ref = c ? c->referenceResolution : Vector2{1280, 720};
  float match = c ? Mathf::Clamp01(c->matchWidthOrHeight) : 0.5f;
  // A reference side of zero or less has no usable ratio, so a unit is then one pixel. The floor
  // of 1 below keeps the logarithms finite for an empty screen.
  if (ref.x <= 0 || ref.y <= 0) return 1;
  float lw = std::log2(std::max(1, Screen::width()) / ref.x);
  float lh = std::log2(std::max(1, Screen::height()) / ref.y);
  return std::exp2(lw + (lh - lw) * match);
}

// The screen above the bottom banners: the HUD moves up while one shows.
Frame ScreenFrame(float pixelsPerUnit) {
  // Capped at the screen's height so that the frame's height cannot turn negative.
  float inset = std::min(BottomBannerInset(), static_cast<float>(Screen::height()));
  return {{0, inset / pixelsPerUnit},
          {1, 1},
          {Screen::width() / pixelsPerUnit, (Screen::height() - inset) / pixelsPerUnit}};
}

// The anchors mark a span in the parent, sizeDelta is added to it, and the pivot is the point that
// stays put under the local scale. In an unscaled 1280 x 720 parent, the default centre anchors
// and pivot with a size of 100 x 100 put the pivot at (640, 360) and the corner at (590, 310); a
// local scale of 2 moves the corner to (540, 260).
Frame Place(const RectTransform& rt, const Frame& parent) {
  Vector2 aMin = Mul(rt.anchorMin, parent.size), aMax = Mul(rt.anchorMax, parent.size);
  Vector2 size = aMax - aMin + rt.sizeDelta;
  Vector2 pivotAt = aMin + Mul(aMax - aMin, rt.pivot) + rt.anchoredPosition;
  Vector3 s3 = rt.transform().localScale();
  Vector2 k{s3.x, s3.y};
  Frame f;
  f.scale = Mul(parent.scale, k);
  f.origin = parent.origin + Mul(parent.scale, pivotAt - Mul(Mul(size, rt.pivot), k));
  f.size = size;
  return f;
}

ScreenRect ToPixels(const Frame& f, float ppu) {
  // A negative scale swaps the corners, so they are sorted here; Contains needs min below max.
  Vector2 a = f.origin * ppu, b = (f.origin + Mul(f.scale, f.size)) * ppu;
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

bool IsLayoutRoot(const RectTransform& rt) {
  Transform* p = rt.transform().parent();
  // A parent without a RectTransform breaks the layout chain, and its child is then placed against
  // the screen.
  return !p || !p->gameObject().GetComponent<RectTransform>();
}

// The frame an element sits in: the screen for a canvas or a root, else its parent's.
Frame ParentFrame(const RectTransform& rt, float ppu, bool& isCanvas) {
  // This tells about rt itself, not its parent. Callers combine it with IsLayoutRoot, since only a
  // canvas at the root fills the frame it is given; a nested canvas is placed like any other
  // element.
  isCanvas = rt.GetComponent<Canvas>() != nullptr;
  if (IsLayoutRoot(rt)) return ScreenFrame(ppu);
  const RectTransform& parent =
      *rt.transform().parent()->gameObject().GetComponent<RectTransform>();
  bool parentIsCanvas = false;
  Frame outer = ParentFrame(parent, ppu, parentIsCanvas);
  return parentIsCanvas && IsLayoutRoot(parent) ? outer : Place(parent, outer);
}

Frame FrameOf(const RectTransform& rt, float ppu) {
  bool isCanvas = false;
  Frame parent = ParentFrame(rt, ppu, isCanvas);
  // A root canvas takes the screen frame as it is, so its own anchors, size and local scale have
  // no effect.
  return isCanvas && IsLayoutRoot(rt) ? parent : Place(rt, parent);
}

float PixelsPerUnit(const GameObject& go) { return ScaleFor(go.GetComponentInParent<Canvas>()); }

// Adds the object and then its subtree, so children draw over their parents and later siblings
// over earlier ones. An inactive object ends its whole branch. So does one without a
// RectTransform, but elements below that are layout roots, which Lay finds by themselves.
void Walk(GameObject& go, const Frame& parent, float ppu, HudNode inherited, bool isRoot,
          std::vector<HudNode>& out) {
  if (!go.activeInHierarchy()) return;
  auto* rt = go.GetComponent<RectTransform>();
  if (!rt) return;
  Frame f = isRoot && go.GetComponent<Canvas>() ? parent : Place(*rt, parent);
  // A copy for each object, so group settings pass down to children but not across to siblings.
  HudNode node = inherited;
  node.object = &go;
  node.rect = ToPixels(f, ppu);
  // Fonts and corners follow the vertical scale; the absolute value keeps them positive in a
  // flipped element.
  node.pixelsPerUnit = ppu * std::fabs(f.scale.y);
  for (auto& c : go.components()) {
    auto* g = dynamic_cast<CanvasGroup*>(c.get());
    if (!g || g->destroyPending() || !g->enabled()) continue;
    // Alphas multiply down the tree: a group at 0.5 inside another at 0.5 shows at 0.25. The two
    // flags can only be turned off on the way down, not back on.
    node.alpha *= Mathf::Clamp01(g->alpha);
    node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
    node.interactable = node.interactable && g->interactable;
  }
  out.push_back(node);
  for (Transform* c : go.transform().children()) Walk(c->gameObject(), f, ppu, node, false, out);
}

}  // namespace

float Canvas::scaleFactor() const { return ScaleFor(this); }

std::optional<ScreenRect> RectTransform::screenRect() const {
  if (!gameObject().activeInHierarchy()) return std::nullopt;
  float ppu = PixelsPerUnit(gameObject());
  return ToPixels(FrameOf(*this, ppu), ppu);
}

Vector2 RectTransform::position() const {
  float ppu = PixelsPerUnit(gameObject());
  Frame f = FrameOf(*this, ppu);
  return (f.origin + Mul(f.scale, Mul(f.size, pivot))) * ppu;
}

// Solves Place for anchoredPosition: the point goes back into the parent's units, then the
// anchors' pivot point is taken off. At 1.5 pixels per unit, with centre anchors in an unscaled
// 1280 x 720 parent at the origin, pixel (1050, 600) becomes (700, 400) and gives (60, 40).
void RectTransform::setPosition(Vector2 screen) {
  float ppu = PixelsPerUnit(gameObject());
  bool isCanvas = false;
  Frame parent = ParentFrame(*this, ppu, isCanvas);
  if (isCanvas && IsLayoutRoot(*this)) return;  // a canvas covers the screen
  Vector2 local = screen / ppu - parent.origin;
  // A parent scaled to zero on an axis cannot be inverted, so that coordinate becomes 0.
  local = {parent.scale.x != 0 ? local.x / parent.scale.x : 0,
           parent.scale.y != 0 ? local.y / parent.scale.y : 0};
  Vector2 aMin = Mul(anchorMin, parent.size), aMax = Mul(anchorMax, parent.size);
  anchoredPosition = local - (aMin + Mul(aMax - aMin, pivot));
}

std::vector<HudNode> LayoutHud() {
  // The node list dies with this local layout, so the caller gets a copy.
  HudLayout layout;
  return layout.Lay();
}

const std::vector<HudNode>& HudLayout::Lay() {
  roots_.clear();
  engine().FindObjectsOfType(rects_);
  for (RectTransform* rt : rects_)
    if (IsLayoutRoot(*rt)) {
      // The canvas may also sit above the root, past objects without a RectTransform. A root with
      // no canvas sorts as order 0.
      Canvas* c = rt->gameObject().GetComponentInParent<Canvas>();
      roots_.push_back({&rt->gameObject(), c ? c->sortingOrder : 0, roots_.size()});
    }
  // By order, then as found: a stable order without a stable sort's buffer.
  std::sort(roots_.begin(), roots_.end(), [](const Root& a, const Root& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
  });
  nodes_.clear();
  for (auto& r : roots_) {
    float ppu = PixelsPerUnit(*r.go);
    Walk(*r.go, ScreenFrame(ppu), ppu, HudNode{r.go, {}, ppu}, true, nodes_);
  }
  return nodes_;
}

namespace {
bool IsRaycastTarget(const GameObject& go) {
  for (auto& c : go.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get());
        g && !g->destroyPending() && g->enabled() && g->raycastTarget)
      return true;
  return false;
}
}  // namespace

GameObject* HudLayout::TopmostIn(const std::vector<HudNode>& nodes, Vector2 p) {
  // Backwards, because what is drawn last lies on top. The test uses the rectangle alone, so
  // rounded corners and fully faded elements are still hit.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if (it->blocksRaycasts && it->rect.Contains(p) && IsRaycastTarget(*it->object))
      return it->object;
  return nullptr;
}

std::optional<ScreenRect> ScreenRectOf(const GameObject& go) {
  auto* rt = go.GetComponent<RectTransform>();
  return rt ? rt->screenRect() : std::nullopt;
}

std::optional<Vector2> ScreenCentreOf(GameObject& go) {
  auto r = ScreenRectOf(go);
  if (!r) return std::nullopt;
  return r->centre();
}

namespace {
// The HUD laid out now, in the UI system's kept lists when there is one.
const std::vector<HudNode>& LaidOut(HudLayout& spare) {
  // The result refers to a list owned by the UI system or by spare, so it must be used before the
  // next Lay on that layout and while spare lives.
  auto* ui = Engine::HasCurrent() ? engine().GetSystem<UiSystem>() : nullptr;
  return ui ? ui->layout().Lay() : spare.Lay();
}
}  // namespace

std::vector<GameObject*> RaycastHud(Vector2 p) {
  std::vector<GameObject*> hits;
  HudLayout spare;
  const std::vector<HudNode>& nodes = LaidOut(spare);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if (it->blocksRaycasts && it->rect.Contains(p) && IsRaycastTarget(*it->object))
      hits.push_back(it->object);
  return hits;
}

namespace EventSystem {
std::vector<GameObject*> RaycastAll(Vector2 p) { return RaycastHud(p); }
bool IsPointerOverGameObject() {
  Vector3 m = Input::mousePosition();
  HudLayout spare;
  return HudLayout::TopmostIn(LaidOut(spare), {m.x, m.y}) != nullptr;
}
}  // namespace EventSystem

}  // namespace rf
