/*
 * Implements the particle component: JSON codecs for its field types, registration, preset
 * filling, playback control and the simulation. Awake seeds the generator and applies the preset,
 * Play then starts a cycle, and each Update passes the frame time to Simulate, which first emits
 * and then moves, ages and removes particles. Playback state and the separate emitting_ flag work
 * together: a system that has stopped emitting still simulates the particles it has, and only
 * Paused freezes them.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "engine/render/particle_preset.h"

namespace rf {

// ---------------------------------------------------------------- codecs

Json Codec<MinMax>::Dump(MinMax v) {
  // Equal ends are written as a single number, a form Load reads back to the same pair.
  if (v.min == v.max) return codec::Number(v.min);
  return Json::array({codec::Number(v.min), codec::Number(v.max)});
}

Status Codec<MinMax>::Load(const Json& j, MinMax& out, RefResolver*) {
  if (j.is_number()) return out = MinMax(j.get<float>()), Status{};
  float v[2];
  Status s = codec::ReadFloats(j, v, 2, 2, "a number or [min, max]");
  if (s) out = MinMax(v[0], v[1]);
  return s;
}

Json Codec<ColorChoice>::Dump(const ColorChoice& v) {
  if (v.colors.size() == 1) return Codec<Color>::Dump(v.colors[0]);
  Json a = Json::array();
  for (auto& c : v.colors) a.push_back(Codec<Color>::Dump(c));
  return a;
}

Status Codec<ColorChoice>::Load(const Json& j, ColorChoice& out, RefResolver* refs) {
  // The first element tells the forms apart: [1, 0, 0, 1] is one colour, [[1, 0, 0, 1]] is a list.
  if (j.is_array() && !j.empty() && j[0].is_array()) {
    ColorChoice c;
    // Drops the white entry the constructor puts in.
    c.colors.clear();
    Status s = Codec<std::vector<Color>>::Load(j, c.colors, refs);
    if (s) out = c;
    return s;
  }
  Color one;
  Status s = Codec<Color>::Load(j, one, refs);
  if (!s) return Error{"expected a colour [r, g, b, a] or a list of colours"};
  out.colors = {one};
  return {};
}

Status Codec<ParticleBurst>::Load(const Json& j, ParticleBurst& out, RefResolver* refs) {
  if (!j.is_object()) return codec::Expected("{\"time\": seconds, \"count\": n}", j);
  ParticleBurst b;
  for (auto& [key, value] : j.items()) {
    Status s = key == "time"    ? Codec<float>::Load(value, b.time, refs)
               : key == "count" ? Codec<int>::Load(value, b.count, refs)
                                : Status{Error{"unknown key (time, count)"}};
    if (!s) return Error{"." + key + ": " + s.error()};
  }
  out = b;
  return {};
}

// ---------------------------------------------------------------- registration

namespace {
// Converts a pointer to a ParticleSettings member into one to a ParticleSystem member, deducing
// the field type, so that inherited fields register like the class's own.
template <class M>
M ParticleSystem::*Field(M ParticleSettings::*m) {
  return m;
}
}  // namespace

RF_COMPONENT(ParticleSystem, Behaviour) {
  t.field("preset", &ParticleSystem::preset);
  t.field("playOnAwake", &ParticleSystem::playOnAwake);
  t.field("randomSeed", &ParticleSystem::randomSeed);
  t.field("material", &ParticleSystem::material);
#define RF_REGISTER_PARTICLE_FIELD(f) t.field(#f, Field(&ParticleSettings::f));
  RF_PARTICLE_FIELDS(RF_REGISTER_PARTICLE_FIELD)
#undef RF_REGISTER_PARTICLE_FIELD
  t.op("Play", &ParticleSystem::PlayOp);
  t.op("Stop", &ParticleSystem::StopOp);
  t.op("Emit", &ParticleSystem::Emit);
  t.op("ApplyPreset", &ParticleSystem::ApplyPreset);
}

// ---------------------------------------------------------------- presets

void ParticleSystem::ApplyPreset(const std::string& name) {
  auto found = engine().FindAsset("particles/" + name);
  auto* preset = found ? dynamic_cast<ParticlePreset*>(*found) : nullptr;
  if (!preset) {
    Debug::LogError(PathOf(gameObject()) + ": ParticleSystem preset '" + name +
                    "': " + (found ? "not a particle preset" : found.error()));
    return;
  }
  // A field counts as unset when it equals its default, so a scene value of 5 for startSpeed still
  // gives way to the preset. Fields filled by one preset with other values are in turn kept when a
  // second is applied.
  const ParticleSettings defaults;
  const ParticleSettings& chosen = preset->settings;
#define RF_FILL_FROM_PRESET(f) \
  if (f == defaults.f) f = chosen.f;
  RF_PARTICLE_FIELDS(RF_FILL_FROM_PRESET)
#undef RF_FILL_FROM_PRESET
}

// ---------------------------------------------------------------- life cycle

void ParticleSystem::Awake() {
  // A seed set in the scene is kept as it is; a derived one follows the run's seed.
  rng_ = randomSeed != 0 ? static_cast<uint32_t>(randomSeed)
                         : engine().SeedFor(0x9E3779B9u ^ static_cast<uint32_t>(instanceId()));
  // Must come before Play, which copies startDelay into delay_.
  if (!preset.empty()) ApplyPreset(preset);
}

void ParticleSystem::OnEnable() {
  // Children are left out, since each system follows its own playOnAwake.
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  state_ = State::Stopped;
  emitting_ = false;
  particles_.clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject().GetComponentsInChildren<ParticleSystem>();
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren)) {
    if (ps->state_ == State::Playing) continue;
    // Only a stopped system starts a new cycle; a paused one resumes with its time, remaining
    // delay and carry intact.
    if (ps->state_ == State::Stopped) {
      ps->time_ = 0;
      ps->delay_ = ps->startDelay;
      ps->rateCarry_ = 0;
    }
    ps->state_ = State::Playing;
    ps->emitting_ = true;
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  for (ParticleSystem* ps : Family(withChildren)) {
    ps->state_ = State::Stopped;
    ps->emitting_ = false;
    // Without clearing, the live particles go on moving until their lifetimes run out.
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps->particles_.clear();
  }
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren))
    if (ps->state_ == State::Playing) ps->state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren)) ps->particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

// ---------------------------------------------------------------- simulation

float ParticleSystem::Random01() {
  // A xorshift step. The state must not be zero, because zero maps to itself.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1).
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::EmitOne() {
  // At the cap nothing is emitted and no random number is drawn.
  if (particleCount() >= maxParticles) return;
  Vector3 pos, dir;
  float phi = Random01() * 2 * Mathf::PI;
  switch (shape) {
    case ParticleShape::Cone: {
      // The square root spreads points evenly over the disc. Tilt grows with r, so at shapeAngle
      // 25 a particle halfway out leans 12.5 degrees; with no radius, tilt gets a draw of its own.
      float r = std::sqrt(Random01());
      float tilt = shapeAngle * Mathf::Deg2Rad * (shapeRadius > 0 ? r : Random01());
      pos = {std::cos(phi) * r * shapeRadius, 0, std::sin(phi) * r * shapeRadius};
      dir = {std::sin(tilt) * std::cos(phi), std::cos(tilt), std::sin(tilt) * std::sin(phi)};
      break;
    }
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      // A uniform height and a uniform angle give directions spread evenly over the sphere; the
      // cube root below does the same for the volume.
      float z = Random01() * 2 - 1, s = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = {s * std::cos(phi), z, s * std::sin(phi)};
      if (shape == ParticleShape::Hemisphere) dir.y = std::fabs(dir.y);
      pos = dir * (shapeRadius * std::cbrt(Random01()));
      break;
    }
    case ParticleShape::Box:
      // shapeRadius is half the side here: 1 fills a box 2 m wide.
      pos = Vector3{Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1} * shapeRadius;
      dir = Vector3::up();
      break;
  }
  Particle p;
  p.velocity = dir * Pick(startSpeed);
  p.position = pos;
  // World particles are converted once, at birth, and no longer follow the emitter.
  if (simulationSpace == ParticleSpace::World) {
    p.position = transform().TransformPoint(pos);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  const auto& colors = startColor.colors;
  p.color =
      colors.empty()
          ? Color::white()
          : colors[std::min(colors.size() - 1, static_cast<size_t>(Random01() * colors.size()))];
  // Pick draws even when both ends are equal. Changing the order or number of draws changes what a
  // given seed produces.
  p.size = Pick(startSize);
  p.rotation = Pick(startRotation);
  p.angularVelocity = Pick(angularVelocity);
  p.lifetime = std::max(0.001f, Pick(startLifetime));
  particles_.push_back(p);
}

void ParticleSystem::RunEmission(float from, float to) {
  // The half-open range lets adjoining steps share an end without firing a burst twice.
  for (auto& b : bursts)
    if (b.time >= from && b.time < to) Emit(b.count);
  // At 10 per second and steps of 0.016 s, each step adds 0.16; the seventh reaches 1.12, emits
  // one particle and carries 0.12 on.
  rateCarry_ += rateOverTime * (to - from);
  int n = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(n);
  Emit(n);
}

void ParticleSystem::Simulate(float dt) {
  if (state_ == State::Paused || dt <= 0) return;
  if (state_ == State::Playing && emitting_) {
    float left = dt;
    // The delay uses up only its share: with 0.01 s left and a step of 0.016 s, emission runs for
    // 0.006 s.
    float waited = std::min(delay_, left);
    delay_ -= waited;
    left -= waited;
    // The lower limit keeps the loop below advancing when duration is zero.
    const float cycle = std::max(0.01f, duration);
    while (left > 0 && emitting_) {
      // Steps are cut at the end of the cycle. With a cycle of 1 s, time_ 0.99 and 0.03 s left,
      // emission covers 0.99 to 1, then 0 to 0.02 if looping.
      float step = std::min(left, cycle - time_);
      RunEmission(time_, time_ + step);
      time_ += step;
      left -= step;
      // The tolerance catches sums that rounding leaves just short of the cycle.
      if (time_ >= cycle - 1e-6f) {
        if (loop)
          time_ = 0;
        else
          emitting_ = false;
      }
    }
  }
  const float gravity = -9.81f * gravityModifier * dt;
  // Clamped so that strong drag stops a particle instead of reversing it: drag 2 over 0.6 s would
  // give -0.2.
  const float keep = std::max(0.0f, 1 - drag * dt);
  // Particles emitted in this call also advance by the full dt.
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y += gravity;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  // A system that does not loop counts as playing until its last particle is gone; after that,
  // Play starts afresh.
  if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == ParticleSpace::World ? p.position
                                                 : transform().TransformPoint(p.position);
}

}  // namespace rf
