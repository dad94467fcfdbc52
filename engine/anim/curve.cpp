/*
 * Evaluates keyframed curves and builds them from JSON key lists or presets. A curve is a list of
 * keys with an in and an out tangent, so one formula, Hermite, covers steps, straight lines and
 * eased shapes. Evaluate picks the segment around a time and relies on keys in increasing time
 * order; ParseCurve checks this for key lists, ParsePreset for its two end points.
 */
#include "engine/anim/curve.h"

#include <cmath>
#include <string>

#include "engine/reflect/codecs.h"

namespace rf {

namespace {

// Cubic Hermite on one segment; tangents are scaled by the segment length so
// that they stay "value per unit of time".
float Hermite(const Keyframe& a, const Keyframe& b, float t) {
  float dt = b.time - a.time;
  // An infinite tangent on either side marks a step, which holds the earlier value over the whole
  // segment. This must return before the sum below, where infinity times a weight of 0 would give
  // NaN.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // At s = 0 only h00 is 1 and at s = 1 only h01, so the curve meets both keys. From 0 to 1 with
  // flat tangents, s = 0.25 gives h01 = -0.03125 + 0.1875 = 0.15625, a slow start.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// The list form follows the order of Keyframe's fields. Its two-element version has tangents of 0,
// so such keys ease in and out instead of running straight.
Result<Keyframe> ParseKey(const Json& j) {
  Keyframe k;
  if (j.is_array()) {
    if (j.size() != 2 && j.size() != 4)
      return codec::Expected("[time, value] or [time, value, in, out]", j);
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i) {
      Status s = Codec<float>::Load(j[i], v[i], nullptr);
      if (!s) return Error{"[" + std::to_string(i) + "]: " + s.error()};
    }
    return Keyframe{v[0], v[1], v[2], v[3]};
  }
  if (!j.is_object()) return codec::Expected("a key object or list", j);
  for (auto& [name, value] : j.items()) {
    float* slot = name == "time"         ? &k.time
                  : name == "value"      ? &k.value
                  : name == "inTangent"  ? &k.inTangent
                  : name == "outTangent" ? &k.outTangent
                                         : nullptr;
    if (!slot)
      return Error{"unknown key field '" + name + "' (time, value, inTangent, outTangent)"};
    Status s = Codec<float>::Load(value, *slot, nullptr);
    if (!s) return Error{name + ": " + s.error()};
  }
  if (!j.contains("time") || !j.contains("value")) return Error{"a key needs time and value"};
  return k;
}

Status ReadPoint(const Json& j, const char* name, float& t, float& v) {
  if (!j.contains(name)) return Error{std::string("missing '") + name + "' [time, value]"};
  float p[2];
  Status s = codec::ReadFloats(j[name], p, 2, 2, "[time, value]");
  if (!s) return Error{std::string(name) + ": " + s.error()};
  t = p[0];
  v = p[1];
  return {};
}

Result<AnimationCurve> ParsePreset(const Json& j) {
  if (!j["preset"].is_string())
    return Error{"preset: " + codec::Expected("a text", j["preset"]).message};
  std::string preset = j["preset"].get<std::string>();
  // With from and to left out, the curve runs from value 0 at time 0 to value 1 at time 1.
  float t0 = 0, v0 = 0, t1 = 1, v1 = 1;
  for (auto& [name, _] : j.items())
    if (name != "preset" && name != "from" && name != "to")
      return Error{"unknown field '" + name + "' (preset, from, to)"};
  if (j.contains("from"))
    if (Status s = ReadPoint(j, "from", t0, v0); !s) return Error{s.error()};
  if (j.contains("to"))
    if (Status s = ReadPoint(j, "to", t1, v1); !s) return Error{s.error()};
  // Tested once the defaults are filled in: "from": [2, 5] alone fails, because the end stays at
  // time 1.
  if (!(t1 > t0)) return Error{"'to' must come after 'from' in time"};
  // The value comes from the start point; of the end point just the time counts.
  if (preset == "constant") return AnimationCurve::Constant(t0, t1, v0);
  if (preset == "linear") return AnimationCurve::Linear(t0, v0, t1, v1);
  if (preset == "easeInOut") return AnimationCurve::EaseInOut(t0, v0, t1, v1);
  return Error{"preset: unknown preset '" + preset + "' (constant, linear, easeInOut)"};
}

}  // namespace

// Outside its keys a curve holds the first or last value, and without keys it is 0. The early
// returns also settle a curve with a single key.
float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // First key after t; keys are few, a binary search keeps long curves cheap.
  size_t lo = 0, hi = keys.size() - 1;
  // Keeps keys[lo].time <= t < keys[hi].time until the two are neighbours. With key times 0, 1, 2,
  // 3 and t = 1.5, mid 1 moves lo to 1, then mid 2 moves hi to 2. A t equal to a key's time picks
  // the segment starting there, so a step shows its new value at once.
  while (hi - lo > 1) {
    size_t mid = (lo + hi) / 2;
    (keys[mid].time <= t ? lo : hi) = mid;
  }
  return Hermite(keys[lo], keys[hi], t);
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return {{{t0, value, 0, 0}, {t1, value, 0, 0}}};
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero. ParsePreset refuses them, but a direct caller may pass them
  // and gets a jump from v0 to v1.
  float slope = t1 == t0 ? 0 : (v1 - v0) / (t1 - t0);
  return {{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return {{{t0, v0, 0, 0}, {t1, v1, 0, 0}}};
}

Result<AnimationCurve> ParseCurve(const Json& j) {
  if (!j.is_object())
    return codec::Expected("a curve object {\"keys\": [...]} or {\"preset\": ...}", j);
  if (j.contains("preset")) return ParsePreset(j);
  for (auto& [name, _] : j.items())
    if (name != "keys") return Error{"unknown field '" + name + "' (keys, or preset/from/to)"};
  if (!j.contains("keys") || !j["keys"].is_array()) return Error{"keys: expected a list of keys"};
  AnimationCurve c;
  const Json& keys = j["keys"];
  for (size_t i = 0; i < keys.size(); ++i) {
    auto k = ParseKey(keys[i]);
    if (!k) return Error{"keys[" + std::to_string(i) + "]: " + k.error()};
    // Equal times fail too, as the search in Evaluate needs a strict order. An empty list passes
    // and gives a curve that evaluates to 0.
    if (!c.keys.empty() && !(k->time > c.keys.back().time))
      return Error{"keys[" + std::to_string(i) + "]: time " + std::to_string(k->time) +
                   " does not come after the previous key"};
    c.keys.push_back(*k);
  }
  return c;
}

}  // namespace rf
