// What the render system hands a backend each frame: one view per camera with
// the draw items, lines and particle quads gathered from the scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/matrix.h"
#include "engine/render/mesh.h"
#include "engine/render/shader_library.h"
#include "engine/render/texture.h"

namespace rf {

struct MeshDraw {
  std::shared_ptr<const Mesh> mesh;
  Matrix4x4 model;
  ShaderKind kind = ShaderKind::Lit;
  BlendMode blend = BlendMode::Opaque;
  const Texture* texture = nullptr;  // null: plain white
  const Texture* noise = nullptr;    // Beam only
  Color color = Color::white();
  Vector2 uvScale{1, 1}, uvOffset{0, 0};
  float worldTile = 0;  // > 0: a tile pattern laid in the world, a tile every so many metres
  Vector2 noiseScale{1, 1}, noiseOffset{0, 0};
  Color emission = Color::black();
  float gloss = 0.3f;
  Color outlineColor = Color::black();
  float outlineWidth = 0;  // metres; Outline only
  bool castShadows = true;
  bool receiveShadows = true;
  bool shadowPerVertex = false;  // few pixels across: the shadow is looked up at the corners
  // For a mesh rebuilt every frame (a skin's part): who draws it and which part, so a
  // backend can refill the same buffers instead of making new ones each frame.
  const void* streamOwner = nullptr;
  int streamSlot = 0;
  uint64_t streamVersion = 0;  // moves on when the mesh was refilled in place
};

struct SpriteVertex {
  Vector3 position;
  Color color;
  Vector2 uv;
};

// Camera-facing triangles (lines, particles) sharing one texture and blend.
struct SpriteBatch {
  std::vector<SpriteVertex> vertices;  // three per triangle
  const Texture* texture = nullptr;    // null: the built-in look named by `soft`
  bool soft = false;                   // round soft dot instead of plain white
  BlendMode blend = BlendMode::Alpha;
  float sortDepth = 0;  // metres from the camera, for back-to-front order
};

struct SceneLight {
  bool present = false;
  Vector3 direction{0, -1, 0};  // the way the light travels
  Color color = Color::white();
  float intensity = 1;
  bool shadows = false;
  float shadowStrength = 0.8f;
};

struct SceneEnvironment {
  Color ambientSky, ambientGround, skyTop, skyHorizon, skyGround;
  bool fog = false;
  Color fogColor;
  float fogStart = 30, fogEnd = 120;
  float shadowDistance = 40;
  bool smoothEdges = false;  // an edge-smoothing pass over the drawn scene
};

struct CameraView {
  Matrix4x4 view, projection;
  Vector3 position, forward;
  float nearClip = 0.3f, farClip = 1000, fieldOfView = 60;
  bool clearColor = true, skybox = true, clearDepth = true;
  Color background;
  std::vector<MeshDraw> meshes;
  std::vector<SpriteBatch> sprites;
};

struct FrameScene {
  int width = 0, height = 0;  // pixels
  SceneLight light;
  SceneEnvironment environment;
  std::vector<CameraView> views;  // in drawing order
  // Shadow maps are kept per set and view: a second picture drawn each frame (a
  // picture in a picture) takes a set of its own, or each would read the other's.
  size_t shadowSet = 0;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool draws() const = 0;
  virtual void Draw(const FrameScene& frame) = 0;
  // A GL texture name for a texture (HUD images); 0 when nothing is drawn.
  virtual unsigned TextureHandle(const Texture&) { return 0; }
  virtual std::string rendererName() const = 0;
};

// Headless: cameras, HUD and particles work; nothing is drawn.
class NullBackend : public RenderBackend {
 public:
  bool draws() const override { return false; }
  void Draw(const FrameScene&) override {}
  std::string rendererName() const override { return "none (headless)"; }
};

}  // namespace rf
