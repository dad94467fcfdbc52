// The render system: each frame it gathers cameras, the sun, renderers, lines
// and particles and hands them to the backend (GL, or null when headless).
//
//   auto backend = rf::CreateRenderBackend(*window);  // GL, or null when headless
//   engine.AddSystem<rf::RenderSystem>(*window, std::move(*backend));
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/render_backend.h"
#include "engine/render/skin_mesh.h"
#include "engine/render/window.h"

namespace rf {

class Material;
class Renderer;
class SkinnedMeshRenderer;

// Builds the body a skin names (its rig and clothes); the render system keeps each one.
using BodySource = std::function<Result<SkinMesh>(const SkinnedMeshRenderer& skin)>;
// Whether a skin's bone still hangs on its parent (its joint, where it has one).
using BoneLinkTest = std::function<BoneLink(const Transform& bone)>;

Result<std::unique_ptr<RenderBackend>> CreateRenderBackend(Window& window);

class RenderSystem : public EngineSystem {
 public:
  // Registers the material, texture and sprite asset loaders with the current engine.
  RenderSystem(Window& window, std::unique_ptr<RenderBackend> backend);
  ~RenderSystem() override;
  void Render() override;

  Window& window() const { return window_; }
  RenderBackend& backend() const { return *backend_; }
  // What the backend would draw this frame (also used by tests); it lives until the
  // next call, which refills the same lists.
  const FrameScene& BuildFrame() const;
  // The frame BuildFrame made last (empty before the first).
  const FrameScene& lastFrame() const;
  // Where skins that name a body get it; without one they draw capsules.
  void setBodySource(BodySource source) { bodySource_ = std::move(source); }
  // Without one, a bone counts as torn off once it strays from its parent.
  void setBoneLinkTest(BoneLinkTest test) { boneLink_ = std::move(test); }
  BoneLink LinkOf(const Transform& bone) const {
    return boneLink_ ? boneLink_(bone) : BoneLink::ByDistance;
  }
  // The body for a skin, built on first use; null (and an error logged once) when it fails.
  const SkinMesh* BodyFor(const SkinnedMeshRenderer& skin) const;

 private:
  Window& window_;
  std::unique_ptr<RenderBackend> backend_;
  BodySource bodySource_;
  BoneLinkTest boneLink_;
  mutable std::map<std::string, std::unique_ptr<SkinMesh>> bodies_;  // null: failed
  mutable std::string bodyKey_;  // room for a look-up in bodies_
  struct FrameWork;              // what a frame is gathered in, kept from frame to frame
  std::unique_ptr<FrameWork> work_;
  void GatherMeshes(std::vector<MeshDraw>& out) const;
};

// How a material looks to the backend: shader kind, blend, colour, textures.
void ApplyMaterial(const Material* m, MeshDraw& d);
// One draw of `mesh` at `model` in `m`, with the renderer's shadow switches.
MeshDraw DrawFor(const Renderer& r, const Material* m, std::shared_ptr<const Mesh> mesh,
                 Matrix4x4 model);

}  // namespace rf
