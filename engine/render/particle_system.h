// CPU particle effects drawn as camera-facing billboards. A `preset` (a file
// content/particles/NAME.json: confetti, sparks, smoke, explosion, fire) fills
// in every field the scene left at its default when the object wakes; fields
// set to other values win over the preset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/enum_codec.h"
#include "engine/render/material.h"

namespace rf {

// A constant, or a value picked at random between two constants.
struct MinMax {
  float min = 0, max = 0;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}
  MinMax(float a, float b) : min(a), max(b) {}
  bool operator==(const MinMax&) const = default;
};
template <>
struct Codec<MinMax> : PlainCopy<MinMax> {
  static constexpr const char* name = "MinMax";
  static Json Dump(MinMax v);
  static Status Load(const Json& j, MinMax& out, RefResolver*);
};

// One colour, or a list to pick from at random for each particle.
struct ColorChoice {
  ColorChoice() : colors(1, Color::white()) {}
  std::vector<Color> colors;
  bool operator==(const ColorChoice&) const = default;
};
template <>
struct Codec<ColorChoice> : PlainCopy<ColorChoice> {
  static constexpr const char* name = "ColorChoice";
  static Json Dump(const ColorChoice& v);
  static Status Load(const Json& j, ColorChoice& out, RefResolver*);
};

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 10;
  bool operator==(const ParticleBurst&) const = default;
};
template <>
struct Codec<ParticleBurst> : PlainCopy<ParticleBurst> {
  static constexpr const char* name = "Burst";
  static Json Dump(const ParticleBurst& b) { return {{"time", b.time}, {"count", b.count}}; }
  static Status Load(const Json& j, ParticleBurst& out, RefResolver*);
};

enum class ParticleShape { Cone, Sphere, Hemisphere, Box };
enum class ParticleRenderMode { Billboard, Stretch };
enum class ParticleSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
template <>
struct EnumNames<ParticleShape> {
  static constexpr std::pair<ParticleShape, const char*> values[] = {
      {ParticleShape::Cone, "Cone"},
      {ParticleShape::Sphere, "Sphere"},
      {ParticleShape::Hemisphere, "Hemisphere"},
      {ParticleShape::Box, "Box"}};
};
template <>
struct Codec<ParticleShape> : NamedEnumCodec<ParticleShape> {};
template <>
struct EnumNames<ParticleRenderMode> {
  static constexpr std::pair<ParticleRenderMode, const char*> values[] = {
      {ParticleRenderMode::Billboard, "Billboard"}, {ParticleRenderMode::Stretch, "Stretch"}};
};
template <>
struct Codec<ParticleRenderMode> : NamedEnumCodec<ParticleRenderMode> {};
template <>
struct EnumNames<ParticleSpace> {
  static constexpr std::pair<ParticleSpace, const char*> values[] = {
      {ParticleSpace::Local, "Local"}, {ParticleSpace::World, "World"}};
};
template <>
struct Codec<ParticleSpace> : NamedEnumCodec<ParticleSpace> {};

// Every tunable of an effect; X(name) for each, so presets and registration share one list.
#define RF_PARTICLE_FIELDS(X)                                                                   \
  X(duration)                                                                                   \
  X(loop)                                                                                       \
  X(startDelay)                                                                                 \
  X(startLifetime)                                                                              \
  X(startSpeed)                                                                                 \
  X(startSize) X(startRotation) X(angularVelocity) X(startColor) X(colorOverLifetime)           \
      X(sizeOverLifetime) X(gravityModifier) X(drag) X(maxParticles) X(rateOverTime) X(bursts)  \
          X(shape) X(shapeRadius) X(shapeAngle) X(simulationSpace) X(renderMode) X(lengthScale) \
              X(softEdges) X(additive)

struct ParticleSettings {
  float duration = 5;  // seconds of one emission cycle
  bool loop = true;
  float startDelay = 0;        // seconds
  MinMax startLifetime = 5;    // seconds
  MinMax startSpeed = 5;       // metres per second
  MinMax startSize = 1;        // metres
  MinMax startRotation = 0;    // degrees
  MinMax angularVelocity = 0;  // degrees per second
  ColorChoice startColor;
  Color colorOverLifetime = Color::white();  // multiplier reached at the end of life
  float sizeOverLifetime = 1;                // size multiplier reached at the end of life
  float gravityModifier = 0;                 // times 9.81 m/s^2 downwards
  float drag = 0;                            // velocity lost per second, 0..
  int maxParticles = 1000;
  float rateOverTime = 10;  // particles per second
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;  // the cone opens around the emitter's up axis
  float shapeRadius = 1;                      // metres
  float shapeAngle = 25;                      // degrees
  ParticleSpace simulationSpace = ParticleSpace::Local;
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  float lengthScale = 0.05f;  // Stretch: extra length per metre per second of speed
  bool softEdges = true;      // round soft dots; false: hard squares (confetti)
  bool additive = false;      // glowing blend (fire, sparks)
};

struct Particle {
  Vector3 position;  // world metres, or local metres in Local space
  Vector3 velocity;
  Color color;
  float size = 1;
  float rotation = 0;         // degrees
  float angularVelocity = 0;  // degrees per second
  float lifetime = 1;
  float age = 0;
};

class ParticleSystem : public Behaviour, public ParticleSettings {
 public:
  std::string preset;
  bool playOnAwake = true;
  int randomSeed = 0;      // 0: derived from the object
  Ref<Material> material;  // optional: its _Color tints and _MainTex textures the particles

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int count);
  // Fills every field still at its default from the preset "particles/NAME";
  // a preset that does not load is logged as an error and changes nothing.
  void ApplyPreset(const std::string& name);
  // Advances by dt seconds of game time.
  void Simulate(float dt);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }  // seconds into the current cycle
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's position in world metres.
  Vector3 WorldPosition(const Particle& p) const;

  // Operations by name (no arguments) for events and buttons.
  void PlayOp() { Play(); }
  void StopOp() { Stop(); }

 private:
  enum class State { Stopped, Playing, Paused };
  std::vector<ParticleSystem*> Family(bool withChildren);
  float Random01();
  float Pick(MinMax m) { return m.min + (m.max - m.min) * Random01(); }
  void EmitOne();
  void RunEmission(float from, float to);

  std::vector<Particle> particles_;
  State state_ = State::Stopped;
  bool emitting_ = false;
  float time_ = 0;       // seconds into the current cycle
  float delay_ = 0;      // start delay still to wait, seconds
  float rateCarry_ = 0;  // fractional particles owed by rateOverTime
  uint32_t rng_ = 0;
};

}  // namespace rf
