// A jelly-like body on Bullet's soft-body solver: a closed skin of particles
// joined by links and held to its volume, stepped with the rigid bodies and
// colliding with every solid. The object follows its centre; a MeshFilter on
// the object is given the deformed skin to draw.
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

class btSoftBody;

namespace rf {

struct Mesh;

class SoftBody : public Behaviour, public StepListener {
 public:
  SoftBody();
  ~SoftBody() override;

  float radius = 0.5f;         // metres, of the ball it starts as, times the object's scale
  int particles = 80;          // on its skin; 8 at least
  float mass = 2;              // kg, shared evenly by the particles
  float stiffness = 0.9f;      // 0..1: how hard the links keep their length
  float volumeStiffness = 30;  // how hard it keeps its volume
  float shapeMatching = 0.2f;  // 0..1: pull back toward the rest shape each step
  float damping = 0.05f;       // 0..1: share of each particle's speed lost per step
  float friction = 0.6f;       // 0..1 against solids
  float margin = 0.04f;        // metres of contact skin around the particles
  int iterations = 4;          // position-solver passes per step

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void AfterStep(float dt) override;
  void CheckContent(std::vector<ContentProblem>& out) const override;

  // Particles: none until the body is in a physics world.
  bool simulated() const { return body_ != nullptr; }
  int ParticleCount() const;
  Vector3 ParticlePosition(int i) const;
  Vector3 ParticleVelocity(int i) const;
  float ParticleMass(int i) const;
  // Newtons on one particle, acting in the next physics step.
  void AddParticleForce(int i, Vector3 force);
  // A held particle is moved only by SetParticleVelocity: the skin's links and its
  // volume give way to it instead of pulling it back. Letting go restores its mass.
  void HoldParticle(int i, bool held);
  void SetParticleVelocity(int i, Vector3 velocity);
  // The particle nearest to `point`, -1 when there is none; `distance` in metres.
  int NearestParticle(Vector3 point, float& distance) const;
  Vector3 centre() const;
  btSoftBody* bulletBody() const { return body_.get(); }

 private:
  void Build(PhysicsWorld& world);
  void Release();
  void UpdateMesh();

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btSoftBody> body_;
  std::vector<uint32_t> triangles_;  // wound for the renderer, fixed at build
  std::vector<Vector2> uv_;
  std::vector<std::pair<int, float>> held_;  // particle, its inverse mass before
  bool moved_ = false;
};

}  // namespace rf
