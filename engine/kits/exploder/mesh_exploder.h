// The mesh exploder: blows an object's mesh into flying pieces. The object's
// mesh bounds are cut into piecesPerAxis^3 blocks; each becomes a small body in
// the object's colour and material, thrown outward from the centre with some
// spin, and removed after pieceLifetime seconds of game time. The object itself
// is left alone: the caller destroys or hides it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine.h"

namespace rf {

class Material;

class MeshExploder final : public Behaviour {
 public:
  int piecesPerAxis = 3;     // 27 pieces
  float explosionSpeed = 6;  // m/s outward
  float speedJitter = 0.4f;  // 0..1: share of the speed that varies at random
  float upwardSpeed = 2;     // m/s added upwards
  float maxSpin = 540;       // degrees per second, at most, about a random axis
  float pieceMass = 0.2f;    // kg
  float pieceLifetime = 3;   // seconds
  float pieceFill = 0.9f;    // share of its block a piece fills; the gaps read as cracks
  int seed = 1;              // the same seed (and run seed) throws the same way

  // Creates and throws the pieces (roots of the object's scene) and returns them.
  std::vector<GameObject*> Explode();
};

// On every piece: keeps the pieces' shared copy of the object's material alive.
class MeshExploderPiece final : public Component {
 public:
  std::shared_ptr<Material> look;
};

}  // namespace rf
