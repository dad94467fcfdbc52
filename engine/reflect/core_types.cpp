/*
 * Registers the engine's basic component types with the names under which their fields are read
 * and written, and offers the same by-name access to an object's own fields. GetObjectField and
 * SetObjectField go through the codecs, so their values have the JSON form of component fields.
 * Here position and rotation are world values, while localScale is local.
 */
#include "engine/core/engine.h"
#include "engine/core/scheduled_call.h"
#include "engine/reflect/object_fields.h"
#include "engine/reflect/register.h"

namespace rf {

// void stands for no base; the other components here name their base in this place.
RF_COMPONENT(Component, void) {}
RF_COMPONENT(Behaviour, Component) {
  t.property("enabled", &Behaviour::enabled, &Behaviour::setEnabled);
}
RF_COMPONENT(Transform, Component) {
  t.property("localPosition", &Transform::localPosition, &Transform::setLocalPosition);
  t.property("localRotation", &Transform::localRotation, &Transform::setLocalRotation);
  t.property("localScale", &Transform::localScale, &Transform::setLocalScale);
  // The false keeps the world values out of Instantiate copies, which take the three local ones
  // above; both can still be read and set by name.
  t.property("position", &Transform::position, &Transform::setPosition, false);
  t.property("eulerAngles", &Transform::eulerAngles, &Transform::setEulerAngles, false);
}

RF_COMPONENT(ScheduledCall, Behaviour) {
  t.field("target", &ScheduledCall::target);
  t.field("op", &ScheduledCall::op);
  t.field("delay", &ScheduledCall::delay);
}

Result<Json> GetObjectField(const GameObject& go, std::string_view f) {
  if (f == "name") return Json(go.name);
  if (f == "tag") return Json(go.tag);
  if (f == "layer") return Json(go.layer);
  if (f == "activeSelf") return Json(go.activeSelf());
  if (f == "activeInHierarchy") return Json(go.activeInHierarchy());
  if (f == "position") return Codec<Vector3>::Dump(go.transform().position());
  // The rotation is given as three Euler angles, not as a quaternion.
  if (f == "rotation") return Codec<Vector3>::Dump(go.transform().eulerAngles());
  if (f == "localScale") return Codec<Vector3>::Dump(go.transform().localScale());
  return Error{"objects have no field '" + std::string(f) +
               "' (name, tag, layer, activeSelf, activeInHierarchy, position, rotation, "
               "localScale)"};
}

Status SetObjectField(GameObject& go, std::string_view f, const Json& v) {
  // These field types hold no references, so no resolver is needed.
  if (f == "name") return Codec<std::string>::Load(v, go.name, nullptr);
  if (f == "tag") return Codec<std::string>::Load(v, go.tag, nullptr);
  if (f == "layer") {
    int layer = 0;
    Status s = Codec<int>::Load(v, layer, nullptr);
    // The number is loaded into a local and checked first, so 32 gives the error and leaves the
    // object's layer as it was.
    if (s && (layer < 0 || layer > 31)) return Error{"a layer is 0 to 31"};
    if (s) go.layer = layer;
    return s;
  }
  if (f == "activeSelf") {
    bool on = false;
    Status s = Codec<bool>::Load(v, on, nullptr);
    // Goes through SetActive instead of storing a flag, and only once the value has loaded.
    if (s) go.SetActive(on);
    return s;
  }
  Vector3 vec;
  if (f == "position" || f == "rotation" || f == "localScale") {
    Status s = Codec<Vector3>::Load(v, vec, nullptr);
    // Nothing on the transform changes unless the list holds exactly three numbers, so a
    // quaternion of four is refused for rotation.
    if (!s) return s;
    if (f == "position") go.transform().setPosition(vec);
    if (f == "rotation") go.transform().setEulerAngles(vec);
    if (f == "localScale") go.transform().setLocalScale(vec);
    return {};
  }
  // Readable above but not settable, hence a message of its own that points to activeSelf.
  if (f == "activeInHierarchy") return Error{"activeInHierarchy is read-only; set activeSelf"};
  return Error{"objects have no field '" + std::string(f) + "'"};
}

}  // namespace rf
