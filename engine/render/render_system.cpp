/*
 * Turns the engine's live objects into one frame's scene and passes it to a backend. Render calls
 * BuildFrame, which recycles last frame's views, picks a light and a settings object, gathers mesh
 * draws once, then copies them into every camera's view. Line and particle quads are built per
 * camera instead, because they turn to face the eye. The lists live in a FrameWork kept between
 * frames, so the returned scene is overwritten by the next call. Skins with a body get it from the
 * cache behind BodyFor and are bent over their bones; the rest become capsules and balls.
 */
#include "engine/render/render_system.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

#include "engine/core/game_api.h"
#include "engine/render/camera.h"
#include "engine/render/detail_level.h"
#include "engine/render/gl_backend.h"
#include "engine/render/lighting.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/particle_preset.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace rf {

// A headless window never touches GL. When GL cannot be set up the error is returned as it is,
// with no fall back to the null backend.
Result<std::unique_ptr<RenderBackend>> CreateRenderBackend(Window& window) {
  if (window.headless()) return std::unique_ptr<RenderBackend>(std::make_unique<NullBackend>());
  auto gl = GlBackend::Create();
  if (!gl) return Error{gl.error()};
  return std::unique_ptr<RenderBackend>(std::move(*gl));
}

// Every list a frame is gathered in, kept so that a steady frame allocates nothing.
struct RenderSystem::FrameWork {
  FrameScene frame;
  std::vector<MeshDraw> meshes;
  std::vector<Renderer*> renderers;
  std::vector<Light*> lights;
  std::vector<RenderSettings*> settings;
  RenderSettings defaults;  // for a scene without any
  std::vector<LineRenderer*> lines;
  std::vector<ParticleSystem*> effects;
  std::vector<Camera*> cameras;
  std::vector<std::vector<SpriteVertex>> spareVertices;  // last frame's sprites' room
  std::vector<BonePose> poses;
  std::vector<bool> gone;
  struct Skin {
    SkinPoser poser;
    bool seen = false;  // drawn this frame; the others are let go
  };
  std::unordered_map<const SkinnedMeshRenderer*, Skin> skins;

  // Empties a view, keeping its lists' room.
  void Reset(CameraView& v) {
    // The vertex lists must be taken out before the clear below, which would free them. NewBatch
    // hands them out again while the next views are filled.
    for (SpriteBatch& b : v.sprites) spareVertices.push_back(std::move(b.vertices));
    v.sprites.clear();
    v.meshes.clear();
    // Only emptied lists are carried across the reset: their capacity survives while every other
    // field of the view goes back to its default.
    std::vector<MeshDraw> meshRoom = std::move(v.meshes);
    std::vector<SpriteBatch> spriteRoom = std::move(v.sprites);
    v = CameraView();
    v.meshes = std::move(meshRoom);
    v.sprites = std::move(spriteRoom);
  }
};

RenderSystem::RenderSystem(Window& window, std::unique_ptr<RenderBackend> backend)
    : window_(window), backend_(std::move(backend)), work_(std::make_unique<FrameWork>()) {
  RegisterMaterialLoader(engine());
  RegisterTextureLoaders(engine());
  RegisterParticlePresetLoader(engine());
}

// Defined here because FrameWork is complete only in this file, and destroying the unique_ptr to
// it needs the full type.
RenderSystem::~RenderSystem() = default;

void RenderSystem::Render() {
  // A backend that does not draw skips the gathering too, so lastFrame is not refreshed by Render
  // in that case.
  if (!backend_->draws()) return;
  backend_->Draw(BuildFrame());
}

namespace Screen {
int width() {
  // HasCurrent is asked first so that engine() is not called when there is no engine.
  if (Engine::HasCurrent())
    if (auto* r = engine().GetSystem<RenderSystem>()) return r->window().width();
  return 1280;
}
int height() {
  if (Engine::HasCurrent())
    if (auto* r = engine().GetSystem<RenderSystem>()) return r->window().height();
  return 720;
}
}  // namespace Screen

// With no material the draw turns grey and its other look fields keep the values they came with.
// Otherwise _Color and _MainTex are read without a test, as every shader in AllShaders has both,
// while the rest are read only where the shader has them.
void ApplyMaterial(const Material* m, MeshDraw& d) {
  if (!m) {
    d.color = {0.72f, 0.72f, 0.72f, 1};
    return;
  }
  d.kind = m->shader().kind;
  d.blend = m->shader().blend;
  d.color = m->GetColor("_Color");
  d.texture = m->GetTexture("_MainTex");
  d.uvScale = m->GetTextureScale("_MainTex");
  d.uvOffset = m->GetTextureOffset("_MainTex");
  if (m->HasProperty("_EmissionColor")) d.emission = m->GetColor("_EmissionColor");
  if (m->HasProperty("_Glossiness")) d.gloss = m->GetFloat("_Glossiness");
  if (m->HasProperty("_WorldTile")) d.worldTile = m->GetFloat("_WorldTile");
  // _Outline is read under the same test because the Outline shader declares the colour and the
  // width together.
  if (m->HasProperty("_OutlineColor")) {
    d.outlineColor = m->GetColor("_OutlineColor");
    d.outlineWidth = m->GetFloat("_Outline");
  }
  if (m->HasProperty("_Noise")) {
    d.noise = m->GetTexture("_Noise");
    d.noiseScale = m->GetTextureScale("_Noise");
    d.noiseOffset = m->GetTextureOffset("_Noise");
  }
}

MeshDraw DrawFor(const Renderer& r, const Material* m, std::shared_ptr<const Mesh> mesh,
                 Matrix4x4 model) {
  MeshDraw d;
  d.mesh = std::move(mesh);
  d.model = model;
  d.castShadows = r.castShadows;
  d.receiveShadows = r.receiveShadows;
  ApplyMaterial(m, d);
  return d;
}

namespace {

using SpareVertices = std::vector<std::vector<SpriteVertex>>;

// A batch with room from an earlier frame's.
SpriteBatch NewBatch(SpareVertices& spare) {
  // Clearing drops the old vertices but keeps their room. With no spare left, the batch starts
  // with an empty list and grows its own.
  SpriteBatch b;
  if (!spare.empty()) {
    b.vertices = std::move(spare.back());
    spare.pop_back();
    b.vertices.clear();
  }
  return b;
}

// The first active and enabled light found wins and the others are ignored. With none, the default
// SceneLight is returned. The caller's list is only scratch room for the search.
SceneLight FindLight(std::vector<Light*>& lights) {
  SceneLight out;
  engine().FindObjectsOfType(lights);
  for (Light* l : lights) {
    if (!l->isActiveAndEnabled()) continue;
    out.present = true;
    out.direction = l->transform().forward();
    out.color = l->color;
    out.intensity = l->intensity;
    out.shadows = l->shadows != LightShadows::None;
    out.shadowStrength = l->shadowStrength;
    break;
  }
  return out;
}

SceneEnvironment FindEnvironment(std::vector<RenderSettings*>& found,
                                 const RenderSettings& defaults) {
  const RenderSettings* s = &defaults;
  engine().FindObjectsOfType(found);
  for (RenderSettings* r : found)
    if (r->isActiveAndEnabled()) {
      s = r;
      break;
    }
  // These values are matched by position, so their order has to follow the members of
  // SceneEnvironment.
  return {s->ambientSkyColor, s->ambientGroundColor, s->skyTopColor,
          s->skyHorizonColor, s->skyGroundColor,     s->fog,
          s->fogColor,        s->fogStartDistance,   s->fogEndDistance,
          s->shadowDistance,  s->smoothEdges};
}

// Each bone is a capsule to its first child bone, or a ball when it has none.
void AddSkin(const SkinnedMeshRenderer& s, std::vector<MeshDraw>& out) {
  const size_t nm = s.sharedMaterials.size();
  const float r = s.boneRadius;
  for (size_t i = 0; i < s.bones.size(); ++i) {
    Transform* bone = s.bones[i].get();
    if (!bone || !bone->gameObject().activeInHierarchy()) continue;
    // Materials repeat along the bones: with two of them, bones 0, 2 and 4 take the first and
    // bones 1 and 3 the second. An empty list gives null, which ApplyMaterial draws grey.
    const Material* m = nm ? s.sharedMaterials[i % nm].get() : nullptr;
    Transform* child = nullptr;
    // Only a child that is itself in the skin's bone list counts, and the first one found is kept.
    // A bone that forks therefore gets one capsule, towards that child.
    for (Transform* c : bone->children())
      for (auto& b : s.bones)
        if (!child && b.get() == c) child = c;
    Vector3 a = bone->position();
    if (!child) {
      out.push_back(DrawFor(s, m, PrimitiveMesh(PrimitiveType::Sphere),
                            Matrix4x4::TRS(a, bone->rotation(), Vector3::one() * (2 * r))));
      continue;
    }
    Vector3 b = child->position();
    float len = Vector3::Distance(a, b);
    // A part torn off its parent: no limb is this long, so show the joint as a ball.
    if (s.maxBoneLength > 0 && len > s.maxBoneLength) {
      out.push_back(DrawFor(s, m, PrimitiveMesh(PrimitiveType::Sphere),
                            Matrix4x4::TRS(a, bone->rotation(), Vector3::one() * (2 * r))));
      continue;
    }
    // Joints that share a place give no direction to divide out, so the capsule then simply stands
    // upright.
    Quaternion q =
        Quaternion::FromToRotation(Vector3::up(), len > 1e-5f ? (b - a) / len : Vector3::up());
    // The capsule runs a radius past both joints. With r 0.08 and len 0.4 the full length is 0.56,
    // and the y scale is half of that, 0.28, beside a width of 0.16.
    out.push_back(DrawFor(s, m, PrimitiveMesh(PrimitiveType::Capsule),
                          Matrix4x4::TRS((a + b) * 0.5f, q, {2 * r, (len + 2 * r) * 0.5f, 2 * r})));
  }
}

bool BoneShows(const Ref<Transform>& bone) {
  return bone && bone->gameObject().activeInHierarchy();
}

// The body bent over the bones, one draw per material slot. A bone that is gone
// takes its share of the skin with it.
struct SkinWork {
  // The first two lists are shared by all skins in turn and overwritten for each, while the poser
  // belongs to one skin and lives on between frames.
  std::vector<BonePose>& poses;
  std::vector<bool>& gone;
  SkinPoser& poser;
};

// Bone i of the skin drives joint i of the body, so the skin must name at least as many bones as
// the body has parents. BodyFor ensures this by returning null for a shorter list.
void AddBody(const RenderSystem& system, const SkinnedMeshRenderer& s, const SkinMesh& body,
             SkinWork work, std::vector<MeshDraw>& out) {
  if (!BoneShows(s.bones[0])) return;  // the rig is not in play
  std::vector<BonePose>& poses = work.poses;
  std::vector<bool>& gone = work.gone;
  poses.assign(body.parents.size(), BonePose());
  gone.assign(poses.size(), false);
  for (size_t i = 0; i < poses.size(); ++i) {
    if (BoneShows(s.bones[i])) {
      poses[i] = {s.bones[i]->position(), s.bones[i]->rotation(), system.LinkOf(*s.bones[i])};
      continue;
    }
    gone[i] = true;
    poses[i] = {Vector3::one() * 1e6f, Quaternion::identity()};  // far off: torn from all
  }
  float scale = s.bones[0]->lossyScale().x;
  Vector3 origin = poses[0].position;
  // The draws below are placed by a translation to origin alone, so bone rotation and scale have
  // to be in the vertices that Pose returns.
  const auto& meshes = work.poser.Pose(body, poses, scale, origin, gone);
  const size_t nm = s.sharedMaterials.size();
  for (size_t i = 0; i < meshes.size(); ++i) {
    // A slot without triangles is skipped but still counted, so later slots keep their material.
    if (meshes[i]->triangles.empty()) continue;
    const Material* m = nm ? s.sharedMaterials[i % nm].get() : nullptr;
    out.push_back(
        DrawFor(s, m, meshes[i], Matrix4x4::TRS(origin, Quaternion::identity(), Vector3::one())));
    // Owner and slot name the same piece of skin in every frame, whatever slots were skipped
    // before it; the version comes from the poser after this frame's Pose.
    out.back().streamOwner = &s;
    out.back().streamSlot = static_cast<int>(i);
    out.back().streamVersion = work.poser.version();
  }
}

}  // namespace

// Fills the list with draws that do not depend on a camera. Posers are kept by mark and sweep: all
// are marked unseen, each enabled skin with a usable body marks its own, and the unmarked are
// erased at the end.
void RenderSystem::GatherMeshes(std::vector<MeshDraw>& out) const {
  FrameWork& w = *work_;
  out.clear();
  for (auto& [owner, skin] : w.skins) skin.seen = false;
  engine().FindObjectsOfType(w.renderers);
  for (Renderer* r : w.renderers) {
    if (!r->enabled()) continue;
    if (auto* skin = dynamic_cast<SkinnedMeshRenderer*>(r)) {
      // An empty name never reaches BodyFor, so it logs nothing. A body that failed to build comes
      // back null and takes the capsule path as well.
      if (const SkinMesh* body = skin->body.empty() ? nullptr : BodyFor(*skin)) {
        // The first visit creates the poser. It is marked before AddBody runs, so a skin whose
        // root bone is switched off for a while still keeps it.
        FrameWork::Skin& kept = w.skins[skin];
        kept.seen = true;
        AddBody(*this, *skin, *body, {w.poses, w.gone, kept.poser}, out);
      } else {
        AddSkin(*skin, out);
      }
      continue;
    }
    if (!dynamic_cast<MeshRenderer*>(r)) continue;
    auto* filter = r->GetComponent<MeshFilter>();
    if (!filter) continue;
    Transform& t = r->transform();
    out.push_back(DrawFor(*r, r->sharedMaterial(), filter->sharedMesh(),
                          Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale())));
  }
  // This also drops entries of destroyed skins, whose addresses are used only as keys and never
  // followed.
  std::erase_if(w.skins, [](const auto& entry) { return !entry.second.seen; });
}

namespace {

// The corners go round the quad in order and its two triangles share the diagonal from p[0] to
// p[2]. uv0 belongs to p[0] and uv1 to p[2]; the other two corners mix them.
void PushQuad(std::vector<SpriteVertex>& v, const Vector3 p[4], Color c0, Color c1, Color c2,
              Color c3, Vector2 uv0, Vector2 uv1) {
  SpriteVertex a{p[0], c0, {uv0.x, uv0.y}}, b{p[1], c1, {uv1.x, uv0.y}};
  SpriteVertex c{p[2], c2, {uv1.x, uv1.y}}, d{p[3], c3, {uv0.x, uv1.y}};
  v.insert(v.end(), {a, b, c, a, c, d});
}

void AddLine(const LineRenderer& line, const CameraView& view, SpareVertices& spare,
             std::vector<SpriteBatch>& out) {
  std::vector<Vector3> pts = line.WorldPositions();
  // A loop is closed by repeating its first point. Two points are left open, since closing them
  // would only run back over the same segment.
  if (line.loop && pts.size() > 2) pts.push_back(pts.front());
  if (pts.size() < 2) return;
  // Distance travelled up to each point. Gaps of 1 and 3 give 0, 1 and 4, so width and colour are
  // blended at 0, 0.25 and 1 however unevenly the points are spaced.
  std::vector<float> along(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i)
    along[i] = along[i - 1] + Vector3::Distance(pts[i - 1], pts[i]);
  // The floor avoids dividing by zero when all points coincide.
  float total = std::max(along.back(), 1e-6f);
  const Material* m = line.sharedMaterial();
  // A scratch draw lets lines reuse ApplyMaterial. It is called only with a material, so a line
  // without one stays white instead of turning grey.
  MeshDraw look;
  look.color = Color::white();
  if (m) ApplyMaterial(m, look);
  SpriteBatch batch = NewBatch(spare);
  batch.texture = look.texture;
  // Opaque materials are drawn as Alpha here; a line batch is either that or Additive.
  batch.blend = look.blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
  std::vector<Vector3> left(pts.size()), right(pts.size());
  std::vector<Color> colors(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    // Inner points take the direction between their two neighbours, which smooths the bends; the
    // clamped indices leave the end points with their single segment.
    Vector3 tangent = (pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0]).normalized();
    Vector3 toEye = (view.position - pts[i]).normalized();
    // Perpendicular to both the line and the sight line, so the ribbon shows the camera its flat
    // side. This is why lines are rebuilt for each view.
    Vector3 side = Vector3::Cross(tangent, toEye).normalized();
    float f = along[i] / total;
    float w = Mathf::Lerp(line.startWidth, line.endWidth, f) * 0.5f;
    left[i] = pts[i] - side * w;
    right[i] = pts[i] + side * w;
    Color c = Color::Lerp(line.startColor, line.endColor, f);
    colors[i] = {c.r * look.color.r, c.g * look.color.g, c.b * look.color.b, c.a * look.color.a};
  }
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Vector3 q[4] = {left[i], right[i], right[i + 1], left[i + 1]};
    // The texture is spread over the whole line and not by the metre: a uvScale.x of 3 repeats it
    // three times at any length.
    float u0 = along[i] / total * look.uvScale.x + look.uvOffset.x;
    float u1 = along[i + 1] / total * look.uvScale.x + look.uvOffset.x;
    // u runs along the line, v across it.
    SpriteVertex a{q[0], colors[i], {u0, 0}}, b{q[1], colors[i], {u0, 1}};
    SpriteVertex c{q[2], colors[i + 1], {u1, 1}}, d{q[3], colors[i + 1], {u1, 0}};
    batch.vertices.insert(batch.vertices.end(), {a, b, c, a, c, d});
  }
  // One depth serves the whole batch, measured along the view direction at the middle of the two
  // ends. For a closed loop that is the first point itself.
  Vector3 mid = (pts.front() + pts.back()) * 0.5f;
  batch.sortDepth = Vector3::Dot(mid - view.position, view.forward);
  out.push_back(std::move(batch));
}

void AddParticles(const ParticleSystem& ps, const CameraView& view, Vector3 camRight, Vector3 camUp,
                  SpareVertices& spare, std::vector<SpriteBatch>& out) {
  if (ps.particles().empty()) return;
  SpriteBatch batch = NewBatch(spare);
  Color tint = Color::white();
  if (const Material* m = ps.material.get()) {
    batch.texture = m->GetTexture("_MainTex");
    if (m->HasProperty("_Color")) tint = m->GetColor("_Color");
  }
  // Soft edges apply only to particles without a texture.
  batch.soft = !batch.texture && ps.softEdges;
  batch.blend = ps.additive ? BlendMode::Additive : BlendMode::Alpha;
  const bool local = ps.simulationSpace == ParticleSpace::Local;
  for (const Particle& p : ps.particles()) {
    float f = p.age / p.lifetime;
    // Half the quad's side. A size of 0.2 that shrinks to 0.5 over its lifetime is, at half its
    // age, 0.2 * 0.75 * 0.5 = 0.075.
    float size = p.size * Mathf::Lerp(1, ps.sizeOverLifetime, f) * 0.5f;
    Color k = Color::Lerp(Color::white(), ps.colorOverLifetime, f);
    Color c{p.color.r * k.r * tint.r, p.color.g * k.g * tint.g, p.color.b * k.b * tint.b,
            p.color.a * k.a * tint.a};
    Vector3 centre = ps.WorldPosition(p);
    Vector3 q[4];
    if (ps.renderMode == ParticleRenderMode::Stretch) {
      // Local velocities are turned into world space to match the centre, which is already there.
      Vector3 vel = local ? ps.transform().TransformDirection(p.velocity) : p.velocity;
      float speed = vel.magnitude();
      // A particle almost at rest has no heading to stretch along, so the camera's up stands in
      // and the division is avoided.
      Vector3 axis = speed > 1e-4f ? vel / speed : camUp;
      Vector3 side =
          Vector3::Cross(axis, (view.position - centre).normalized()).normalized() * size;
      // Speed lengthens the quad at both ends: size 0.05, speed 4 and lengthScale 0.1 reach 0.45
      // each way from the centre.
      Vector3 half = axis * (size + speed * ps.lengthScale);
      q[0] = centre - half - side, q[1] = centre - half + side;
      q[2] = centre + half + side, q[3] = centre + half - side;
    } else {
      float a = p.rotation * Mathf::Deg2Rad;
      // Turning the camera's own right and up by the angle spins the quad while it stays flat to
      // the view.
      Vector3 r = (camRight * std::cos(a) + camUp * std::sin(a)) * size;
      Vector3 u = (camUp * std::cos(a) - camRight * std::sin(a)) * size;
      q[0] = centre - r - u, q[1] = centre + r - u, q[2] = centre + r + u, q[3] = centre - r + u;
    }
    PushQuad(batch.vertices, q, c, c, c, c, {0, 0}, {1, 1});
  }
  // Sorted by where the system stands, not by where its particles have drifted.
  batch.sortDepth = Vector3::Dot(ps.transform().position() - view.position, view.forward);
  out.push_back(std::move(batch));
}

}  // namespace

const SkinMesh* RenderSystem::BodyFor(const SkinnedMeshRenderer& skin) const {
  // The key is still needed after bodySource_ returns, so a source must not call BodyFor itself.
  std::string& key = bodyKey_;
  key.clear();
  // Sleeve and leg lengths are in the key, so one rig in different clothes gets separate bodies,
  // while skins that agree on all three share one.
  fmt::format_to(std::back_inserter(key), "{} sleeves {} legs {}", skin.body, skin.sleeves,
                 skin.trouserLegs);
  auto it = bodies_.find(key);
  if (it == bodies_.end()) {
    // A missing source counts as a failure, and failures are stored as null so that they are not
    // retried each frame. The source therefore has to be set before the first skin with a body is
    // gathered.
    Result<SkinMesh> made = bodySource_ ? bodySource_(skin) : Error{"nothing builds bodies here"};
    std::unique_ptr<SkinMesh> body;
    if (made && made->parents.size() > skin.bones.size())
      made = Error{fmt::format("the body has {} bones and the skin names {}", made->parents.size(),
                               skin.bones.size())};
    if (made)
      body = std::make_unique<SkinMesh>(std::move(*made));
    else
      Debug::LogError(PathOf(skin.gameObject()) + ": SkinnedMeshRenderer body '" + skin.body +
                      "': " + made.error() + "; drawing capsules");
    it = bodies_.emplace(key, std::move(body)).first;
  }
  // A cached body may have been built for another skin with more bones, so the count is checked
  // again for this one.
  if (it->second && it->second->parents.size() > skin.bones.size()) return nullptr;
  return it->second.get();
}

const FrameScene& RenderSystem::lastFrame() const { return work_->frame; }

const FrameScene& RenderSystem::BuildFrame() const {
  FrameWork& w = *work_;
  FrameScene& f = w.frame;
  // Last frame's draws let go of their meshes first, so that skins refill theirs in place.
  for (CameraView& v : f.views) w.Reset(v);
  f.width = window_.width();
  f.height = window_.height();
  f.light = FindLight(w.lights);
  f.environment = FindEnvironment(w.settings, w.defaults);
  GatherMeshes(w.meshes);
  engine().FindObjectsOfType(w.lines);
  engine().FindObjectsOfType(w.effects);
  Camera::allCameras(w.cameras);
  // Fewer cameras than last frame drop the surplus views, whose vertex room Reset has already
  // saved.
  f.views.resize(w.cameras.size());
  for (size_t ci = 0; ci < w.cameras.size(); ++ci) {
    Camera& cam = *w.cameras[ci];
    CameraView& v = f.views[ci];
    v.view = cam.worldToCameraMatrix();
    v.projection = cam.projectionMatrix();
    v.position = cam.transform().position();
    v.forward = cam.transform().forward();
    v.nearClip = cam.nearClipPlane;
    v.farClip = cam.farClipPlane;
    v.fieldOfView = cam.fieldOfView;
    v.skybox = cam.clearFlags == CameraClearFlags::Skybox;
    // Every flag but Depth clears the colour, Skybox included.
    v.clearColor = cam.clearFlags != CameraClearFlags::Depth;
    v.background = cam.backgroundColor;
    // Copied and not moved, because each camera needs the full list and the detail step that
    // follows works on this view alone.
    v.meshes.assign(w.meshes.begin(), w.meshes.end());
    UseLowDetailWhenSmall(v, f.height);
    Vector3 right = cam.transform().right(), up = cam.transform().up();
    for (LineRenderer* l : w.lines)
      if (l->enabled()) AddLine(*l, v, w.spareVertices, v.sprites);
    for (ParticleSystem* ps : w.effects)
      AddParticles(*ps, v, right, up, w.spareVertices, v.sprites);
  }
  // The views hold their own copies by now, so this list lets go of its meshes and keeps only its
  // room.
  w.meshes.clear();
  return f;
}

}  // namespace rf
