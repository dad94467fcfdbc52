// Pictures drawn by the GL backend through SDL's off-screen driver (EGL on
// Mesa), which needs no display and gives the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/input/input_system.h"
#include "engine/reflect/codecs.h"
#include "engine/render/camera.h"
#include "engine/render/lighting.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphics.h"
#include "engine/ui/gui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/render/pixels.h"

namespace rf {
namespace {

// Draws one immediate-mode label in the top-left corner.
class Caption : public Behaviour {
 public:
  void OnGUI() override {
    GUIStyle style;
    style.fontSize = 40;
    style.normal.textColor = {1, 1, 0, 1};
    GUI::Label({0, 0, 160, 60}, "FPS 60", style);
  }
};

using testpixels::At;
using testpixels::Rgb;

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto w = OpenWindow({.width = 320, .height = 180, .vsync = false});
    ASSERT_TRUE(w) << w.error();
    window_ = std::move(*w);
    engine_ = std::make_unique<Engine>();
    engine_->AddSystem<InputSystem>(window_.get());
    auto backend = CreateRenderBackend(*window_);
    ASSERT_TRUE(backend) << backend.error();
    engine_->AddSystem<RenderSystem>(*window_, std::move(*backend));
    engine_->AddSystem<UiSystem>(*window_);
    GameObject& cam = engine_->CreateObject("cam");
    cam.tag = "MainCamera";
    camera_ = &cam.AddComponent<Camera>();
    cam.transform().setPosition({0, 0, -6});
    GameObject& sun = engine_->CreateObject("sun");
    sun.AddComponent<Light>().shadows = LightShadows::None;
    sun.transform().setEulerAngles({30, 20, 0});
  }
  void TearDown() override { engine_.reset(); }

  PixelImage Frame() {
    engine_->RunFrame(1.0 / 60);
    auto img = window_->ReadPixels();
    EXPECT_TRUE(img) << img.error();
    window_->Present();
    return img ? *img : PixelImage{};
  }
  // The sun casting shadows, down and towards +x (a shadow lies as far along +x as its
  // caster is high), the camera 6 m up and back looking down at the origin; returns a
  // plain grey for the set.
  Material& ShadowSet() {
    Light& sun = *engine_->FindObjectsOfType<Light>()[0];
    sun.shadows = LightShadows::Soft;
    sun.transform().setEulerAngles({45, 90, 0});
    camera_->transform().setPosition({0, 6, -6});
    camera_->transform().setEulerAngles({45, 0, 0});
    grey_ = std::make_unique<Material>("Standard");
    grey_->setColor({0.6f, 0.6f, 0.6f, 1});
    return *grey_;
  }
  // r + g + b of the pixel showing a world point.
  int Brightness(const PixelImage& img, Vector3 world) {
    Vector3 s = camera_->WorldToScreenPoint(world);
    Rgb p = At(img, static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
    return p.r + p.g + p.b;
  }
  GameObject& Cube(Vector3 at, Material& m) {
    GameObject& go = CreatePrimitive(*engine_, PrimitiveType::Cube);
    go.transform().setPosition(at);
    go.GetComponent<MeshRenderer>()->setSharedMaterial(&m);
    return go;
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Material> grey_;  // outlives the engine's renderers
  std::unique_ptr<Engine> engine_;
  Camera* camera_ = nullptr;
};

TEST_F(Screenshot, PlusXIsOnTheRightAndTheSkyIsAbove) {
  Material red("Unlit"), blue("Unlit");
  red.setColor({1, 0, 0, 1});
  blue.setColor({0, 0, 1, 1});
  Cube({2, 0, 0}, red);
  Cube({-2, 0, 0}, blue);
  PixelImage img = Frame();
  long redX = 0, redN = 0, blueX = 0, blueN = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Rgb p = At(img, x, y);
      if (p.r > 200 && p.g < 40 && p.b < 40) redX += x, ++redN;
      if (p.b > 200 && p.r < 40 && p.g < 40) blueX += x, ++blueN;
    }
  ASSERT_GT(redN, 100);
  ASSERT_GT(blueN, 100);
  EXPECT_GT(redX / redN, img.width / 2);
  EXPECT_LT(blueX / blueN, img.width / 2);
  // Where the cube is on screen is where the camera says it is.
  Vector3 s = camera_->WorldToScreenPoint({2, 0, 0});
  Rgb centre = At(img, static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
  EXPECT_GT(centre.r, 200);
  Rgb top = At(img, img.width / 2, 2);
  EXPECT_GT(top.b, top.r);  // sky
}

TEST_F(Screenshot, TheSunsDiscIsWhereTheLightComesFrom) {
  Vector3 towardsSun = -(Quaternion::Euler(30, 20, 0) * Vector3::forward());
  // The sun off to the side, where the sky's cells are widest.
  camera_->transform().setRotation(Quaternion::LookRotation(towardsSun) *
                                   Quaternion::Euler(0, -25, 0));
  PixelImage img = Frame();
  Vector3 s = camera_->WorldToScreenPoint(camera_->transform().position() + towardsSun * 100);
  int x = static_cast<int>(s.x), y = img.height - 1 - static_cast<int>(s.y);
  ASSERT_GT(x, img.width / 2 + 20);
  ASSERT_LT(x, img.width - 12);
  Rgb disc = At(img, x, y), beside = At(img, x - 12, y);
  EXPECT_GT(disc.r, 235);
  EXPECT_GT(disc.g, 235);
  EXPECT_GT(beside.b, beside.r);  // sky blue a few pixels off
}

TEST_F(Screenshot, SameSceneSameBytes) {
  Material lit("Standard");
  Cube({0.5f, 0.2f, 1}, lit).transform().setEulerAngles({20, 30, 0});
  PixelImage a = Frame();
  PixelImage b = Frame();
  EXPECT_EQ(a.rgba, b.rgba);
}

// A slanted edge of a flat red cube on black: the smoothing pass leaves pixels in
// between along it, not only full red and black; without it the edge is a staircase.
TEST_F(Screenshot, EdgesAreSmoothedWhenTheSceneAsks) {
  engine_->CreateObject("Environment").AddComponent<RenderSettings>().smoothEdges = true;
  camera_->clearFlags = CameraClearFlags::SolidColor;
  camera_->backgroundColor = Color::black();
  Material red("Unlit");
  red.setColor({1, 0, 0, 1});
  Cube({0, 0, 0}, red).transform().setEulerAngles({0, 0, 20});
  PixelImage img = Frame();
  int full = 0, between = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Rgb p = At(img, x, y);
      full += p.r == 255;
      between += p.r > 30 && p.r < 225 && p.g == 0 && p.b == 0;
    }
  ASSERT_GT(full, 500);
  EXPECT_GT(between, 40) << "along an outline of about 100 pixels";
  engine_->FindObjectsOfType<RenderSettings>()[0]->smoothEdges = false;
  img = Frame();
  between = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Rgb p = At(img, x, y);
      between += p.r > 30 && p.r < 225 && p.g == 0 && p.b == 0;
    }
  EXPECT_EQ(between, 0);
}

// Smoothing changes a pixel only where the brightness steps to the neighbour it reads
// (above or to the right), wherever on screen the edges are: a cube off to one side,
// over the sky's gradient.
TEST_F(Screenshot, SmoothingChangesOnlyPixelsBesideAnEdge) {
  auto& look = engine_->CreateObject("Environment").AddComponent<RenderSettings>();
  look.smoothEdges = false;
  Material red("Unlit");
  red.setColor({1, 0, 0, 1});
  Cube({1.5f, 0.6f, 0}, red).transform().setEulerAngles({0, 0, 20});
  PixelImage sharp = Frame();
  look.smoothEdges = true;
  PixelImage smooth = Frame();
  auto luma = [](Rgb p) { return p.r * 299 + p.g * 587 + p.b * 114; };  // 0 .. 255000
  int changed = 0;
  for (int y = 0; y < sharp.height; ++y)
    for (int x = 0; x < sharp.width; ++x) {
      Rgb a = At(sharp, x, y), b = At(smooth, x, y);
      if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
      ++changed;
      int step = 0;  // rows count from the top here: y - 1 is the pixel above
      if (y > 0) step = std::max(step, std::abs(luma(At(sharp, x, y - 1)) - luma(a)));
      if (x + 1 < sharp.width) step = std::max(step, std::abs(luma(At(sharp, x + 1, y)) - luma(a)));
      ASSERT_GE(step, 10000) << "pixel " << x << "," << y << " changed with no edge beside it";
    }
  EXPECT_GT(changed, 40) << "along the cube's outline";
}

TEST_F(Screenshot, SwappingTheSkinsMaterialsTurnsItGrey) {
  Material skin("Unlit"), grey("Unlit");
  skin.setColor({0.9f, 0.3f, 0.2f, 1});
  grey.setColor({0.5f, 0.5f, 0.5f, 1});
  GameObject& body = engine_->CreateObject("body");
  GameObject& hips = engine_->CreateObject("hips", &body.transform());
  GameObject& head = engine_->CreateObject("head", &hips.transform());
  hips.transform().setLocalPosition({0, -1, 0});
  head.transform().setLocalPosition({0, 2, 0});
  auto& smr = body.AddComponent<SkinnedMeshRenderer>();
  smr.boneRadius = 0.4f;
  smr.bones = {&hips.transform(), &head.transform()};
  smr.sharedMaterials = {&skin};
  Rgb before = At(Frame(), 160, 90);
  smr.setMaterials({&grey});
  Rgb after = At(Frame(), 160, 90);
  EXPECT_GT(before.r, before.b + 100);
  EXPECT_NEAR(after.r, 128, 3);
  EXPECT_NEAR(after.b, 128, 3);
}

// Shadows trail by a frame (a view reads the map drawn the frame before), so the
// first frame has none and the second has the cube's.
TEST_F(Screenshot, ACubeShadowsTheGroundFromTheSecondFrame) {
  Material& grey = ShadowSet();
  CreatePrimitive(*engine_, PrimitiveType::Plane)
      .GetComponent<MeshRenderer>()
      ->setSharedMaterial(&grey);
  Cube({0, 1.5f, 0}, grey);  // its shadow's middle lies 1.5 m along +x
  const Vector3 shadowed{1.5f, 0, 0}, open{-1.5f, 0, 0};
  PixelImage first = Frame();
  EXPECT_NEAR(Brightness(first, shadowed), Brightness(first, open), 6);
  PixelImage second = Frame();
  EXPECT_LT(Brightness(second, shadowed), Brightness(second, open) * 0.7);
  EXPECT_NEAR(Brightness(second, open), Brightness(first, open), 6);
}

// A second picture drawn between frames (the instant replay's) keeps shadow maps
// of its own: the frame's next draw still reads the map of its own last draw.
TEST_F(Screenshot, APictureDrawnBetweenFramesLeavesTheFramesShadows) {
  Material& grey = ShadowSet();
  CreatePrimitive(*engine_, PrimitiveType::Plane)
      .GetComponent<MeshRenderer>()
      ->setSharedMaterial(&grey);
  Cube({0, 1.5f, 0}, grey);
  const Vector3 shadowed{1.5f, 0, 0}, open{-1.5f, 0, 0};
  Frame();
  auto& render = *engine_->GetSystem<RenderSystem>();
  FrameScene picture = render.lastFrame();
  picture.shadowSet = 1;
  for (CameraView& v : picture.views) v.meshes.clear();  // nothing there casts a shadow
  render.backend().Draw(picture);
  PixelImage second = Frame();
  EXPECT_LT(Brightness(second, shadowed), Brightness(second, open) * 0.7);
}

// Casters that stand still are kept in a map of their own; a moving cube's shadow
// follows it and leaves nothing behind, while the still cube's stays.
TEST_F(Screenshot, AMovingCubesShadowLeavesNothingBehind) {
  Material& grey = ShadowSet();
  CreatePrimitive(*engine_, PrimitiveType::Plane)
      .GetComponent<MeshRenderer>()
      ->setSharedMaterial(&grey);
  Cube({-2, 1.5f, 2}, grey);
  Transform& mover = Cube({-3, 1.5f, -1.5f}, grey).transform();
  PixelImage img;
  auto shaded = [&](Vector3 world) {  // against open ground in the same column
    return Brightness(img, world) < Brightness(img, {world.x, 0, 4}) * 0.7;
  };
  const Vector3 stillShadow{-0.5f, 0, 2}, startShadow{-1.5f, 0, -1.5f}, endShadow{2, 0, -1.5f};
  for (int i = 0; i < 3; ++i) img = Frame();  // everything still: the still map is made
  EXPECT_TRUE(shaded(stillShadow));
  EXPECT_TRUE(shaded(startShadow));
  for (int i = 1; i <= 7; ++i) {  // moving every frame, 0.5 m at a time
    mover.setPosition({-3 + 0.5f * i, 1.5f, -1.5f});
    img = Frame();
  }
  EXPECT_TRUE(shaded(stillShadow));
  EXPECT_FALSE(shaded(startShadow));
  EXPECT_FALSE(shaded({-0.5f, 0, -1.5f}));                    // where it fell four frames ago
  EXPECT_TRUE(shaded({endShadow.x - 0.5f, 0, endShadow.z}));  // a frame behind
  for (int i = 0; i < 3; ++i) img = Frame();                  // at rest: it joins the still map
  EXPECT_TRUE(shaded(stillShadow));
  EXPECT_TRUE(shaded(endShadow));
  EXPECT_FALSE(shaded(startShadow));
}

// The floor and the cube above it (big enough on screen for shadows per pixel)
// are one instanced draw of the cube mesh.
TEST_F(Screenshot, ACubeShadowsAFloorOfTheSameMesh) {
  Material& grey = ShadowSet();
  Cube({0, -0.1f, 0}, grey).transform().setLocalScale({20, 0.2f, 20});
  Cube({0, 2.25f, 0}, grey).transform().setLocalScale({2.5f, 2.5f, 2.5f});
  Frame();
  PixelImage img = Frame();
  EXPECT_LT(Brightness(img, {2.2f, 0, 0}), Brightness(img, {-2.2f, 0, 0}) * 0.7);
}

TEST_F(Screenshot, HudDrawsOverTheScene) {
  camera_->clearFlags = CameraClearFlags::SolidColor;
  camera_->backgroundColor = Color::black();
  GameObject& hud = engine_->CreateObject("HUD");
  hud.AddComponent<RectTransform>();
  hud.AddComponent<Canvas>();
  GameObject& panel = engine_->CreateObject("panel", &hud.transform());
  auto& rt = panel.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 0};
  rt.pivot = {0, 0};
  rt.sizeDelta = {320, 180};  // reference pixels: a quarter of the screen
  panel.AddComponent<Image>().color = {0, 1, 0, 1};
  GameObject& label = engine_->CreateObject("label", &hud.transform());
  auto& lrt = label.AddComponent<RectTransform>();
  lrt.anchorMin = lrt.anchorMax = {0.5f, 1};
  lrt.pivot = {0.5f, 1};
  lrt.sizeDelta = {1280, 200};
  auto& text = label.AddComponent<Text>();
  text.text = "Level 12";
  text.fontSize = 120;
  text.color = Color::white();
  text.alignment = TextAnchor::MiddleCenter;
  PixelImage img = Frame();
  Rgb inPanel = At(img, 40, img.height - 20);  // screen 320 x 180: the panel is 80 x 45
  EXPECT_EQ(inPanel.g, 255);
  EXPECT_EQ(inPanel.r, 0);
  int white = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < img.width; ++x) white += At(img, x, y).r > 200;
  EXPECT_GT(white, 100);
  Rgb outside = At(img, img.width - 5, img.height - 5);
  EXPECT_EQ(outside.r + outside.g + outside.b, 0);
}

TEST_F(Screenshot, OnGuiLabelsDrawInTheTopLeft) {
  camera_->clearFlags = CameraClearFlags::SolidColor;
  camera_->backgroundColor = Color::black();
  PixelImage without = Frame();
  engine_->CreateObject("overlay").AddComponent<Caption>();
  PixelImage with = Frame();
  int yellowTopLeft = 0, changedElsewhere = 0;
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
      Rgb p = At(with, x, y);
      bool yellow = p.r > 200 && p.g > 200 && p.b < 60;
      if (x < 160 && y < 60)
        yellowTopLeft += yellow;
      else
        changedElsewhere += p.r != At(without, x, y).r;
    }
  EXPECT_GT(yellowTopLeft, 50);
  EXPECT_EQ(changedElsewhere, 0);
}

// A level's set as its scene file has it: the sun and every object drawn with a
// primitive, in the level's own materials. The camera's follower and the walls are
// game parts, so the test places the camera itself.
class LevelSet : public Screenshot, public ::testing::WithParamInterface<const char*> {
 protected:
  // Returns the start position of the scene's camera.
  Vector3 BuildSet(const std::string& scene) {
    const char* src = std::getenv("RF_SOURCE_DIR");
    engine_->contentDir = std::string(src ? src : ".") + "/content";
    std::ifstream in(engine_->contentDir + "/scenes/" + scene + ".json");
    Json file = Json::parse(in, nullptr, false);
    EXPECT_FALSE(file.is_discarded()) << scene;
    Vector3 cameraStart;
    for (const Json& o : file.value("objects", Json::array())) {
      const Json& t = o["transform"];
      Vector3 at = Read<Vector3>(t["position"]), angles = Read<Vector3>(t["rotation"]);
      for (const Json& c : o["components"]) {
        if (c["type"] == "Camera") cameraStart = at, cameraAngles_ = angles;
        if (c["type"] == "RenderSettings") Environment(c["fields"]);
        if (c["type"] == "Light") {
          Light& sun = *engine_->FindObjectsOfType<Light>()[0];
          sun.shadows = LightShadows::Soft;
          sun.transform().setEulerAngles(angles);
        }
        if (c["type"] != "MeshFilter") continue;
        GameObject& go = CreatePrimitive(*engine_, Read<PrimitiveType>(c["fields"]["mesh"]));
        go.transform().setPosition(at);
        go.transform().setEulerAngles(angles);
        go.transform().setLocalScale(Read<Vector3>(t["scale"]));
        if (o.value("tag", "") == "ground") ground_.push_back(&go);
        for (const Json& r : o["components"])
          if (r["type"] == "MeshRenderer") {
            auto m = engine_->FindAsset(r["fields"]["materials"][0]["asset"].get<std::string>());
            EXPECT_TRUE(m) << m.error();
            if (m) go.GetComponent<MeshRenderer>()->setSharedMaterial(dynamic_cast<Material*>(*m));
          }
      }
    }
    return cameraStart;
  }
  template <class T>
  static T Read(const Json& j) {
    T v{};
    Status s = Codec<T>::Load(j, v, nullptr);
    EXPECT_TRUE(s) << s.error();
    return v;
  }
  // The scene's sky, ambient light and far ground.
  void Environment(const Json& fields) {
    auto& r = engine_->CreateObject("Environment").AddComponent<RenderSettings>();
    const std::pair<const char*, Color*> colours[] = {{"ambientSkyColor", &r.ambientSkyColor},
                                                      {"ambientGroundColor", &r.ambientGroundColor},
                                                      {"skyTopColor", &r.skyTopColor},
                                                      {"skyHorizonColor", &r.skyHorizonColor},
                                                      {"skyGroundColor", &r.skyGroundColor}};
    for (auto [name, colour] : colours)
      if (fields.contains(name)) *colour = Read<Color>(fields[name]);
  }
  // The second frame of a scene has its shadows.
  PixelImage Settled() {
    Frame();
    return Frame();
  }

  std::vector<GameObject*> ground_;
  Vector3 cameraAngles_;
};

// The ragdoll dragged up against the top wall (the top of the camera's first view at
// the ragdoll's plane, z = 0) and out to the right wall: the follower lifts the camera
// to the hips plus 1.5 m (a little above where a player's drag took it, 9.6 m up in
// level001). The floor must still fill the bottom of the view.
TEST_P(LevelSet, TheFloorStaysInViewWithTheRagdollHeldAtTheTop) {
  const Vector3 start = BuildSet(GetParam());
  ASSERT_FALSE(ground_.empty());
  const float halfHeight =
      std::fabs(start.z) * std::tan(camera_->fieldOfView * 0.5f * Mathf::Deg2Rad);
  const Vector3 hips{halfHeight * camera_->aspect(), start.y + halfHeight, 0};
  camera_->transform().setPosition({hips.x, hips.y + 1.5f, start.z});
  grey_ = std::make_unique<Material>("Standard");
  Cube(hips, *grey_).transform().setLocalScale({0.3f, 0.5f, 0.3f});  // casts a shadow in view
  PixelImage with = Settled();
  for (GameObject* g : ground_) g->SetActive(false);
  PixelImage without = Settled();
  int floor = 0, pixels = 0;
  for (int y = with.height * 9 / 10; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x, ++pixels) {
      Rgb a = At(with, x, y), b = At(without, x, y);
      floor += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  EXPECT_GT(floor, pixels * 3 / 4) << GetParam() << ", the camera " << hips.y + 1.5f << " m up";
}

// Past the floor's far end the sky below the horizon is the far ground, not a void:
// with the floor hidden, the pixels it covered keep close to its colour.
TEST_P(LevelSet, BelowTheHorizonTheSkyCarriesOnTheGround) {
  const Vector3 start = BuildSet(GetParam());
  ASSERT_FALSE(ground_.empty());
  camera_->transform().setPosition(start);
  camera_->transform().setEulerAngles(cameraAngles_);
  PixelImage with = Settled();
  for (GameObject* g : ground_) g->SetActive(false);
  PixelImage without = Settled();
  long n = 0, diff[3] = {0, 0, 0};
  for (int y = with.height / 2; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
      Rgb a = At(with, x, y), b = At(without, x, y);
      if (a.r == b.r && a.g == b.g && a.b == b.b) continue;  // not the floor
      ++n;
      diff[0] += a.r - b.r, diff[1] += a.g - b.g, diff[2] += a.b - b.b;
    }
  ASSERT_GT(n, with.width * with.height / 8) << GetParam() << ": the floor fills the view's foot";
  for (long d : diff) EXPECT_LT(std::abs(d / n), 32) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSet, ::testing::Values("level001", "level002", "level003"));

}  // namespace
}  // namespace rf
