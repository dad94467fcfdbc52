// Things that draw meshes: MeshFilter picks the mesh, MeshRenderer draws it,
// SkinnedMeshRenderer draws a ragdoll's skin: the body named by `body` bent over
// its bones, or a capsule along each bone when it names none. `materials` in a
// scene file are the shared materials.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/enum_codec.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace rf {

class Engine;

template <>
struct EnumNames<PrimitiveType> {
  static constexpr std::pair<PrimitiveType, const char*> values[] = {
      {PrimitiveType::Cube, "Cube"},       {PrimitiveType::Sphere, "Sphere"},
      {PrimitiveType::Capsule, "Capsule"}, {PrimitiveType::Cylinder, "Cylinder"},
      {PrimitiveType::Plane, "Plane"},     {PrimitiveType::Quad, "Quad"}};
};
template <>
struct Codec<PrimitiveType> : NamedEnumCodec<PrimitiveType> {};

class MeshFilter : public Component {
 public:
  PrimitiveType mesh = PrimitiveType::Cube;
  std::vector<Vector3> convexPoints;  // when given, the mesh is their convex hull

  // The mesh to draw; a bad point set logs an error once and falls back to the primitive.
  std::shared_ptr<const Mesh> sharedMesh();
  // A mesh made in code (a kit's deforming body) drawn in place of the above; null: none.
  // Not a field: a copy of the object draws its own.
  void setMesh(std::shared_ptr<const Mesh> m) { made_ = std::move(m); }

 private:
  std::shared_ptr<const Mesh> made_;
  std::shared_ptr<const Mesh> hull_;
  std::vector<Vector3> hullOf_;
};

class Renderer : public Behaviour {
 public:
  std::vector<Ref<Material>> sharedMaterials;
  bool castShadows = true;
  bool receiveShadows = true;

  Material* sharedMaterial() const;
  void setSharedMaterial(Material* m);
  // This renderer's own copy of its first material, made on first use; changing it
  // changes this renderer only.
  Material* material();
  void setMaterial(Material* m) { setSharedMaterial(m); }
  // Own copies of every material.
  std::vector<Material*> materials();
  // Replaces the whole list (how the ragdoll's skin turns grey).
  void setMaterials(const std::vector<Ref<Material>>& list) { sharedMaterials = list; }
  bool isVisible() const { return enabled() && gameObject().activeInHierarchy(); }

 private:
  Material* OwnCopy(size_t index);
  std::vector<std::unique_ptr<Material>> instances_;
};

class MeshRenderer : public Renderer {};

class SkinnedMeshRenderer : public Renderer {
 public:
  std::vector<Ref<Transform>> bones;
  // The rig whose body to draw (content/rigs/NAME.json), with how far down the limbs
  // its clothes reach (0 to 1); empty: capsules.
  std::string body;
  float sleeves = 1, trouserLegs = 1;
  float boneRadius = 0.08f;  // metres
  // A bone farther than this from its child (a limb torn off) shows as a ball; 0: no limit.
  float maxBoneLength = 0;  // metres
};

// A MeshFilter and MeshRenderer with the given primitive, as a new root object.
GameObject& CreatePrimitive(Engine& engine, PrimitiveType type, std::string name = "");

}  // namespace rf
