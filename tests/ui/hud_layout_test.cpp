/*
 * Places elements on a headless screen and checks two views of the same layout: the rectangle
 * ScreenRectOf reports and the elements a raycast finds at a point. Results are in screen pixels
 * from the bottom left, while positions and sizes are given in reference units that the canvas
 * scale multiplies. Apart from the pointer and banner tests, results are read straight after a
 * change, with no frame run in between.
 */
#include "engine/sdk/ad_network.h"
#include "hud_fixture.h"

namespace rf {
namespace {

using testing::HudTest;
using Names = std::vector<std::string>;

// Without a rectangle, ASSERT_TRUE leaves this helper before r is read, but the calling test goes
// on.
void ExpectRect(std::optional<ScreenRect> r, Vector2 min, Vector2 max) {
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->min.x, min.x, 1e-3f);
  EXPECT_NEAR(r->min.y, min.y, 1e-3f);
  EXPECT_NEAR(r->max.x, max.x, 1e-3f);
  EXPECT_NEAR(r->max.y, max.y, 1e-3f);
}

TEST_F(HudTest, RaycastOverAButtonStackedElementsAndNothing) {
  GameObject& back = Panel("back", {0.5f, 0.5f}, {0, 0}, {600, 400});
  // Same centre as back and created later, so it lies on top. It spans x 540 to 740 and back 340
  // to 940, so 640 + 250 = 890 meets back alone.
  GameObject& button = Panel("button", {0.5f, 0.5f}, {0, 0}, {200, 100});
  button.AddComponent<Button>();
  GameObject& label = Element("label", {0.5f, 0.5f}, {0, 0}, {200, 100}, &button);
  label.AddComponent<Text>().raycastTarget = false;
  (void)back;
  EXPECT_EQ(NamesUnder({640, 360}), (Names{"button", "back"}));  // topmost first
  EXPECT_EQ(NamesUnder({640 + 250, 360}), (Names{"back"}));
  EXPECT_EQ(NamesUnder({20, 20}), Names{});
  EXPECT_EQ(UiSystem::ButtonAt({640, 360}), button.GetComponent<Button>());
  EXPECT_EQ(UiSystem::ButtonAt({640 + 250, 360}), nullptr);
}

TEST_F(HudTest, InactiveDisabledAndNonTargetElementsAreNotHit) {
  Panel("off", {0.5f, 0.5f}, {0, 0}, {100, 100}).SetActive(false);
  Panel("disabled", {0.5f, 0.5f}, {0, 0}, {100, 100}).GetComponent<Image>()->setEnabled(false);
  Panel("ghost", {0.5f, 0.5f}, {0, 0}, {100, 100}).GetComponent<Image>()->raycastTarget = false;
  // The group has no Image of its own; its blocksRaycasts covers the panel inside it.
  GameObject& group = Element("group", {0.5f, 0.5f}, {0, 0}, {100, 100});
  group.AddComponent<CanvasGroup>().blocksRaycasts = false;
  Panel("inGroup", {0.5f, 0.5f}, {0, 0}, {100, 100}, &group);
  Panel("clear", {0.5f, 0.5f}, {0, 0}, {100, 100}).GetComponent<Image>()->color = Color::clear();
  EXPECT_EQ(NamesUnder({640, 360}), (Names{"clear"}));  // invisible still catches the pointer
}

TEST_F(HudTest, AnchorsPivotAndSizePlaceTheRectangle) {
  // The anchors will span the parent's width, so the width is 1280 - 40 = 1240, centred on 640: x
  // 20 to 1260. The pivot at the bottom puts the lower edge at y 20.
  GameObject& bar = Element("bar", {0, 0}, {0, 20}, {-40, 60});
  auto* rt = bar.GetComponent<RectTransform>();
  rt->anchorMax = {1, 0};
  rt->pivot = {0.5f, 0};
  ExpectRect(ScreenRectOf(bar), {20, 20}, {1260, 80});
  GameObject& corner = Element("corner", {1, 1}, {-10, -10}, {100, 50});
  corner.GetComponent<RectTransform>()->pivot = {1, 1};
  ExpectRect(ScreenRectOf(corner), {1170, 660}, {1270, 710});
  GameObject& child = Element("child", {0, 1}, {0, 0}, {20, 10}, &corner);
  child.GetComponent<RectTransform>()->pivot = {0, 1};
  ExpectRect(ScreenRectOf(child), {1170, 700}, {1190, 710});
}

TEST_F(HudTest, ScaleOfAParentScalesItsChildren) {
  GameObject& box = Element("box", {0.5f, 0.5f}, {0, 0}, {100, 100});
  box.transform().setLocalScale({2, 2, 1});
  // Its centre sits on the top right corner of the scaled box, (740, 460), and its 10 units become
  // 20 pixels, 10 to either side.
  GameObject& inner = Element("inner", {1, 1}, {0, 0}, {10, 10}, &box);
  ExpectRect(ScreenRectOf(box), {540, 260}, {740, 460});
  ExpectRect(ScreenRectOf(inner), {730, 450}, {750, 470});
}

class HudAt1080 : public HudTest {
 protected:
  void SetUp() override { Open(1920, 1080); }
};

TEST_F(HudAt1080, ReferenceLayoutScalesToTheScreen) {
  GameObject& button = Panel("button", {0.5f, 0.5f}, {100, 0}, {200, 100});
  EXPECT_FLOAT_EQ(canvas_->GetComponent<Canvas>()->scaleFactor(), 1.5f);
  // Offset and size both take the factor: 100 units become 150 pixels, and so does half the width
  // of 200, giving x 960 to 1260.
  ExpectRect(ScreenRectOf(button), {960 + 150 - 150, 540 - 75}, {960 + 150 + 150, 540 + 75});
  EXPECT_EQ(NamesUnder({1250, 600}), (Names{"button"}));  // beyond the unscaled right edge (1200)
  EXPECT_EQ(NamesUnder({1270, 600}), Names{});
  EXPECT_EQ(*ScreenCentreOf(button), Vector2(1110, 540));
}

TEST_F(HudTest, WideScreenMatchesBetweenWidthAndHeight) {
  Open(2560, 720);  // twice as wide, as high: half way in log space gives sqrt(2)
  EXPECT_NEAR(canvas_->GetComponent<Canvas>()->scaleFactor(), std::sqrt(2.0f), 1e-5f);
  canvas_->GetComponent<Canvas>()->matchWidthOrHeight = 1;
  EXPECT_NEAR(canvas_->GetComponent<Canvas>()->scaleFactor(), 1, 1e-5f);
}

TEST_F(HudTest, SettingThePositionMovesThePivotThere) {
  Open(1920, 1080);
  GameObject& icon2 = Panel("finger", {0.25f, 0.75f}, {0, 0}, {64, 64});
  auto* rt = icon2.GetComponent<RectTransform>();
  // Given in screen pixels, whatever the anchor, here at (480, 810), and the canvas scale of 1.5.
  rt->setPosition({333, 444});
  EXPECT_NEAR(rt->position().x, 333, 1e-3f);
  EXPECT_NEAR(rt->position().y, 444, 1e-3f);
  EXPECT_NEAR(ScreenCentreOf(icon2)->x, 333, 1e-3f);
}

TEST_F(HudTest, HigherSortingOrderIsOnTop) {
  GameObject& overlay = engine_->CreateObject("Overlay");
  overlay.AddComponent<RectTransform>();
  overlay.AddComponent<Canvas>().sortingOrder = 10;
  Panel("front", {0.5f, 0.5f}, {0, 0}, {100, 100}, &overlay);
  // Created last, yet found under front: the sorting order of the canvases decides.
  Panel("behind", {0.5f, 0.5f}, {0, 0}, {100, 100});
  EXPECT_EQ(NamesUnder({640, 360}), (Names{"front", "behind"}));
}

TEST_F(HudTest, PointerOverInterfaceFollowsTheInput) {
  Panel("button", {0.5f, 0.5f}, {0, 0}, {200, 100});
  input_->Move({640, 360});
  Frame();
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  input_->Move({10, 10});
  Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

// A bottom banner on screen moves the HUD up by its height; the top edge
// stays, and the HUD comes back down once the banner goes.
TEST_F(HudTest, ABottomBannerMovesTheHudUpByItsHeight) {
  Open(1280, 1440);  // twice the reference height: a 50-pixel banner is 100 pixels
  GameObject& bar = Panel("bar", {0.5f, 0}, {0, 20}, {200, 60});
  bar.GetComponent<RectTransform>()->pivot = {0.5f, 0};
  GameObject& top = Element("top", {0.5f, 1}, {0, 0}, {200, 60});
  top.GetComponent<RectTransform>()->pivot = {0.5f, 1};
  const ScreenRect low = *ScreenRectOf(bar), high = *ScreenRectOf(top);
  auto& sdk = sdk::AdNetworkSdk();
  auto banner = sdk.CreateBanner("unit", sdk::AdSize::Banner(), sdk::AdPosition::Bottom);
  banner->LoadAd({});
  ExpectRect(ScreenRectOf(bar), low.min, low.max);  // not on screen before it loads
  for (int i = 0; i < 30; ++i) Frame();
  ASSERT_EQ(sdk.VisibleBanners().size(), 1u);
  // The shift is in screen pixels and does not take the canvas scale, which is sqrt(2) on this
  // screen. The bar spans about y 28 to 113 before and 128 to 213 after, so its old centre at
  // about 71 is left empty.
  ExpectRect(ScreenRectOf(bar), low.min + Vector2{0, 100}, low.max + Vector2{0, 100});
  ExpectRect(ScreenRectOf(top), high.min, high.max);
  EXPECT_EQ(NamesUnder(low.centre()), Names{}) << "the pointer finds it where it is drawn";
  EXPECT_EQ(NamesUnder(low.centre() + Vector2{0, 100}), Names{"bar"});
  banner->Hide();
  // Hiding takes effect in the layout without another frame.
  ExpectRect(ScreenRectOf(bar), low.min, low.max);
}

}  // namespace
}  // namespace rf
