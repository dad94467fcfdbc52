/*
 * Turns one raycast per frame into the beam's line, end effect, texture tiling and damage. Start
 * gathers the renderer and particle systems that Update relies on. Update scales the textures,
 * pins the near end of the line, casts the ray and hands the far end to OnHit or OnMiss, which
 * both finish in SetLength. The scales stored there reach the material through ScaleTextures in
 * the next Update.
 */
#include "game/hazards/launchers/laser_beam.h"

#include "engine/core/game_api.h"
#include "engine/physics/physics.h"
#include "engine/reflect/register.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "game/hazards/launchers/laser_hit_target.h"

namespace rf {
template <>
struct Codec<BeamTextureScales> : PlainCopy<BeamTextureScales> {
  static constexpr const char* name = "BeamTextureScales";
  static Json Dump(const BeamTextureScales& v) {
    return Json::array(
        {codec::Number(v.x), codec::Number(v.y), codec::Number(v.z), codec::Number(v.w)});
  }
  // The four floats are read in one run starting at x, so x, y, z and w must stay adjacent and in
  // the order Dump writes them.
  static Status Load(const Json& j, BeamTextureScales& out, RefResolver*) {
    return codec::ReadFloats(j, &out.x, 4, 4, "[main x, main y, noise x, noise y]");
  }
};
}  // namespace rf

using namespace rf;

namespace {

std::vector<Ref<ParticleSystem>> EffectsUnder(const GameObject& go) {
  std::vector<Ref<ParticleSystem>> out;
  for (ParticleSystem* p : go.GetComponentsInChildren<ParticleSystem>()) out.emplace_back(p);
  return out;
}

}  // namespace

void LaserBeam::Start() {
  Laser = GetComponent<LineRenderer>();
  Effects = EffectsUnder(gameObject());
  Hit = HitEffect ? EffectsUnder(*HitEffect) : std::vector<Ref<ParticleSystem>>{};
}

void LaserBeam::Update() {
  ScaleTextures();
  Vector3 from = transform().position();
  if (Laser) Laser->SetPosition(0, from);
  RaycastHit hit;
  if (Physics::Raycast(from, transform().forward(), hit, MaxLength))
    OnHit(hit, from);
  else
    OnMiss(from);
  // A line that starts disabled is switched on only after both its points are set. LaserSaver
  // allows this once, so a line disabled later stays off.
  if (Laser && !Laser->enabled() && !LaserSaver) {
    LaserSaver = true;
    Laser->setEnabled(true);
  }
}

void LaserBeam::ScaleTextures() {
  if (!Laser || !Laser->sharedMaterial()) return;
  Material* m = Laser->material();
  m->SetTextureScale("_MainTex", {Length.x, Length.y});
  m->SetTextureScale("_Noise", {Length.z, Length.w});
}

void LaserBeam::OnHit(const RaycastHit& hit, Vector3 from) {
  if (Laser) Laser->SetPosition(1, hit.point);
  if (HitEffect) {
    Transform& effect = HitEffect->transform();
    effect.setPosition(hit.point + hit.normal * HitOffset);
    // Without the laser's own rotation, the effect faces along the surface normal. The aim point
    // is 1 m out, so HitOffset must stay below 1: at 0.1 the point is still 0.9 m ahead.
    if (useLaserRotation)
      effect.setRotation(transform().rotation());
    else
      effect.LookAt(hit.point + hit.normal);
  }
  for (auto& e : Effects)
    if (e && !e->isPlaying()) e->Play();
  SetLength(Vector3::Distance(from, hit.point));
  if (!hit.collider || !hit.collider->gameObject().CompareTag("ragdoll")) return;
  if (auto* target = hit.collider->GetComponent<LaserHitTarget>()) {
    // Scaling by the frame time keeps the drain independent of frame rate: 30 per second over a
    // 0.02 s frame takes 0.6 health.
    target->TakeDamage(damageOverTime * Time::deltaTime());
    Debug::Log("hitting");
  }
}

void LaserBeam::OnMiss(Vector3 from) {
  Vector3 end = from + transform().forward() * MaxLength;
  if (Laser) Laser->SetPosition(1, end);
  if (HitEffect) HitEffect->transform().setPosition(end);
  for (auto& e : Hit)
    if (e && e->isPlaying()) e->Stop();
  SetLength(MaxLength);
}

// Only x and z follow the beam: at 2 tiles per metre, a 6 m beam gives 12 tiles. The y and w
// scales keep their configured values.
void LaserBeam::SetLength(float metres) {
  Length.x = MainTextureLength * metres;
  Length.z = NoiseTextureLength * metres;
}

void LaserBeam::CheckContent(std::vector<ContentProblem>& out) const {
  if (!GetComponent<LineRenderer>())
    out.push_back({"Laser", "no LineRenderer on the emitter: the laser has no beam to draw"});
  if (!(MaxLength > 0)) out.push_back({"MaxLength", "must be above 0: the beam reaches nowhere"});
  if (!HitEffect) out.push_back({"HitEffect", "no effect where the beam ends"});
}

RF_COMPONENT(LaserBeam, Behaviour) {
  t.field("damageOverTime", &LaserBeam::damageOverTime);
  t.field("HitEffect", &LaserBeam::HitEffect);
  t.field("HitOffset", &LaserBeam::HitOffset);
  t.field("useLaserRotation", &LaserBeam::useLaserRotation);
  t.field("MaxLength", &LaserBeam::MaxLength);
  t.field("Laser", &LaserBeam::Laser);
  t.field("MainTextureLength", &LaserBeam::MainTextureLength);
  t.field("NoiseTextureLength", &LaserBeam::NoiseTextureLength);
  t.field("Length", &LaserBeam::Length);
  t.field("LaserSaver", &LaserBeam::LaserSaver);
  t.field("Effects", &LaserBeam::Effects);
  t.field("Hit", &LaserBeam::Hit);
}
