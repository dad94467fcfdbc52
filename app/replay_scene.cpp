/*
 * Draws a moment of a recorded clip with the live scene's objects as models, without moving them.
 * ReplayedBodies matches recorded poses to live rigid bodies and blends between two frames;
 * ReplayMeshes places each enabled renderer as if its body stood at that pose; ReplayFrame puts
 * the meshes into a scene with its own camera and the live frame's light. MovingPaths and
 * ClipCentre find a middle point, favouring the bodies that moved. The pose map is keyed by
 * pointers to live bodies, so it must be rebuilt when those change.
 */
#include "app/replay_scene.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/detail_level.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/skin_mesh.h"

namespace rf::app {

namespace {

// Each path's bodies in a frame, in the engine's order.
std::unordered_map<uint32_t, std::vector<const BodyPose*>> BodiesByPath(const PoseFrame& frame) {
  // The pointers lead into `frame`, which must outlive the map.
  std::unordered_map<uint32_t, std::vector<const BodyPose*>> out;
  for (const BodyPose& b : frame.bodies) out[b.path].push_back(&b);
  return out;
}

const BodyPose* NthOnPath(const std::unordered_map<uint32_t, std::vector<const BodyPose*>>& byPath,
                          uint32_t path, size_t n) {
  auto it = byPath.find(path);
  return it != byPath.end() && n < it->second.size() ? it->second[n] : nullptr;
}

// A point of `live` moved with its body from where the body is now to `replayed`.
Pose CarriedWith(const Transform& body, const Pose& replayed, Vector3 position,
                 Quaternion rotation) {
  // The point is first expressed relative to the live body, then placed relative to the replayed
  // one. For an unturned body at (1, 0, 0), a point at (1, 2, 0) is (0, 2, 0) locally; with the
  // body replayed at (5, 0, 0) and turned half round the z axis, it lands at (5, -2, 0).
  Quaternion undo = Quaternion::Inverse(body.rotation());
  Vector3 local = undo * (position - body.position());
  return {replayed.position + replayed.rotation * local, replayed.rotation * undo * rotation};
}

Pose ReplayedPose(const Transform& t, const std::map<const Rigidbody*, Pose>& bodies) {
  const Rigidbody* body = t.gameObject().GetComponentInParent<Rigidbody>();
  auto it = body ? bodies.find(body) : bodies.end();
  // Anything without a body, or whose body has no replayed pose, is drawn where it stands now.
  if (it == bodies.end()) return {t.position(), t.rotation()};
  return CarriedWith(body->transform(), it->second, t.position(), t.rotation());
}

bool BoneInPlay(const Ref<Transform>& bone) {
  return bone && bone->gameObject().activeInHierarchy();
}

// The body over the replayed bones; links go by distance, as the re-run's
// joints are not here to ask.
void AddReplayedBody(const SkinnedMeshRenderer& s, const std::vector<Ref<Material>>& materials,
                     const SkinMesh& body, const std::map<const Rigidbody*, Pose>& bodies,
                     const void* owner, int firstSlot, std::vector<MeshDraw>& out) {
  // The first bone gives the whole skin its origin and scale, so without it nothing is drawn.
  // `bones` must hold at least as many entries as `body.parents`, as both are walked by one index.
  if (!BoneInPlay(s.bones[0])) return;
  std::vector<BonePose> poses(body.parents.size());
  std::vector<bool> gone(poses.size(), false);
  for (size_t i = 0; i < poses.size(); ++i) {
    // Poses run parallel to the bones, so a bone out of play still needs an entry: it is put a
    // million units out on each axis and flagged in `gone` for PoseSkin.
    if (!BoneInPlay(s.bones[i])) {
      gone[i] = true;
      poses[i] = {Vector3::one() * 1e6f, Quaternion::identity()};
      continue;
    }
    Pose p = ReplayedPose(*s.bones[i], bodies);
    poses[i] = {p.position, p.rotation, BoneLink::ByDistance};
  }
  // PoseSkin gets this origin and each draw below is translated by it, so both must use the same
  // value.
  Vector3 origin = poses[0].position;
  auto meshes = PoseSkin(body, poses, s.bones[0]->lossyScale().x, origin, gone);
  const size_t nm = materials.size();
  for (size_t i = 0; i < meshes.size(); ++i) {
    if (meshes[i]->triangles.empty()) continue;
    // Materials repeat when there are more parts than materials: with two, the third part takes
    // the first again. With none, the material is null.
    out.push_back(DrawFor(s, nm ? materials[i % nm].get() : nullptr, std::move(meshes[i]),
                          Matrix4x4::TRS(origin, Quaternion::identity(), Vector3::one())));
    out.back().streamOwner = owner;
    // The slot follows the part's index and not the number drawn, so an empty part that is skipped
    // does not shift the others to different slots.
    out.back().streamSlot = firstSlot + static_cast<int>(i);
  }
}

// A skin without a body: a ball at each replayed bone.
void AddReplayedBones(const SkinnedMeshRenderer& s, const std::vector<Ref<Material>>& materials,
                      const std::map<const Rigidbody*, Pose>& bodies, std::vector<MeshDraw>& out) {
  const size_t nm = materials.size();
  for (size_t i = 0; i < s.bones.size(); ++i) {
    if (!BoneInPlay(s.bones[i])) continue;
    Pose p = ReplayedPose(*s.bones[i], bodies);
    out.push_back(
        DrawFor(s, nm ? materials[i % nm].get() : nullptr, PrimitiveMesh(PrimitiveType::Sphere),
                Matrix4x4::TRS(p.position, p.rotation, Vector3::one() * (2 * s.boneRadius))));
  }
}

}  // namespace

std::map<const Rigidbody*, Pose> ReplayedBodies(const Engine& engine, const ReplayClip& clip,
                                                const ClipSample& sample) {
  std::map<const Rigidbody*, Pose> out;
  // SampleClip sets both frame pointers or neither, so testing one is enough.
  if (!sample.before) return out;
  std::unordered_map<std::string, uint32_t> index;
  for (uint32_t i = 0; i < clip.paths.size(); ++i) index.emplace(clip.paths[i], i);
  auto before = BodiesByPath(*sample.before), after = BodiesByPath(*sample.after);
  std::unordered_map<uint32_t, size_t> seen;
  for (Rigidbody* body : engine.FindObjectsOfType<Rigidbody>()) {
    auto it = index.find(PathOf(body->gameObject()));
    if (it == index.end()) continue;
    // Bodies that share a path are told apart by their turn in the engine's order: the first live
    // one takes the first recorded one, and so on. With three live and two recorded, the third
    // gets no pose. This relies on the recording having listed them in the same order.
    size_t n = seen[it->second]++;
    const BodyPose* a = NthOnPath(before, it->second, n);
    if (!a) continue;
    const BodyPose* b = NthOnPath(after, it->second, n);
    // A body missing from the later frame holds its earlier pose instead of vanishing before that
    // frame is reached.
    if (!b) b = a;
    out[body] = {Vector3::LerpUnclamped(a->position, b->position, sample.blend),
                 Quaternion::Slerp(a->rotation, b->rotation, sample.blend)};
  }
  return out;
}

std::vector<bool> MovingPaths(const ReplayClip& clip) {
  std::vector<bool> moving(clip.paths.size(), false);
  if (clip.frames.empty()) return moving;
  std::unordered_map<uint32_t, Vector3> start;
  for (const BodyPose& b : clip.frames.front().bodies) start.emplace(b.path, b.position);
  for (const PoseFrame& f : clip.frames)
    for (const BodyPose& b : f.bodies) {
      auto it = start.find(b.path);
      // A path absent from the first frame counts as moving. Otherwise distance is measured from
      // the start, not from the previous frame, so slow drift adds up: 0.01 a frame passes the
      // limit after six frames.
      if (it == start.end() || Vector3::Distance(it->second, b.position) > 0.05f)
        moving[b.path] = true;
    }
  return moving;
}

// Averages the moving bodies of the earlier frame, or all of its bodies when none of them move.
// With bodies at x = 0, 2 and 10 of which the first two move, the result is x = 1.
Vector3 ClipCentre(const ClipSample& sample, const std::vector<bool>& moving) {
  if (!sample.before) return Vector3::zero();
  Vector3 sum = Vector3::zero(), all = Vector3::zero();
  int count = 0;
  for (const BodyPose& b : sample.before->bodies) {
    all += b.position;
    if (b.path >= moving.size() || !moving[b.path]) continue;
    sum += b.position;
    ++count;
  }
  if (count > 0) return sum / static_cast<float>(count);
  return sample.before->bodies.empty() ? Vector3::zero()
                                       : all / static_cast<float>(sample.before->bodies.size());
}

std::vector<MeshDraw> ReplayMeshes(const RenderSystem& render,
                                   const std::map<const Rigidbody*, Pose>& bodies,
                                   const void* owner, const StartMaterials* start) {
  // The first skin uses slots 0 to 63, the second 64 to 127, so a skin with more than 64 parts
  // would run into its neighbour's slots.
  constexpr int kSlotsPerSkin = 64;  // each skin's parts in streamed buffers of their own
  std::vector<MeshDraw> out;
  int skins = 0;
  for (Renderer* r : Engine::Current().FindObjectsOfType<Renderer>()) {
    if (!r->enabled()) continue;
    if (auto* skin = dynamic_cast<SkinnedMeshRenderer*>(r)) {
      // A skin listed in `start` is drawn with the materials noted there, not its present ones.
      // The empty iterator is not compared, because `start` is tested first.
      auto noted = start ? start->find(skin) : StartMaterials::const_iterator{};
      const auto& materials =
          start && noted != start->end() ? noted->second : skin->sharedMaterials;
      // The skin counter advances only for skins drawn with a body; the balls use no streamed
      // slots. A null from BodyFor falls back to the balls.
      if (const SkinMesh* body = skin->body.empty() ? nullptr : render.BodyFor(*skin))
        AddReplayedBody(*skin, materials, *body, bodies, owner, kSlotsPerSkin * skins++, out);
      else
        AddReplayedBones(*skin, materials, bodies, out);
      continue;
    }
    auto* filter = r->GetComponent<MeshFilter>();
    if (!filter || !dynamic_cast<MeshRenderer*>(r)) continue;
    Pose p = ReplayedPose(r->transform(), bodies);
    out.push_back(DrawFor(*r, r->sharedMaterial(), filter->sharedMesh(),
                          Matrix4x4::TRS(p.position, p.rotation, r->transform().lossyScale())));
  }
  return out;
}

FrameScene ReplayFrame(const ReplayCamera& camera, const FrameScene& live,
                       std::vector<MeshDraw> meshes, int width, int height) {
  FrameScene f;
  f.width = width;
  f.height = height;
  f.light = live.light;
  // This is a copy, so switching off smooth edges and shortening the shadows leaves the live frame
  // as it is.
  f.environment = live.environment;
  f.environment.smoothEdges = false;
  f.shadowSet = 1;  // the live frame keeps its own maps
  // The ragdoll's surroundings only.
  f.environment.shadowDistance = std::min(f.environment.shadowDistance, 15.0f);
  CameraView v;
  Quaternion turn = Quaternion::Euler(camera.pitch, camera.yaw, 0);
  Vector3 forward = turn * Vector3::forward();
  // Stepping back from the centre along the viewing direction keeps the centre in the middle of
  // the picture at any pitch and yaw.
  v.position = camera.centre - forward * camera.distance;
  v.forward = forward;
  v.nearClip = 0.1f;
  v.farClip = 200;
  v.fieldOfView = 50;
  v.view = Matrix4x4::View(v.position, turn);
  // A height of zero gives a ratio of 1 instead of a division by zero.
  v.projection = Matrix4x4::Perspective(v.fieldOfView, height > 0 ? float(width) / height : 1,
                                        v.nearClip, v.farClip);
  v.meshes = std::move(meshes);
  UseLowDetailWhenSmall(v, height);
  f.views.push_back(std::move(v));
  return f;
}

}  // namespace rf::app
