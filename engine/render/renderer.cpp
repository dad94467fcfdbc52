/*
 * Registers the mesh components' scene fields and settles which mesh and material a renderer uses.
 * A MeshFilter prefers a mesh set from code, then the hull of its points, then the primitive. A
 * Renderer hands out its shared material as it is, or clones it on request and puts the clone in
 * the slot, so later draws use it.
 */
#include "engine/render/renderer.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"

namespace rf {

RF_COMPONENT(MeshFilter, Component) {
  t.field("mesh", &MeshFilter::mesh);
  t.field("convexPoints", &MeshFilter::convexPoints);
}

RF_COMPONENT(Renderer, Behaviour) {
  t.field("materials", &Renderer::sharedMaterials);
  t.field("castShadows", &Renderer::castShadows);
  t.field("receiveShadows", &Renderer::receiveShadows);
}
RF_COMPONENT(MeshRenderer, Renderer) {}
RF_COMPONENT(SkinnedMeshRenderer, Renderer) {
  t.field("bones", &SkinnedMeshRenderer::bones);
  t.field("body", &SkinnedMeshRenderer::body);
  t.field("sleeves", &SkinnedMeshRenderer::sleeves);
  t.field("trouserLegs", &SkinnedMeshRenderer::trouserLegs);
  t.field("maxBoneLength", &SkinnedMeshRenderer::maxBoneLength);
  t.field("boneRadius", &SkinnedMeshRenderer::boneRadius);
}

std::shared_ptr<const Mesh> MeshFilter::sharedMesh() {
  if (made_) return made_;
  if (convexPoints.empty()) return PrimitiveMesh(mesh);
  // The points are remembered before the hull is built, so a bad set is neither rebuilt nor logged
  // again until it changes.
  if (convexPoints != hullOf_) {
    hullOf_ = convexPoints;
    auto hull = ConvexHullMesh(convexPoints);
    if (hull) {
      hull_ = *hull;
    } else {
      hull_.reset();
      Debug::LogError(PathOf(gameObject()) + ": MeshFilter convexPoints: " + hull.error());
    }
  }
  return hull_ ? hull_ : PrimitiveMesh(mesh);
}

Material* Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
}

void Renderer::setSharedMaterial(Material* m) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(m);
  else
    sharedMaterials[0] = m;
}

// A slot that already points at one of this renderer's copies is returned unchanged. An empty slot
// gets a default material. Copies stay in instances_ even after their slot is replaced, so
// pointers handed out last as long as the renderer.
Material* Renderer::OwnCopy(size_t i) {
  Material* current = sharedMaterials[i].get();
  for (auto& own : instances_)
    if (own.get() == current) return current;
  auto copy = current ? current->Clone() : std::make_unique<Material>();
  Material* raw = copy.get();
  instances_.push_back(std::move(copy));
  sharedMaterials[i] = raw;
  return raw;
}

Material* Renderer::material() {
  // OwnCopy indexes the list, so it needs a slot to fill.
  if (sharedMaterials.empty()) sharedMaterials.push_back(nullptr);
  return OwnCopy(0);
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(OwnCopy(i));
  return out;
}

GameObject& CreatePrimitive(Engine& engine, PrimitiveType type, std::string name) {
  GameObject& go = engine.CreateObject(name.empty() ? EnumName(type) : std::move(name));
  go.AddComponent<MeshFilter>().mesh = type;
  go.AddComponent<MeshRenderer>();
  return go;
}

}  // namespace rf
