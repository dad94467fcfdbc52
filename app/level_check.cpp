#include "app/level_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <set>

#include "app/level_parts.h"
#include "app/scene_pointers.h"
#include "app/scene_report.h"
#include "engine/core/registry.h"
#include "engine/io/scene_files.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/camera/camera_follow.h"
#include "game/camera/camera_math.h"
#include "game/flow/out_of_world_guard.h"
#include "game/ragdoll/force_point.h"
#include "game/ragdoll/force_point_not_force.h"
#include "game/ragdoll/force_point_obi.h"

namespace rf::app {

namespace {

constexpr float kFarthest = 10000;   // metres from the origin, and across a collider
constexpr float kHeaviest = 1e6f;    // kg
constexpr float kNoPickBand = 0.1f;  // the drag never picks in the bottom tenth of the screen
constexpr const char* kHipsName = "mixamorig:Hips";  // the part the out-of-world net watches

std::string Vec(Vector3 v) { return fmt::format("({:g}, {:g}, {:g})", v.x, v.y, v.z); }

bool Within(Vector3 v, float limit) {
  return std::fabs(v.x) <= limit && std::fabs(v.y) <= limit && std::fabs(v.z) <= limit;
}

bool Flat(Vector3 s) {
  return s.x == 0 || s.y == 0 || s.z == 0 || !std::isfinite(s.x) || !std::isfinite(s.y) ||
         !std::isfinite(s.z);
}

// ---------------------------------------------------------------- values

bool IsPhysics(const GameObject& go) {
  return go.GetComponent<Collider>() || go.GetComponent<Rigidbody>();
}

// Metres across a primitive collider at the object's scale; other shapes are
// left to the scale checks.
float ColliderSpan(const Collider& c, Vector3 scale) {
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    Vector3 h = box->ScaledHalfExtents(scale);
    return std::max({h.x, h.y, h.z}) * 2;
  }
  if (auto* ball = dynamic_cast<const SphereCollider*>(&c)) return ball->ScaledRadius(scale) * 2;
  if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
    float radius = 0, straight = 0;
    cap->ScaledDimensions(scale, radius, straight);
    return std::max(radius * 2, straight + radius * 2);
  }
  return 0;
}

void CheckBodies(const GameObject& go, SceneReport& report) {
  for (const Collider* c : go.GetComponents<Collider>()) {
    float span = ColliderSpan(*c, go.transform().lossyScale());
    if (!(span <= kFarthest))
      report.Add(go, fmt::format("{} is {:g} m across, more than 10 km", TypeOf(*c)->name, span));
  }
  for (const Rigidbody* body : go.GetComponents<Rigidbody>())
    if (!(body->mass() <= kHeaviest))
      report.Add(go, fmt::format("Rigidbody mass {:g} kg is more than 10^6 kg", body->mass()));
}

// Depth first; true when the object or one below it takes part in physics. A
// position is reported where it first leaves the 10 km, not on every child.
bool CheckValues(const GameObject& go, bool parentFar, SceneReport& report) {
  Vector3 p = go.transform().position();
  bool far = !Within(p, kFarthest);
  if (far && !parentFar)
    report.Add(go,
               "position " + Vec(p) +
                   (Within(p, FLT_MAX) ? " is more than 10 km from the origin" : " is not finite"));
  CheckBodies(go, report);
  bool physics = IsPhysics(go);
  bool below = false;
  for (const Transform* child : go.transform().children())
    below = CheckValues(child->gameObject(), far, report) || below;
  Vector3 s = go.transform().localScale();
  if (Flat(s) && physics)
    report.Add(go, "scale " + Vec(s) + " is zero or not finite on a physics object");
  else if (Flat(s) && below)
    report.Add(go, "scale " + Vec(s) + " is zero or not finite above physics objects");
  return physics || below;
}

// ---------------------------------------------------------------- the drag's reach

// Where a camera may stand: as authored, and settled on each target it follows.
std::vector<Vector3> CameraStands(const Camera& cam) {
  Vector3 at = cam.transform().position();
  std::vector<Vector3> out{at};
  auto* follow = cam.GetComponent<cameraFollow>();
  if (!follow || !follow->enabled()) return out;
  camera_math::FollowLimits limits{follow->plusX, follow->plusY, follow->clampHeight,
                                   follow->clampXPos, follow->clampXneg};
  for (const auto& target : {follow->target, follow->target2})
    if (target) out.push_back(camera_math::FollowGoal(at, target->position(), limits));
  return out;
}

// Worst to best: a part the drag cannot pull, and why.
enum class Reach { Behind, OutOfView, TooDeep, Ok };

struct PartReach {
  Reach reach = Reach::Behind;
  float gap = 0;  // metres from the press point, for a part in view
};

// What the reach test needs of a drag controller, whichever kind it is.
struct Drag {
  const GameObject* owner = nullptr;
  const char* type = "";
  const Camera* mainCamera = nullptr;
  float cameraDistanceFromx = 10;  // the press point's depth
  float distanceAllowedForLine = 5;
};

std::vector<Drag> DragControllers(Engine& engine) {
  std::vector<Drag> out;
  for (const forcePoint* d : engine.FindObjectsOfType<forcePoint>(true))
    out.push_back({&d->gameObject(), "forcePoint", d->mainCamera.get(), d->cameraDistanceFromx,
                   d->distanceAllowedForLine});
  for (const forcePointVariant* d : engine.FindObjectsOfType<forcePointVariant>(true)) {
    bool obi = dynamic_cast<const forcePointObi*>(d) != nullptr;
    // The soft-body variant takes its press point at a depth of 10 m whatever its field says.
    out.push_back({&d->gameObject(), obi ? "forcePointObi" : "forcePointNotForce",
                   d->mainCamera.get(), obi ? 10.0f : d->cameraDistanceFromx,
                   d->distanceAllowedForLine});
  }
  return out;
}

// The drag's rule: a press on screen becomes the point cameraDistanceFromx
// along its ray, and pulls a part that shows in the view (above the bottom
// tenth, where the drag never picks) nearer than distanceAllowedForLine to it.
PartReach ReachFrom(const Camera& cam, Vector3 stand, const Drag& drag, Vector3 part) {
  Vector3 v = Quaternion::Inverse(cam.transform().rotation()) * (part - stand);
  if (!(v.z > cam.nearClipPlane)) return {Reach::Behind};
  float halfH = cam.orthographic ? cam.orthographicSize
                                 : v.z * std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f);
  float x = v.x / (halfH * cam.aspect()), y = v.y / halfH;  // -1 .. 1 across the view
  if (!(std::fabs(x) <= 1 && y <= 1 && y > kNoPickBand * 2 - 1)) return {Reach::OutOfView};
  float gap = cam.orthographic ? std::fabs(v.z - drag.cameraDistanceFromx)
                               : v.magnitude() * std::fabs(1 - drag.cameraDistanceFromx / v.z);
  return {gap < drag.distanceAllowedForLine ? Reach::Ok : Reach::TooDeep, gap};
}

bool Better(PartReach a, PartReach b) {
  return a.reach != b.reach ? a.reach > b.reach : a.gap < b.gap;
}

std::string Why(PartReach r) {
  switch (r.reach) {
    case Reach::Behind:
      return "is behind the camera";
    case Reach::OutOfView:
      return "is outside the camera's view or in its bottom tenth";
    case Reach::TooDeep:
      return fmt::format("is {:.1f} m from that point", r.gap);
    case Reach::Ok:
      break;
  }
  return "";
}

// The parts the picker takes for a ragdoll's: colliders tagged "ragdoll".
std::vector<const Collider*> DragParts(const RagdollPuppet& puppet) {
  std::vector<const Collider*> out;
  for (const Collider* c : puppet.gameObject().GetComponentsInChildren<Collider>(true))
    if (c->gameObject().CompareTag("ragdoll")) out.push_back(c);
  return out;
}

const Drag* FirstWithCamera(const std::vector<Drag>& drags) {
  for (const Drag& d : drags)
    if (d.mainCamera) return &d;
  return nullptr;
}

bool Reachable(const std::vector<Drag>& drags, const std::vector<const Collider*>& parts) {
  for (const Drag& drag : drags) {
    if (!drag.mainCamera) continue;
    const Camera& cam = *drag.mainCamera;
    for (Vector3 stand : CameraStands(cam))
      for (const Collider* part : parts)
        if (ReachFrom(cam, stand, drag, part->transform().position()).reach == Reach::Ok)
          return true;
  }
  return false;
}

// The line for a ragdoll out of reach: the rule, and how near its nearest part comes.
std::string OutOfReach(const Drag& drag, const std::vector<const Collider*>& parts) {
  const Camera& cam = *drag.mainCamera;
  const Collider* nearest = parts[0];
  PartReach best =
      ReachFrom(cam, cam.transform().position(), drag, nearest->transform().position());
  for (const Collider* part : parts) {
    PartReach r = ReachFrom(cam, cam.transform().position(), drag, part->transform().position());
    if (Better(r, best)) best = r, nearest = part;
  }
  return fmt::format(
      "out of the drag's reach from '{}': a press pulls a part tagged \"ragdoll\" that shows "
      "in the view, above its bottom tenth, within {:g} m of the point {:g} m from the camera "
      "along the press's ray; its nearest part, '{}', {}",
      cam.gameObject().name, drag.distanceAllowedForLine, drag.cameraDistanceFromx,
      nearest->gameObject().name, Why(best));
}

// Every ragdoll, the active one or the one the switcher may pick, must have a
// part that some drag controller can pull from where its camera stands.
void CheckReach(Engine& engine, SceneReport& report) {
  std::vector<Drag> drags = DragControllers(engine);
  for (const Drag& drag : drags)
    if (!drag.mainCamera)
      report.Add(*drag.owner, std::string(drag.type) + " has no mainCamera, so no press can pick");
  for (const RagdollPuppet* puppet : engine.FindObjectsOfType<RagdollPuppet>(true)) {
    auto parts = DragParts(*puppet);
    if (parts.empty()) {
      report.Add(puppet->gameObject(), "no part the drag can pick (a collider tagged \"ragdoll\")");
      continue;
    }
    const Drag* drag = FirstWithCamera(drags);
    if (drag && !Reachable(drags, parts))
      report.Add(puppet->gameObject(), OutOfReach(*drag, parts));
  }
}

// A ragdoll that starts under the out-of-world net is reloaded before anyone
// can play it, over and over.
void CheckNet(Engine& engine, SceneReport& report) {
  auto guards = engine.FindObjectsOfType<OutOfWorldGuard>(true);
  std::optional<float> net = guards.empty() ? std::nullopt : guards[0]->NetHeight();
  if (!net) return;
  for (const RagdollPuppet* puppet : engine.FindObjectsOfType<RagdollPuppet>(true))
    for (const Rigidbody* body : puppet->gameObject().GetComponentsInChildren<Rigidbody>(true)) {
      float y = body->transform().position().y;
      if (body->gameObject().name != kHipsName || !(y < *net)) continue;
      report.Add(puppet->gameObject(),
                 fmt::format("its hips start at a height of {:g} m, under the out-of-world net at "
                             "{:g} m, so the level reloads before it can be played",
                             y, *net));
    }
}

// Each component's own expectations, one line per problem with the place in the file.
void CheckComponents(const GameObject& go, SceneReport& report) {
  for (const auto& c : go.components()) {
    std::vector<ContentProblem> problems;
    c->CheckContent(problems);
    for (const ContentProblem& p : problems) report.Add(*c, p.field, p.what);
  }
  for (const Transform* child : go.transform().children())
    CheckComponents(child->gameObject(), report);
}

nlohmann::json ReadSceneJson(const std::string& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);  // loaded already: its errors are listed
}

void CheckLoadedScene(Engine& engine, const std::string& name, const std::string& file,
                      std::vector<std::string>& out) {
  ScenePointers where(ReadSceneJson(file), SceneFiles::Of(engine)->contentDir());
  SceneReport report(file, where, out);
  auto roots = engine.SceneRoots(engine.GetActiveScene().id);
  CheckLevelParts(engine, name, roots, report);
  for (const GameObject* root : roots) CheckValues(*root, false, report);
  CheckReach(engine, report);
  CheckNet(engine, report);
  for (const GameObject* root : roots) CheckComponents(*root, report);
}

}  // namespace

std::vector<std::string> CheckActiveLevel(Engine& engine) {
  SceneFiles* files = SceneFiles::Of(engine);
  std::string name = engine.GetActiveScene().name;
  if (!files || !name.starts_with("level")) return {};
  std::vector<std::string> problems;
  CheckLoadedScene(engine, name, files->ScenePath(name), problems);
  return problems;
}

std::vector<std::string> CheckLevels(Engine& engine) {
  std::vector<std::string> problems;
  SceneFiles* files = SceneFiles::Of(engine);
  if (!files) return {"no scene files installed"};
  std::set<std::string> listed;  // a prefab's own error, met through many scenes, is listed once
  for (const std::string& name : files->BuildList()) {
    std::string file = files->ScenePath(name);
    auto errors = files->CheckScene(engine, name);
    for (const std::string& e : errors)
      if (listed.insert(e).second) problems.push_back(e);
    if (!errors.empty() || !name.starts_with("level")) continue;
    if (!engine.LoadSceneNow(name)) continue;  // its errors are listed above
    CheckLoadedScene(engine, name, file, problems);
  }
  return problems;
}

}  // namespace rf::app
