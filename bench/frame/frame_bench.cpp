// One frame of a level-sized scene at 1280 x 720: a moving character's body, 300 mesh
// renderers, two particle effects and the HUD; a second run moves every prop as well
// (nothing stands still for the shadow map). The scene has the levels' look (haze,
// smoothed edges). Run under Xvfb:
//   xvfb-run -a -s '-screen 0 1280x720x24' ./frame_bench
// (LP_NUM_THREADS=N sets the software rasteriser's threads.) The median frame time
// over 600 frames is reported as median_ms, of it the main thread's part (the frame
// run until its drawing is handed over, not yet finished) as submit_ms, the median
// count of heap allocations a frame as allocs_per_frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "bench/alloc/alloc_count.h"
#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/kits/puppet/body_mesh.h"
#include "engine/render/camera.h"
#include "engine/render/lighting.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace rf {
namespace {

struct Level {
  std::vector<std::unique_ptr<Material>> materials;
  Transform* ragdoll = nullptr;
  Transform* elbow = nullptr;
  std::vector<Transform*> props;
};

// What moves between frames: the ragdoll always, as in play; every prop too when
// `propsMove` (a level blown apart), so that no shadow caster stands still.
void Animate(Level& level, int frame, bool propsMove) {
  float t = frame / 60.0f;  // seconds
  level.ragdoll->setPosition({2 * std::sin(t * 2), 0.3f * std::sin(t * 5), -4});
  level.ragdoll->setEulerAngles({0, 0, 20 * std::sin(t * 3)});
  level.elbow->setLocalEulerAngles({-60 + 50 * std::sin(t * 4), 0, 0});
  if (!propsMove) return;
  for (size_t i = 0; i < level.props.size(); ++i)
    level.props[i]->setEulerAngles({0, i * 17.0f + frame, 0});
}

void BuildLevel(Engine& e, Level& level, bool smoothEdges) {
  GameObject& cam = e.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.AddComponent<Camera>().fieldOfView = 55;
  cam.transform().setPosition({0, 6, -16});
  cam.transform().setEulerAngles({18, 0, 0});
  e.CreateObject("Sun").AddComponent<Light>().transform().setEulerAngles({50, -30, 0});
  // The levels' look: their haze over the far floor, edges smoothed.
  auto& look = e.CreateObject("Environment").AddComponent<RenderSettings>();
  look.ambientSkyColor = {0.5f, 0.54f, 0.62f, 1};
  look.ambientGroundColor = {0.34f, 0.34f, 0.36f, 1};
  look.skyTopColor = {0.42f, 0.6f, 0.86f, 1};
  look.skyHorizonColor = look.fogColor = {0.9f, 0.94f, 0.98f, 1};
  look.skyGroundColor = {0.88f, 0.91f, 0.95f, 1};
  look.fog = true;
  look.fogStartDistance = 25;
  look.fogEndDistance = 160;
  look.shadowDistance = 40;
  look.smoothEdges = smoothEdges;
  GameObject& ground = CreatePrimitive(e, PrimitiveType::Plane, "Ground");
  ground.transform().setLocalScale({6, 1, 6});
  if (auto tiles = e.FindAsset("materials/ground"))  // the levels' floor: tiles laid in the world
    ground.GetComponent<MeshRenderer>()->setSharedMaterial(dynamic_cast<Material*>(*tiles));
  const Color colours[] = {{0.8f, 0.3f, 0.2f}, {0.2f, 0.5f, 0.8f}, {0.9f, 0.8f, 0.3f},
                           {0.4f, 0.7f, 0.4f}, {0.6f, 0.6f, 0.6f}, {0.5f, 0.3f, 0.6f}};
  for (Color c : colours) {
    level.materials.push_back(std::make_unique<Material>("Standard"));
    level.materials.back()->setColor(c);
  }
  const PrimitiveType kinds[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                 PrimitiveType::Cylinder};
  for (int i = 0; i < 300; ++i) {
    GameObject& go = CreatePrimitive(e, kinds[i % 4]);
    go.transform().setPosition(
        {(i % 20) * 1.6f - 15, 0.5f + (i / 100) * 1.2f, (i / 20 % 5) * 3.0f});
    go.transform().setEulerAngles({0, i * 17.0f, 0});
    go.transform().setLocalScale(Vector3::one() * 0.8f);
    auto* r = go.GetComponent<MeshRenderer>();
    r->setSharedMaterial(level.materials[i % level.materials.size()].get());
    if (i % 10 == 0) r->material()->setColor({1, 1, 1, 1});  // some own copies, as props have
    level.props.push_back(&go.transform());
  }
  // The ragdoll: the new rig's body over its 18 bones, one elbow bending.
  GameObject& body = e.CreateObject("Ragdoll");
  body.transform().setPosition({0, 0, -4});
  level.ragdoll = &body.transform();
  auto built = LoadBodyMesh(RF_CONTENT_DIR, "new", {0.3f, 0.45f});
  if (!built) {
    Debug::LogError("frame_bench: " + built.error());
    return;
  }
  auto& skin = body.AddComponent<SkinnedMeshRenderer>();
  skin.body = "new";
  skin.sleeves = 0.3f;
  skin.trouserLegs = 0.45f;
  const size_t slotColours[] = {2, 1, 3, 4, 5, 4};
  for (size_t c : slotColours) skin.sharedMaterials.push_back(level.materials[c].get());
  std::vector<Transform*> made;
  for (size_t i = 0; i < built->parents.size(); ++i) {
    int p = built->parents[i];
    GameObject& go =
        e.CreateObject("bone" + std::to_string(i), p < 0 ? &body.transform() : made[p]);
    go.transform().setLocalPosition(built->bindPositions[i] -
                                    (p < 0 ? Vector3::zero() : built->bindPositions[p]));
    made.push_back(&go.transform());
    skin.bones.push_back(&go.transform());
  }
  level.elbow = made[10];
  for (const char* preset : {"fire", "smoke"}) {
    GameObject& fx = e.CreateObject(preset);
    fx.SetActive(false);
    fx.AddComponent<ParticleSystem>().preset = preset;
    fx.transform().setPosition({preset[0] == 'f' ? -4.0f : 4.0f, 0, -2});
    fx.SetActive(true);
  }
  GameObject& hud = e.CreateObject("HUD");
  hud.AddComponent<RectTransform>();
  hud.AddComponent<Canvas>();
  auto element = [&](const char* name, Vector2 anchor, Vector2 size) -> GameObject& {
    GameObject& go = e.CreateObject(name, &hud.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = {anchor.x < 0.5f   ? 24.0f
                           : anchor.x > 0.5f ? -24.0f
                                             : 0.0f,
                           anchor.y < 0.5f ? 24.0f : -24.0f};
    rt.sizeDelta = size;
    return go;
  };
  auto& caption = element("LevelText", {0.5f, 1}, {600, 80}).AddComponent<Text>();
  caption.text = "Level 12";
  caption.fontSize = 56;
  caption.alignment = TextAnchor::MiddleCenter;
  caption.color = Color::white();
  for (auto [name, anchor] :
       {std::pair{"retryBtn", Vector2{1, 1}}, {"settingBtn", Vector2{0, 1}}}) {
    GameObject& b = element(name, anchor, {96, 96});
    b.AddComponent<Image>().cornerRadius = 20;
    b.AddComponent<Button>();
  }
}

void LevelFrames(benchmark::State& state, bool propsMove, bool smoothEdges = true) {
  if (!DisplayAvailable()) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  auto window = OpenWindow({.width = 1280, .height = 720, .vsync = false});
  if (!window) {
    state.SkipWithError(window.error().c_str());
    return;
  }
  {
    Engine e;
    e.contentDir = RF_CONTENT_DIR;  // the particle presets
    e.AddSystem<InputSystem>(window->get());
    auto backend = CreateRenderBackend(**window);
    if (!backend) {
      state.SkipWithError(backend.error().c_str());
      return;
    }
    e.AddSystem<RenderSystem>(**window, std::move(*backend))
        .setBodySource([](const SkinnedMeshRenderer& s) {
          return LoadBodyMesh(RF_CONTENT_DIR, s.body, {s.sleeves, s.trouserLegs});
        });
    e.AddSystem<UiSystem>(**window);
    Level level;
    BuildLevel(e, level, smoothEdges);
    int frame = 0;
    for (; frame < 30; ++frame) {  // warm up: uploads, particles under way
      Animate(level, frame, propsMove);
      e.RunFrame(1.0 / 60);
      (*window)->Present();
    }
    std::vector<double> frames, submits, allocs;
    frames.reserve(state.max_iterations);
    submits.reserve(state.max_iterations);
    allocs.reserve(state.max_iterations);
    for (auto _ : state) {
      Animate(level, frame++, propsMove);
      bench::AllocationScope scope;
      auto t0 = std::chrono::steady_clock::now();
      e.RunFrame(1.0 / 60);
      auto submitted = std::chrono::steady_clock::now();
      glFinish();
      (*window)->Present();
      frames.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      submits.push_back(std::chrono::duration<double, std::milli>(submitted - t0).count());
      allocs.push_back(static_cast<double>(scope.Count()));
    }
    std::sort(frames.begin(), frames.end());
    std::sort(submits.begin(), submits.end());
    std::sort(allocs.begin(), allocs.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
    state.counters["submit_ms"] = submits[submits.size() / 2];
    state.counters["allocs_per_frame"] = allocs[allocs.size() / 2];
    state.SetLabel((*window)->rendererName());
  }
}
void BM_LevelFrame(benchmark::State& state) { LevelFrames(state, false); }
void BM_LevelFrameAllMoving(benchmark::State& state) { LevelFrames(state, true); }
// What the edge smoothing costs: the same frame without it.
void BM_LevelFrameUnsmoothed(benchmark::State& state) { LevelFrames(state, false, false); }
BENCHMARK(BM_LevelFrame)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrameAllMoving)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrameUnsmoothed)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rf

BENCHMARK_MAIN();
