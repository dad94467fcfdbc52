/*
 * Turns a rig table into live objects, and an object tree back into prefab JSON. BuildRagdoll
 * makes the physical parts first, then a parallel skeleton of bare bones, and ties the two
 * together in a muscle list indexed by muscle number, which the puppet receives last.
 * RagdollPrefabJson runs that same build, lets ObjectJson walk the result and then destroys it.
 * ObjectJson decides which fields to write by comparing each component with a new one on a scratch
 * object, made while the engine is staging.
 */
#include "engine/kits/puppet/rig_builder.h"

#include <cmath>

#include "engine/core/registry.h"
#include "engine/kits/puppet/joint_break_broadcaster.h"
#include "engine/kits/puppet/puppet_scale.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/physics/physics.h"

namespace rf {

namespace {

// The pin weight the game restores on release; a fresh rig stands with it.
constexpr float kStandingPinWeight = 0.55f;

void AddShape(GameObject& go, const RigPart& p) {
  if (p.shape == PartShape::Box) {
    auto& box = go.AddComponent<BoxCollider>();
    (void)box.setSize(p.size);
    (void)box.setCenter(p.center);
  } else {
    auto& cap = go.AddComponent<CapsuleCollider>();
    (void)cap.setRadius(p.radius);
    (void)cap.setHeight(p.height);
    (void)cap.setCenter(p.center);
  }
}

// The parent's body must exist by now, so parents are built before their children. Linear motion
// is locked and the three angular motions are limited, so the parts can only turn against each
// other, within the table's angles.
ConfigurableJoint& AddJoint(GameObject& go, const RigPart& p, Rigidbody& parentBody) {
  auto& j = go.AddComponent<ConfigurableJoint>();
  j.setConnectedBody(&parentBody);
  (void)j.setAxis(Vector3::right());
  (void)j.setSecondaryAxis(Vector3::forward());
  j.SetLinearMotion(ConfigurableJointMotion::Locked);
  j.setAngularXMotion(ConfigurableJointMotion::Limited);
  j.setAngularYMotion(ConfigurableJointMotion::Limited);
  j.setAngularZMotion(ConfigurableJointMotion::Limited);
  (void)j.setLowAngularXLimit({p.lowX, 0});
  (void)j.setHighAngularXLimit({p.highX, 0});
  (void)j.setAngularYLimit({p.swingY, 0});
  (void)j.setAngularZLimit({p.twistZ, 0});
  // The puppet's muscles work through the slerp drive, so without this mode they could not turn
  // the body.
  j.setRotationDriveMode(RotationDriveMode::Slerp);
  return j;
}

using Ordered = nlohmann::ordered_json;

// Floats keep their float noise (0.4000000059604645) out of the files.
Ordered Tidy(const Json& j) {
  // 0.4000000059604645 x 1e6 rounds to 400000, which divides back to 0.4.
  if (j.is_number_float()) return std::round(j.get<double>() * 1e6) / 1e6;
  if (j.is_array()) {
    Ordered a = Ordered::array();
    for (auto& e : j) a.push_back(Tidy(e));
    return a;
  }
  if (j.is_object()) {
    Ordered o = Ordered::object();
    for (auto& [k, v] : j.items()) o[k] = Tidy(v);
    return o;
  }
  // Text, whole numbers, booleans and null need no rounding; the dump and parse only carry them
  // over into the ordered JSON type.
  return Ordered::parse(j.dump());
}

}  // namespace

// The table must list a parent before its children and keep muscle numbers below kMuscleCount(). A
// part with a muscle may hang only from another part with one, because the parent's Rigidbody is
// dereferenced to make the joint.
GameObject& BuildRagdoll(Engine& engine, const RigTable& table, Transform* parent) {
  GameObject& root = engine.CreateObject(table.name, parent);
  auto& puppet = root.AddComponent<RagdollPuppet>();
  puppet.setPinWeight(kStandingPinWeight);
  root.AddComponent<PuppetScale>();
  std::vector<GameObject*> parts(table.parts.size(), nullptr);
  std::vector<Transform*> bones(table.parts.size(), nullptr);
  // Sized up front because entries are filled by muscle number in two passes: body and joint in
  // the first, target bone in the second.
  std::vector<Muscle> muscles(kMuscleCount());
  for (size_t i = 0; i < table.parts.size(); ++i) {
    const RigPart& p = table.parts[i];
    Transform* up = p.parent >= 0 ? &parts[p.parent]->transform() : &root.transform();
    GameObject& go = engine.CreateObject(p.name, up);
    go.tag = "ragdoll";
    go.transform().setLocalPosition(p.localPosition);
    parts[i] = &go;
    AddShape(go, p);
    // A part with muscle -1, such as the foot's last segment, stays a bare collider under its
    // parent, with no body, joint or target bone.
    if (p.muscle < 0) continue;
    auto& rb = go.AddComponent<Rigidbody>();
    (void)rb.setMass(p.mass);
    go.AddComponent<JointBreakBroadcaster>().setMuscleIndex(p.muscle);
    Muscle& m = muscles[p.muscle];
    m.name = p.boneName;
    m.rigidbody = &rb;
    if (p.parent >= 0) m.joint = &AddJoint(go, p, *parts[p.parent]->GetComponent<Rigidbody>());
  }
  // The target skeleton: one bone per muscle, in the same pose.
  GameObject& targetRoot = engine.CreateObject("Target", &root.transform());
  // Bones reuse the parts' local positions, so both skeletons start out in the same pose.
  for (size_t i = 0; i < table.parts.size(); ++i) {
    const RigPart& p = table.parts[i];
    if (p.muscle < 0) continue;
    Transform* boneParent = p.parent >= 0 ? bones[p.parent] : &targetRoot.transform();
    GameObject& bone = engine.CreateObject(p.boneName, boneParent);
    bone.transform().setLocalPosition(p.localPosition);
    bones[i] = &bone.transform();
    muscles[p.muscle].target = &bone.transform();
  }
  (void)puppet.setMuscleList(std::move(muscles));
  return root;
}

Ordered ObjectJson(Engine& engine, const GameObject& go) {
  Ordered o = Ordered::object();
  o["name"] = go.name;
  if (go.tag != "Untagged") o["tag"] = go.tag;
  if (go.layer != 0) o["layer"] = go.layer;
  if (!go.activeSelf()) o["active"] = false;
  const Transform& t = go.transform();
  Ordered tr = Ordered::object();
  if (!(t.localPosition() == Vector3::zero()))
    tr["position"] = Tidy(Codec<Vector3>::Dump(t.localPosition()));
  if (!(t.localRotation() == Quaternion::identity()))
    tr["rotation"] = Tidy(Codec<Vector3>::Dump(t.localEulerAngles()));
  if (!(t.localScale() == Vector3::one())) tr["scale"] = Tidy(Codec<Vector3>::Dump(t.localScale()));
  if (!tr.empty()) o["transform"] = tr;

  Ordered comps = Ordered::array();
  for (auto& c : go.components()) {
    const TypeInfo* type = TypeOf(*c);
    // An unregistered component has no type name to write, and the Transform already has its own
    // entry above.
    if (!type || dynamic_cast<Transform*>(c.get())) continue;
    // A new component of the same type, built aside, tells which values are defaults.
    bool wasStaging = engine.staging();
    // Only the call that began staging may discard it. Under RagdollPrefabJson staging is already
    // on, and the rig being walked is part of it.
    if (!wasStaging) engine.BeginStaging();
    GameObject& scratch = engine.CreateObject("defaults");
    // A type with no add function gives nothing to compare with, so all its settable fields are
    // written.
    Component* fresh = type->add ? type->add(scratch) : nullptr;
    Ordered fields = Ordered::object();
    for (const FieldInfo* f : type->AllFields()) {
      if (!f->set) continue;
      Json value = f->get(type->fromComponent(c.get()));
      // Compared before rounding, so a value that differs from the default only beyond the sixth
      // decimal is still written.
      if (fresh && value == f->get(type->fromComponent(fresh))) continue;
      if (f->typeName == "reference" && value.is_string()) value = Json{{"ref", value}};
      fields[f->name] = Tidy(value);
    }
    engine.DestroyImmediate(&scratch);
    if (!wasStaging) engine.DiscardStaged();
    Ordered entry = Ordered::object();
    entry["type"] = type->name;
    if (!fields.empty()) entry["fields"] = fields;
    comps.push_back(entry);
  }
  if (!comps.empty()) o["components"] = comps;
  Ordered kids = Ordered::array();
  for (Transform* child : t.children()) kids.push_back(ObjectJson(engine, child->gameObject()));
  if (!kids.empty()) o["children"] = kids;
  return o;
}

Ordered RagdollPrefabJson(Engine& engine, const RigTable& table) {
  bool wasStaging = engine.staging();
  if (!wasStaging) engine.BeginStaging();
  GameObject& root = BuildRagdoll(engine, table);
  Ordered prefab = Ordered::object();
  prefab["root"] = ObjectJson(engine, root);
  // Removed explicitly because, when the caller was already staging, nothing is discarded below
  // and the rig would stay in its engine.
  engine.DestroyImmediate(&root);
  if (!wasStaging) engine.DiscardStaged();
  return prefab;
}

}  // namespace rf
