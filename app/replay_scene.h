// The instant replay's picture: the live level's renderers, each moved as
// the re-run's bodies were at a moment of the clip. The live objects are only
// read; nothing here moves them.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/replay_clip.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"

namespace rf {
class RenderSystem;
class Rigidbody;
}  // namespace rf

namespace rf::app {

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

// Each live body the clip knows, posed as the clip has it at `sample`; bodies
// sharing a path are matched in the engine's order.
std::map<const Rigidbody*, Pose> ReplayedBodies(const Engine& engine, const ReplayClip& clip,
                                                const ClipSample& sample);

// For each of the clip's paths, whether a body on it travels during the clip
// (the ragdoll, mostly; not the level's resting crates).
std::vector<bool> MovingPaths(const ReplayClip& clip);
// Where the moving bodies are on average at `sample` (all bodies when none moves).
Vector3 ClipCentre(const ClipSample& sample, const std::vector<bool>& moving);

// The orbiting camera: degrees about the centre, metres from it.
struct ReplayCamera {
  float yaw = 0, pitch = 18, distance = 4.5f;
  Vector3 centre;
};

// The skins' materials as their level began: the clip ends before the break
// turns them grey.
using StartMaterials = std::unordered_map<const Renderer*, std::vector<Ref<Material>>>;

// The live renderers' meshes posed by `bodies`; a renderer under no replayed
// body stays where it is. `owner` keys the skins' streamed buffers apart from
// the live view's. A skin in `start` wears the materials noted there.
std::vector<MeshDraw> ReplayMeshes(const RenderSystem& render,
                                   const std::map<const Rigidbody*, Pose>& bodies,
                                   const void* owner, const StartMaterials* start = nullptr);

// One view of `meshes` through the replay camera, lit as the live frame `live` is.
FrameScene ReplayFrame(const ReplayCamera& camera, const FrameScene& live,
                       std::vector<MeshDraw> meshes, int width, int height);

}  // namespace rf::app
