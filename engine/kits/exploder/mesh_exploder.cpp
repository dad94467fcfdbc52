/*
 * Replaces the look of an object with a grid of flying cubes that fill the box of its mesh bounds;
 * the mesh triangles themselves are not cut. Explode measures the box, then creates, places and
 * throws one cube per cell, drawing its random numbers from a single Dice. The cubes share one
 * material, owned jointly through the MeshExploderPiece on each of them.
 */
#include "engine/kits/exploder/mesh_exploder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_api.h"
#include "engine/physics/physics.h"
#include "engine/reflect/register.h"
#include "engine/render/renderer.h"

namespace rf {

namespace {

// A small repeatable generator: the same seed gives the same throw everywhere.
struct Dice {
  uint32_t state;
  // Xorshift never leaves a state of 0, so the added 1 makes seed 0 start from 1.
  explicit Dice(int seed) : state(static_cast<uint32_t>(seed) * 2654435761u + 1u) {}
  // Only the low 24 bits are used, as many as a float holds exactly; both 0 and 1 can come out.
  float Next() {  // 0..1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
  }
  // Picks points in a cube and keeps those inside the unit ball, which favours no direction as the
  // cube's corners would. Points very near the middle are skipped because their direction is
  // unreliable. The number of draws varies from call to call.
  Vector3 Direction() {
    for (;;) {
      Vector3 v{Next() * 2 - 1, Next() * 2 - 1, Next() * 2 - 1};
      float m = v.sqrMagnitude();
      if (m > 1e-4f && m <= 1) return v / std::sqrt(m);
    }
  }
};

struct Block {
  Vector3 localMin, localMax;  // the mesh bounds, in the object's space
};

// Without a mesh the object counts as a unit cube around its origin.
Block BoundsOf(GameObject& go) {
  if (auto* filter = go.GetComponent<MeshFilter>())
    if (auto mesh = filter->sharedMesh()) return {mesh->boundsMin, mesh->boundsMax};
  return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
}

}  // namespace

std::vector<GameObject*> MeshExploder::Explode() {
  GameObject& self = gameObject();
  auto* renderer = self.GetComponent<Renderer>();
  if (!renderer && !self.GetComponent<MeshFilter>()) {
    Debug::LogWarning("MeshExploder on '" + self.name + "': no mesh to explode");
    return {};
  }
  // At most 8 per axis, which caps one explosion at 512 bodies.
  int n = std::clamp(piecesPerAxis, 1, 8);
  Block b = BoundsOf(self);
  Transform& t = self.transform();
  Vector3 cell = (b.localMax - b.localMin) / static_cast<float>(n);
  Vector3 centre = t.TransformPoint((b.localMin + b.localMax) * 0.5f);
  // The size is in world units, since the pieces do not inherit the object's scale. A unit cube at
  // scale 1 cut in 3 gives 0.333 * 0.9 = 0.3 per side.
  Vector3 pieceScale =
      Vector3::Scale(Vector3::Scale(cell, t.lossyScale()), Vector3::one() * pieceFill);

  // One copy of the object's look for all pieces, alive as long as one of them is.
  std::shared_ptr<Material> look;
  if (renderer && renderer->sharedMaterial())
    look = std::shared_ptr<Material>(renderer->material()->Clone());
  auto sourceColliders = self.GetComponentsInChildren<Collider>(true);

  Dice dice(static_cast<int>(engine().SeedFor(static_cast<uint32_t>(seed))));
  std::vector<GameObject*> pieces;
  for (int ix = 0; ix < n; ++ix)
    for (int iy = 0; iy < n; ++iy)
      for (int iz = 0; iz < n; ++iz) {
        // The half puts the piece in the middle of its cell: from -0.5 to 0.5 in three cells, the
        // first centre is at -0.333.
        Vector3 local = b.localMin + Vector3::Scale(cell, {ix + 0.5f, iy + 0.5f, iz + 0.5f});
        GameObject& piece = CreatePrimitive(engine(), PrimitiveType::Cube, self.name + " piece");
        piece.layer = self.layer;
        piece.transform().SetPositionAndRotation(t.TransformPoint(local), t.rotation());
        piece.transform().setLocalScale(pieceScale);
        if (look) {
          piece.AddComponent<MeshExploderPiece>().look = look;
          piece.GetComponent<MeshRenderer>()->setSharedMaterial(look.get());
        }
        auto& collider = piece.AddComponent<BoxCollider>();
        // The pieces start inside the object, so without this its own colliders would push them
        // about.
        for (Collider* c : sourceColliders) Physics::IgnoreCollision(collider, *c);
        auto& body = piece.AddComponent<Rigidbody>();
        body.setMass(pieceMass);
        Vector3 out = piece.transform().position() - centre;
        // With an odd count the middle piece sits on the centre and has no outward direction, so
        // it gets a random one.
        Vector3 dir = out.sqrMagnitude() > 1e-8f ? out.normalized() : dice.Direction();
        // Jitter only slows a piece down: speed 6 with jitter 0.4 gives 3.6 to 6.
        float speed = explosionSpeed * (1 - Mathf::Clamp01(speedJitter) * dice.Next());
        body.setVelocity(dir * speed + Vector3::up() * upwardSpeed);
        body.setAngularVelocity(dice.Direction() * (maxSpin * dice.Next() * Mathf::Deg2Rad));
        // The returned pointers must not be used after this time has passed.
        Destroy(&piece, pieceLifetime);
        pieces.push_back(&piece);
      }
  return pieces;
}

RF_COMPONENT(MeshExploder, Behaviour) {
  t.field("piecesPerAxis", &MeshExploder::piecesPerAxis);
  t.field("explosionSpeed", &MeshExploder::explosionSpeed);
  t.field("speedJitter", &MeshExploder::speedJitter);
  t.field("upwardSpeed", &MeshExploder::upwardSpeed);
  t.field("maxSpin", &MeshExploder::maxSpin);
  t.field("pieceMass", &MeshExploder::pieceMass);
  t.field("pieceLifetime", &MeshExploder::pieceLifetime);
  t.field("pieceFill", &MeshExploder::pieceFill);
  t.field("seed", &MeshExploder::seed);
  t.op("Explode", &MeshExploder::Explode);
}

// The look is not registered as a field; Explode sets it in code.
RF_COMPONENT(MeshExploderPiece, Component) {}

}  // namespace rf
