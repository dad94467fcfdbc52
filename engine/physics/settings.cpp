/*
 * Turns the physics settings JSON into a PhysicsSettings, starting from the struct's defaults so
 * that an absent key keeps its value. Keys are decoded first and ranges checked afterwards, and
 * the first failure ends the parse with an Error that names the file and key. A caller therefore
 * gets a full set of settings or none.
 */
#include "engine/physics/settings.h"

#include "engine/reflect/codecs.h"

namespace rf {

namespace {

// A missing key succeeds and leaves `out` alone. A failed load gets the key as prefix, so
// "physics.json" and "gravity" give "physics.json/gravity: ...".
template <class T>
Status ReadKey(const nlohmann::json& j, const char* key, T& out) {
  if (!j.contains(key)) return {};
  Status s = Codec<T>::Load(j.at(key), out, nullptr);
  if (!s) return Error{std::string("/") + key + ": " + s.error()};
  return {};
}

Status ReadLayers(const nlohmann::json& j, LayerNames& out) {
  if (!j.contains("layers")) return {};
  const auto& layers = j.at("layers");
  if (!layers.is_object()) return codec::Expected("an object of layer index to name", layers);
  for (auto& [key, value] : layers.items()) {
    int layer = -1;
    try {
      // stoi throws both for text without a leading number and for a number too big for int;
      // either ends as the same error.
      layer = std::stoi(key);
    } catch (...) {
      return Error{"/layers/" + key + ": expected a layer index 8 to 31"};
    }
    if (layer < 8 || layer > 31) return Error{"/layers/" + key + ": user layers are 8 to 31"};
    if (!value.is_string())
      return Error{"/layers/" + key + ": " + codec::Expected("a text", value).message};
    out[layer] = value.get<std::string>();
  }
  return {};
}

}  // namespace

Result<PhysicsSettings> ParsePhysicsSettings(const nlohmann::json& j, const std::string& where) {
  if (!j.is_object()) return Error{where + ": " + codec::Expected("an object", j).message};
  PhysicsSettings s;
  Status st;
  // The || chain stops at the first failing read, and `st` still holds that error for the return
  // below.
  if (!(st = ReadKey(j, "gravity", s.gravity)) ||
      !(st = ReadKey(j, "fixedTimestep", s.fixedTimestep)) ||
      !(st = ReadKey(j, "solverIterations", s.solverIterations)) ||
      !(st = ReadKey(j, "calmSolverIterations", s.calmSolverIterations)) ||
      !(st = ReadKey(j, "calmSpeed", s.calmSpeed)) ||
      !(st = ReadKey(j, "queriesHitTriggers", s.queriesHitTriggers)) ||
      !(st = ReadKey(j, "sleepLinearVelocity", s.sleepLinearVelocity)) ||
      !(st = ReadKey(j, "sleepAngularVelocity", s.sleepAngularVelocity)) ||
      !(st = ReadKey(j, "defaultFriction", s.defaultFriction)) ||
      !(st = ReadKey(j, "defaultBounciness", s.defaultBounciness)) ||
      !(st = ReadLayers(j, s.layerNames)))
    return Error{where + st.error()};
  if (!s.gravity.finite()) return Error{where + "/gravity: must be finite"};
  // Written as a negated range so that NaN, which fails every comparison, is rejected too;
  // calmSpeed below does the same.
  if (!(s.fixedTimestep > 0.0001f && s.fixedTimestep <= 1.0f))
    return Error{where + "/fixedTimestep: expected seconds between 0.0001 and 1"};
  if (s.solverIterations < 1 || s.solverIterations > 1000)
    return Error{where + "/solverIterations: expected 1 to 1000"};
  if (s.calmSolverIterations < 1 || s.calmSolverIterations > 1000)
    return Error{where + "/calmSolverIterations: expected 1 to 1000"};
  if (!(s.calmSpeed >= 0 && s.calmSpeed < 1e6f))
    return Error{where + "/calmSpeed: expected metres per second, 0 or more"};
  return s;
}

}  // namespace rf
