/*
 * Builds a Bullet soft body from the fields on enable and frees it on disable, so a field changed
 * in between waits for the next build. Each physics step moves the object to the mean of the
 * particles and sets moved_; LateUpdate then makes one new mesh, however many steps ran. Particles
 * are addressed by their index in Bullet's node list, and an index out of range is ignored or
 * reads as zero. held_ keeps the inverse mass of each held particle until it is let go.
 */
#include "engine/kits/softbody/soft_body.h"

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyHelpers.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_api.h"
#include "engine/physics/bullet_math.h"
#include "engine/reflect/register.h"
#include "engine/render/renderer.h"

namespace rf {

namespace {
// Build raises smaller counts to this; the message in CheckContent spells the number out, so
// change both together.
constexpr int kFewestParticles = 8;

// Null when no engine exists, because Release can run from the destructor during shutdown.
PhysicsWorld* CurrentWorld() {
  return Engine::HasCurrent() ? engine().GetSystem<PhysicsWorld>() : nullptr;
}

// NaN and infinity become 0 and do not reach the solver; 1.7 becomes 1.
float Unit(float v) { return std::isfinite(v) ? Mathf::Clamp(v, 0.0f, 1.0f) : 0.0f; }

// Outward-facing winding for the renderer (clockwise seen from outside, which
// with our axes is Cross(b - a, c - a) pointing out), and a ball's texture map.
void SkinOf(const btSoftBody& body, std::vector<uint32_t>& triangles, std::vector<Vector2>& uv) {
  // Faces point at their nodes, so subtracting the first node's address gives the index.
  const btSoftBody::Node* first = &body.m_nodes[0];
  btVector3 centre(0, 0, 0);
  for (int i = 0; i < body.m_nodes.size(); ++i) centre += body.m_nodes[i].m_x;
  centre /= btScalar(body.m_nodes.size());
  triangles.clear();
  for (int f = 0; f < body.m_faces.size(); ++f) {
    const btSoftBody::Face& face = body.m_faces[f];
    uint32_t a = uint32_t(face.m_n[0] - first), b = uint32_t(face.m_n[1] - first),
             c = uint32_t(face.m_n[2] - first);
    btVector3 pa = face.m_n[0]->m_x, pb = face.m_n[1]->m_x, pc = face.m_n[2]->m_x;
    btVector3 out = (pa + pb + pc) / 3 - centre;
    // out runs from the centre to the middle of the face, which tells inside from outside only
    // while the body is still its starting ellipsoid. Swapping two corners reverses the winding.
    if ((pb - pa).cross(pc - pa).dot(out) < 0) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }
  uv.resize(body.m_nodes.size());
  for (int i = 0; i < body.m_nodes.size(); ++i) {
    btVector3 d = body.m_nodes[i].m_x - centre;
    float len = d.length();
    if (len > 1e-6f) d /= len;
    // Longitude gives u and latitude gives v: a particle straight along +z lands at (0.5, 0.5),
    // one straight up at v = 1. The clamp keeps rounding just past 1 from making asin return NaN.
    uv[i] = {0.5f + std::atan2(d.x(), d.z()) / (2 * Mathf::PI),
             0.5f + std::asin(Mathf::Clamp(d.y(), -1.0f, 1.0f)) / Mathf::PI};
  }
}
}  // namespace

SoftBody::SoftBody() = default;
SoftBody::~SoftBody() { Release(); }

void SoftBody::OnEnable() {
  if (PhysicsWorld* w = CurrentWorld()) Build(*w);
}

void SoftBody::OnDisable() { Release(); }

void SoftBody::Build(PhysicsWorld& world) {
  Release();
  Vector3 scale = transform().lossyScale();
  float r = std::isfinite(radius) && radius > 0 ? radius : 0.5f;
  btVector3 radii(r * std::fabs(scale.x), r * std::fabs(scale.y), r * std::fabs(scale.z));
  // Written as a negation so that a NaN scale is refused as well as a flat one; the object then
  // has no body.
  if (!(radii.x() > 1e-4f && radii.y() > 1e-4f && radii.z() > 1e-4f)) {
    Debug::LogError("SoftBody on '" + PathOf(gameObject()) + "': its scale leaves no volume");
    return;
  }
  int count = std::max(particles, kFewestParticles);
  // Made at the origin with the scale already in the radii, so the transform call below adds only
  // position and rotation.
  body_.reset(btSoftBodyHelpers::CreateEllipsoid(world.softBodyWorldInfo(), btVector3(0, 0, 0),
                                                 radii, count));
  btSoftBody& b = *body_;
  // Bullet divides by this stiffness when it works out the link constants, so 0 is replaced by
  // 0.1.
  b.m_materials[0]->m_kLST = Unit(stiffness) > 0 ? Unit(stiffness) : 0.1f;
  b.m_cfg.kVC = std::isfinite(volumeStiffness) ? std::max(volumeStiffness, 0.0f) : 0.0f;
  b.m_cfg.kMT = Unit(shapeMatching);
  b.m_cfg.kDP = Unit(damping);
  b.m_cfg.kDF = Unit(friction);
  b.m_cfg.piterations = std::max(iterations, 1);
  b.getCollisionShape()->setMargin(std::isfinite(margin) ? std::max(margin, 0.001f) : 0.04f);
  // The particles start with equal masses, so scaling them to the total shares it evenly: 2 kg
  // over 80 particles is 0.025 kg each.
  b.setTotalMass(std::isfinite(mass) && mass > 0 ? mass : 1.0f, false);
  b.transform(bt::ToBt(transform().position(), transform().rotation()));
  // Records the rest volume, and the rest shape only with shape matching on, from the current
  // positions and masses; it has to follow setTotalMass and transform.
  b.setPose(true, b.m_cfg.kMT > 0);
  SkinOf(b, triangles_, uv_);
  world.AddSoftBody(b);
  world.AddStepListener(*this);
  world_ = &world;
  // Gives the first LateUpdate a skin to draw even if no step has run yet.
  moved_ = true;
}

// Does nothing without a body, so OnDisable, the destructor and Build can each call it. The world
// has to let go of the body before it is freed.
void SoftBody::Release() {
  if (!body_) return;
  // A world that went first (the engine shutting down) has let go of the body itself.
  if (world_ && CurrentWorld() == world_) {
    world_->RemoveStepListener(*this);
    world_->RemoveSoftBody(*body_);
  }
  body_.reset();
  // The saved indices belong to the body just freed and would mean other particles in the next
  // one.
  held_.clear();
  world_ = nullptr;
}

void SoftBody::AfterStep(float) {
  if (!body_) return;
  // Only the position follows; the object's rotation stays, and any turning of the body shows in
  // the vertices.
  transform().setPosition(centre());
  moved_ = true;
}

void SoftBody::LateUpdate() {
  if (moved_) UpdateMesh();
}

void SoftBody::UpdateMesh() {
  moved_ = false;
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !body_) return;
  auto mesh = std::make_shared<Mesh>();
  const int n = body_->m_nodes.size();
  const Transform& t = transform();
  mesh->vertices.resize(n);
  // Particles are in world space and the mesh in the object's, so this relies on AfterStep having
  // moved the transform first.
  for (int i = 0; i < n; ++i) mesh->vertices[i] = t.InverseTransformPoint(ParticlePosition(i));
  mesh->normals.assign(n, Vector3::zero());
  for (size_t k = 0; k + 2 < triangles_.size(); k += 3) {
    uint32_t a = triangles_[k], b = triangles_[k + 1], c = triangles_[k + 2];
    // The cross product's length is twice the triangle's area, so large faces weigh more in the
    // summed normals. It points outward because of the winding SkinOf chose.
    Vector3 face = Vector3::Cross(mesh->vertices[b] - mesh->vertices[a],
                                  mesh->vertices[c] - mesh->vertices[a]);
    for (uint32_t v : {a, b, c}) mesh->normals[v] += face;
  }
  for (Vector3& normal : mesh->normals) normal = normal.normalized();
  mesh->uv = uv_;
  mesh->triangles = triangles_;
  mesh->RecalculateBounds();
  filter->setMesh(std::move(mesh));
}

int SoftBody::ParticleCount() const { return body_ ? body_->m_nodes.size() : 0; }

Vector3 SoftBody::ParticlePosition(int i) const {
  return i >= 0 && i < ParticleCount() ? bt::FromBt(body_->m_nodes[i].m_x) : Vector3::zero();
}

Vector3 SoftBody::ParticleVelocity(int i) const {
  return i >= 0 && i < ParticleCount() ? bt::FromBt(body_->m_nodes[i].m_v) : Vector3::zero();
}

float SoftBody::ParticleMass(int i) const {
  if (i < 0 || i >= ParticleCount()) return 0.0f;
  // A held particle has inverse mass 0 in Bullet, so its real mass comes from the saved value: 40
  // gives 0.025 kg.
  for (auto& [index, im] : held_)
    if (index == i) return im > 0 ? 1 / im : 0.0f;
  return body_->getMass(i);
}

void SoftBody::AddParticleForce(int i, Vector3 force) {
  if (i < 0 || i >= ParticleCount() || !force.finite()) return;
  // Bullet skips nodes with inverse mass 0, so a held particle takes no force.
  body_->addForce(bt::ToBt(force), i);
  body_->activate(true);
}

void SoftBody::HoldParticle(int i, bool held) {
  if (i < 0 || i >= ParticleCount()) return;
  auto it = std::find_if(held_.begin(), held_.end(), [i](auto& h) { return h.first == i; });
  btSoftBody::Node& node = body_->m_nodes[i];
  // A second hold on the same particle changes nothing; otherwise the saved inverse mass would be
  // overwritten with 0 and lost.
  if (held && it == held_.end()) {
    held_.push_back({i, node.m_im});
    node.m_im = 0;
  } else if (!held && it != held_.end()) {
    node.m_im = it->second;
    held_.erase(it);
  }
  body_->activate(true);
}

void SoftBody::SetParticleVelocity(int i, Vector3 velocity) {
  if (i < 0 || i >= ParticleCount() || !velocity.finite()) return;
  body_->m_nodes[i].m_v = bt::ToBt(velocity);
  body_->activate(true);
}

int SoftBody::NearestParticle(Vector3 point, float& distance) const {
  distance = std::numeric_limits<float>::infinity();
  if (!point.finite()) return -1;
  int best = -1;
  for (int i = 0; i < ParticleCount(); ++i) {
    float d = Vector3::Distance(point, ParticlePosition(i));
    // A particle whose distance is NaN fails this test and is passed over.
    if (d < distance) distance = d, best = i;  // on a tie the lower index stays
  }
  return best;
}

// A plain mean of positions, in which a held particle counts like the others; without a body it is
// the object's own position.
Vector3 SoftBody::centre() const {
  if (!body_ || body_->m_nodes.size() == 0) return transform().position();
  btVector3 sum(0, 0, 0);
  for (int i = 0; i < body_->m_nodes.size(); ++i) sum += body_->m_nodes[i].m_x;
  return bt::FromBt(sum / btScalar(body_->m_nodes.size()));
}

// Build does not stop on these values: it puts in 0.5 m for the radius and 1 kg for the mass.
void SoftBody::CheckContent(std::vector<ContentProblem>& out) const {
  if (!(std::isfinite(radius) && radius > 0)) out.push_back({"radius", "must be above 0 m"});
  if (particles < kFewestParticles)
    out.push_back({"particles", "fewer than 8 give no closed skin; 8 are used"});
  if (!(std::isfinite(mass) && mass > 0)) out.push_back({"mass", "must be above 0 kg"});
  if (!GetComponent<MeshFilter>() || !GetComponent<MeshRenderer>())
    out.push_back({"", "no MeshFilter and MeshRenderer on its object, so it is never drawn"});
}

RF_COMPONENT(SoftBody, Behaviour) {
  t.field("radius", &SoftBody::radius);
  t.field("particles", &SoftBody::particles);
  t.field("mass", &SoftBody::mass);
  t.field("stiffness", &SoftBody::stiffness);
  t.field("volumeStiffness", &SoftBody::volumeStiffness);
  t.field("shapeMatching", &SoftBody::shapeMatching);
  t.field("damping", &SoftBody::damping);
  t.field("friction", &SoftBody::friction);
  t.field("margin", &SoftBody::margin);
  t.field("iterations", &SoftBody::iterations);
}

}  // namespace rf
