/*
 * Builds a clothed, skinned body from a rig's parts. Parts works out where each part sits in the
 * bind pose, Bones writes the skeleton, and the functions for torso, head, legs and arms describe
 * their shapes as Limbs. BodyBuilder sweeps an oval cross-section along each Limb and writes
 * vertices, triangles and caps to the slot of its material. A vertex follows at most two bones.
 * The bone numbers written out in the body functions must agree with those BoneOf takes from the
 * rig.
 */
#include "engine/kits/puppet/body_mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/kits/puppet/rig_file.h"

namespace rf {

namespace {

// The values index the mesh's slots, so their order must match what the users of the mesh expect.
enum Slot { kSkin, kShirt, kTrousers, kShoes, kHair, kEyes };

// A limb's cross-section at `s` metres along it: half-widths across u and v, and
// how far the middle sits off the axis along v.
struct Key {
  float s, ru, rv, dv = 0;
};

// A run of bones along one axis: bone i hands over to bone i + 1 at joints[i],
// blended over `blend` metres either side.
struct Limb {
  // There is one more bone than there are joints. The axes dir, u and v are perpendicular unit
  // vectors, and the blend must be above zero because it is divided by.
  Vector3 start, dir, u, v;
  std::vector<uint8_t> bones;
  std::vector<float> joints;
  float blend = 0.05f;
  std::vector<Key> keys;  // by s
  float step = 0.05f;     // ring spacing at most; 0: rings only at the keys
  int segments = 10;
};

// The weight w is the share of bone b; bone a has the rest.
struct Ring {
  Vector3 centre;
  float ru, rv, s;
  uint8_t a, b;
  float w;
};

// Interpolates between the two keys around s and holds the end keys beyond them. Needs at least
// one key, in rising order; the small floor avoids dividing by zero when two keys coincide.
Key KeyAt(const Limb& l, float s) {
  const auto& k = l.keys;
  if (s <= k.front().s) return k.front();
  for (size_t i = 1; i < k.size(); ++i)
    if (s <= k[i].s) {
      float t = (s - k[i - 1].s) / std::max(k[i].s - k[i - 1].s, 1e-6f);
      return {s, Mathf::Lerp(k[i - 1].ru, k[i].ru, t), Mathf::Lerp(k[i - 1].rv, k[i].rv, t),
              Mathf::Lerp(k[i - 1].dv, k[i].dv, t)};
    }
  return k.back();
}

// Gives the ring wholly to the bone of its stretch, then replaces that with a mix if a joint is
// near. With a joint at 0.4 and a blend of 0.05, s = 0.425 gives t = 0.75 and a weight of 0.84 for
// the next bone.
void WeightsAt(const Limb& l, float s, Ring& r) {
  size_t seg = 0;
  while (seg < l.joints.size() && s > l.joints[seg]) ++seg;
  r.a = r.b = l.bones[seg];
  r.w = 0;
  for (size_t j = 0; j < l.joints.size(); ++j) {
    float t = (s - l.joints[j] + l.blend) / (2 * l.blend);
    if (t <= 0 || t >= 1) continue;
    r.a = l.bones[j];
    r.b = l.bones[j + 1];
    r.w = t * t * (3 - 2 * t);
  }
}

// Gathers the places where shape or weights change, sorts them and drops those outside the range
// or within 6 mm of the last one kept, which would only make slivers.
std::vector<float> RingStations(const Limb& l, float s0, float s1) {
  std::vector<float> at{s0, s1};
  for (const Key& k : l.keys) at.push_back(k.s);
  // Five rings across each joint let the skin bend in a curve instead of a single fold.
  for (float j : l.joints)
    at.insert(at.end(), {j - l.blend, j - l.blend * 0.5f, j, j + l.blend * 0.5f, j + l.blend});
  if (l.step > 0)
    for (float s = s0; s < s1; s += l.step) at.push_back(s);
  std::sort(at.begin(), at.end());
  std::vector<float> out;
  for (float s : at)
    if (s >= s0 && s <= s1 && (out.empty() || s - out.back() > 0.006f)) out.push_back(s);
  return out;
}

class BodyBuilder {
 public:
  explicit BodyBuilder(SkinMesh& mesh) : mesh_(mesh) { mesh_.slots.resize(kBodySlotCount); }

  // The limb from s0 to s1, its cross-section grown by `grow`, each end closed.
  void Tube(Slot slot, const Limb& l, float s0, float s1, float grow = 1) {
    // Lets callers ask for a garment of no length: with sleeves at 0 the shirt's arm runs from
    // -0.05 to -0.05 and nothing is made.
    if (s1 - s0 < 0.01f) return;
    std::vector<Ring> rings;
    for (float s : RingStations(l, s0, s1)) {
      Key k = KeyAt(l, s);
      // Growth widens the cross-section only; the length and the offset along v stay as they are.
      Ring r{l.start + l.dir * s + l.v * k.dv, k.ru * grow, k.rv * grow, s, 0, 0, 0};
      WeightsAt(l, s, r);
      rings.push_back(r);
    }
    SkinSlot& out = mesh_.slots[slot];
    std::vector<uint32_t> first(rings.size());
    for (size_t i = 0; i < rings.size(); ++i) {
      // The slope is the change of the mean radius per metre, taken between the neighbouring
      // rings, or from one side at the ends. It tilts the normals and is clamped so that an abrupt
      // step does not turn them almost along the limb.
      size_t lo = i ? i - 1 : i, hi = std::min(i + 1, rings.size() - 1);
      float slope = ((rings[hi].ru + rings[hi].rv) - (rings[lo].ru + rings[lo].rv)) * 0.5f /
                    std::max(rings[hi].s - rings[lo].s, 1e-6f);
      first[i] = AddRing(out, l, rings[i], std::clamp(slope, -6.0f, 6.0f));
    }
    for (size_t i = 0; i + 1 < rings.size(); ++i)
      for (int k = 0; k < l.segments; ++k) {
        // The modulo joins the last segment back to the first. Neighbouring bands share their
        // ring's vertices, so the surface is shaded smoothly.
        uint32_t a = first[i] + k, b = first[i] + (k + 1) % l.segments;
        uint32_t c = first[i + 1] + (k + 1) % l.segments, d = first[i + 1] + k;
        Triangle(out.vertices, out.triangles, a, b, c);
        Triangle(out.vertices, out.triangles, a, c, d);
      }
    Close(out, l, rings.front(), first.front(), -1, out.triangles);
    Close(out, l, rings.back(), first.back(), +1, out.triangles);
    // Where the skin passes from one bone to the next, caps to show if they come apart.
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
      uint8_t here = Dominant(rings[i]), next = Dominant(rings[i + 1]);
      if (here == next) continue;
      // The two caps face each other across the gap, one moving with each bone.
      Cap(out, l, rings[i], here, next, +1);
      Cap(out, l, rings[i + 1], next, here, -1);
    }
  }

 private:
  static uint8_t Dominant(const Ring& r) { return r.w > 0.5f ? r.b : r.a; }

  static Vector3 Around(const Limb& l, const Ring& r, int k, Vector3* normal, float slope) {
    float a = 2 * Mathf::PI * k / l.segments;
    float c = std::cos(a), s = std::sin(a);
    // An oval's normal is not the direction from its centre: each part is divided by its own
    // radius. The floor keeps this finite where the ring shrinks to a point.
    Vector3 flat = (l.u * (c / std::max(r.ru, 1e-4f)) + l.v * (s / std::max(r.rv, 1e-4f)));
    if (normal) *normal = (flat.normalized() - l.dir * slope).normalized();
    return r.centre + l.u * (r.ru * c) + l.v * (r.rv * s);
  }

  uint32_t AddRing(SkinSlot& out, const Limb& l, const Ring& r, float slope) {
    auto first = static_cast<uint32_t>(out.vertices.size());
    for (int k = 0; k < l.segments; ++k) {
      SkinVertex v;
      v.position = Around(l, r, k, &v.normal, slope);
      v.bone = {r.a, r.b};
      v.weight = r.w;
      out.vertices.push_back(v);
    }
    return first;
  }

  // A flat lid over a tube's end, facing out along the limb (side +1) or back (-1).
  void Close(SkinSlot& out, const Limb& l, const Ring& r, uint32_t first, float side,
             std::vector<uint32_t>& tris) {
    // Both radii under a millimetre means the tube already ends in a point, as the head does at
    // its poles.
    if (r.ru < 1e-3f && r.rv < 1e-3f) return;
    SkinVertex centre{r.centre, l.dir * side, {r.a, r.b}, r.w};
    auto c = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back(centre);
    // A fan round a new centre vertex. The rim is reused from the ring, so the caller has to pass
    // the index of the ring's first vertex.
    for (int k = 0; k < l.segments; ++k)
      Triangle(out.vertices, tris, c, first + k, first + (k + 1) % l.segments, l.dir * side);
  }

  // Makes its own copy of the ring, tied to a single bone, so the cap stays flat and rigid while
  // the skin around it bends. Its triangles go in a list apart from the slot's, so they can be
  // shown only when needed.
  void Cap(SkinSlot& out, const Limb& l, const Ring& r, uint8_t bone, uint8_t other, float side) {
    Ring solid = r;
    solid.a = solid.b = bone;
    solid.w = 0;
    SkinCap cap{bone, other, {}};
    auto first = static_cast<uint32_t>(out.vertices.size());
    for (int k = 0; k < l.segments; ++k) {
      SkinVertex v;
      v.position = Around(l, solid, k, nullptr, 0);
      v.normal = l.dir * side;
      // With the same bone twice, the weight makes no difference to where the vertex goes.
      v.bone = {bone, bone};
      out.vertices.push_back(v);
    }
    Close(out, l, solid, first, side, cap.triangles);
    out.caps.push_back(std::move(cap));
  }

  // Winds the triangle to face along `facing` (its vertex normals when zero); drops slivers.
  static void Triangle(const std::vector<SkinVertex>& v, std::vector<uint32_t>& tris, uint32_t a,
                       uint32_t b, uint32_t c, Vector3 facing = {}) {
    // The winding is taken from the normals and not from the order of the corners, because limbs
    // that run down and limbs that run up would otherwise come out with opposite faces.
    Vector3 n = Vector3::Cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (n.sqrMagnitude() < 1e-12f) return;
    if (facing == Vector3::zero()) facing = v[a].normal + v[b].normal + v[c].normal;
    if (Vector3::Dot(n, facing) < 0) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
  }

  SkinMesh& mesh_;
};

// The rig's parts by name, with their places in the bind pose.
class Parts {
 public:
  // Adds up the local positions from the root down, without rotations. A parent has to stand
  // before its children in the table, since its own sum is read here.
  explicit Parts(const RigTable& rig) : rig_(rig), at_(rig.parts.size()) {
    for (size_t i = 0; i < rig.parts.size(); ++i) {
      const RigPart& p = rig.parts[i];
      at_[i] = p.localPosition + (p.parent >= 0 ? at_[p.parent] : Vector3::zero());
    }
  }
  const RigPart& operator[](const std::string& name) const { return rig_.parts[Index(name)]; }
  Vector3 At(const std::string& name) const { return at_[Index(name)]; }
  // A name that is not in the table gives 0, the first part.
  size_t Index(const std::string& name) const {
    for (size_t i = 0; i < rig_.parts.size(); ++i)
      if (rig_.parts[i].name == name) return i;
    return 0;
  }
  // The skin's bone for a part: its muscle, or 16 and 17 for the foot ends.
  static int BoneOf(const RigPart& p) {
    if (p.muscle >= 0) return p.muscle;
    return p.name == "foot.l.last" ? 16 : 17;
  }
  const RigTable& rig() const { return rig_; }
  const std::vector<Vector3>& positions() const { return at_; }

 private:
  // Held by reference, so the rig table must outlive this object.
  const RigTable& rig_;
  std::vector<Vector3> at_;
};

void Bones(const Parts& parts, SkinMesh& mesh) {
  // Filled by bone number, not by the order of the rig's parts. A parent of -1 marks a bone
  // without one.
  mesh.bindPositions.assign(kBodyBoneCount, Vector3::zero());
  mesh.parents.assign(kBodyBoneCount, -1);
  const auto& all = parts.rig().parts;
  for (size_t i = 0; i < all.size(); ++i) {
    int bone = Parts::BoneOf(all[i]);
    mesh.bindPositions[bone] = parts.positions()[i];
    if (all[i].parent >= 0) mesh.parents[bone] = Parts::BoneOf(all[all[i].parent]);
  }
}

const Vector3 kRight = Vector3::right(), kUp = Vector3::up(), kForward = Vector3::forward();

// One upright tube from just below the hip joints to the base of the neck, with distances measured
// from y0. Bone 0 leads up to the spine joint, 7 up to the chest and 8 from there on.
void Torso(BodyBuilder& b, const Parts& p) {
  Vector3 hip = p.At("mixamorig:Hips"), spine = p.At("mixamorig:Spine"),
          chest = p.At("mixamorig:Spine2"), thigh = p.At("mixamorig:LeftUpLeg");
  Vector3 hips = p["mixamorig:Hips"].size, sp = p["mixamorig:Spine"].size,
          ch = p["mixamorig:Spine2"].size;
  // Only the distance from the middle matters, whichever side the left arm is on.
  float shoulder = std::fabs(p.At("mixamorig:LeftArm").x);
  float arm = p["mixamorig:LeftArm"].radius;
  float neck = p["mixamorig:Head"].radius * 0.42f;
  float y0 = thigh.y - 0.05f;
  float top = chest.y + ch.y - y0;
  Limb l{{0, y0, 0}, kUp, kRight, kForward, {0, 7, 8}, {spine.y - y0, chest.y - y0}, 0.05f, {}};
  l.segments = 14;
  l.keys = {{0, hips.x * 0.3f, hips.z * 0.35f},
            {0.04f, hips.x * 0.52f, hips.z * 0.56f},
            {hip.y - y0, hips.x * 0.56f, hips.z * 0.6f},
            {spine.y - y0, hips.x * 0.53f, hips.z * 0.58f},
            {spine.y - y0 + sp.y * 0.5f, sp.x * 0.55f, sp.z * 0.62f},
            {chest.y - y0 + ch.y * 0.45f, ch.x * 0.56f, ch.z * 0.64f},
            {top - 0.05f, shoulder + arm * 0.4f, ch.z * 0.56f},
            {top, shoulder * 0.8f, ch.z * 0.42f},
            {top + 0.03f, neck * 1.6f, neck * 1.4f}};
  float waist = spine.y - y0 + 0.04f;
  b.Tube(kTrousers, l, 0, waist);
  // The shirt starts 6 cm below the top of the trousers and is 4% wider, so it hangs over them and
  // no gap shows at the waist.
  b.Tube(kShirt, l, waist - 0.06f, top + 0.03f, 1.04f);
}

void NeckAndHead(BodyBuilder& b, const Parts& p) {
  Vector3 chest = p.At("mixamorig:Spine2"), head = p.At("mixamorig:Head");
  const RigPart& h = p["mixamorig:Head"];
  float ch = p["mixamorig:Spine2"].size.y, neck = h.radius * 0.42f;
  // Starts 3 cm inside the top of the chest, so the two surfaces overlap instead of meeting edge
  // to edge.
  float y0 = chest.y + ch - 0.03f;
  Limb n{{0, y0, 0}, kUp, kRight, kForward, {8, 12}, {head.y - y0}, 0.04f, {}};
  n.keys = {{0, neck, neck}, {head.y - y0 + 0.08f, neck * 0.95f, neck * 0.95f}};
  b.Tube(kSkin, n, 0, head.y - y0 + 0.08f);

  // The head, an egg a little deeper than wide, with hair over its crown.
  float ry = h.height * 0.5f, rx = h.radius * 0.95f, rz = h.radius * 1.02f;
  Vector3 centre = head + Vector3{0, ry * 1.08f, 0};
  // Describes an egg as a limb whose keys are circles of latitude: at -90 degrees the distance and
  // radius are 0, at the equator sy and full width, at 90 degrees 2 * sy and 0 again. Starting at
  // a higher latitude leaves out the lower part. The step of 0 asks for no rings beyond the keys.
  auto egg = [&](Vector3 c, float sx, float sy, float sz, float latFrom, int rings) {
    Limb e{c - Vector3{0, sy, 0}, kUp, kRight, kForward, {12}, {}, 0, {}};
    e.step = 0;
    e.segments = 16;
    for (int i = 0; i <= rings; ++i) {
      float lat = latFrom + (Mathf::PI / 2 - latFrom) * i / rings;
      e.keys.push_back({sy * (1 + std::sin(lat)), sx * std::cos(lat), sz * std::cos(lat)});
    }
    return e;
  };
  Limb skull = egg(centre, rx, ry, rz, -Mathf::PI / 2, 12);
  b.Tube(kSkin, skull, 0, ry * 2);
  // A slightly larger egg moved back by 12 mm and begun about 13 degrees above the equator, so it
  // covers the crown and leaves the face free.
  Limb hair =
      egg(centre + Vector3{0, 0.004f, -0.012f}, rx * 1.08f, ry * 1.06f, rz * 1.07f, 0.22f, 6);
  b.Tube(kHair, hair, hair.keys.front().s, hair.keys.back().s);
  for (float side : {-1.0f, 1.0f}) {
    float r = h.radius * 0.17f;
    // Set well forward in the skull, so that part of each eye shows through its surface.
    Limb eye = egg(centre + Vector3{side * rx * 0.38f, ry * 0.12f, rz * 0.86f}, r, r, r * 0.8f,
                   -Mathf::PI / 2, 6);
    eye.segments = 8;
    b.Tube(kEyes, eye, 0, 2 * r);
  }
}

// The parameter first is the thigh's bone, with the shin and foot on the next two numbers: 1, 2, 3
// on the left and 4, 5, 6 on the right. Bone 0 comes before them so that the top of the leg blends
// into the hips.
void Leg(BodyBuilder& b, const Parts& p, const std::string& side, uint8_t first, uint8_t toe,
         float trouserLegs) {
  Vector3 top = p.At("mixamorig:" + side + "UpLeg"), ankle = p.At("mixamorig:" + side + "Foot");
  const RigPart &thigh = p["mixamorig:" + side + "UpLeg"], &shin = p["mixamorig:" + side + "Leg"];
  float knee = thigh.height, end = top.y - ankle.y;
  float t = thigh.radius, s = shin.radius;
  Limb l{top,
         -kUp,
         kRight,
         kForward,
         {0, first, uint8_t(first + 1), uint8_t(first + 2)},
         {0.02f, knee, end},
         0.05f,
         {}};
  l.keys = {{-0.07f, t * 1.2f, t * 1.2f},
            {0.05f, t * 1.35f, t * 1.3f},
            {knee * 0.55f, t * 1.15f, t * 1.15f},
            {knee, (t + s) * 0.55f, (t + s) * 0.6f},
            {knee + (end - knee) * 0.4f, s * 1.2f, s * 1.25f},
            {end, s * 0.85f, s * 0.85f}};
  // Slides the hem from the top of the leg to 1 cm above the ankle: with end = 0.8, half-length
  // legs stop at -0.07 + 0.86 * 0.5 = 0.36.
  float cuff = -0.07f + (end - 0.01f + 0.07f) * trouserLegs;
  b.Tube(kTrousers, l, -0.07f, cuff, 1.07f);
  // The skin starts 3 cm above the hem, under the wider cloth, so the opening does not look
  // hollow.
  b.Tube(kSkin, l, cuff - 0.03f, end + 0.01f);

  // The shoe, flat underneath, from behind the heel to past the toes.
  const RigPart &foot = p["mixamorig:" + side + "Foot"],
                &last = p["foot." + std::string(side == "Left" ? "l" : "r") + ".last"];
  Vector3 toeAt = p.At(last.name);
  float heel = ankle.z - 0.05f, tip = toeAt.z + last.size.z * 0.5f;
  float w = foot.size.x * 0.58f, hgt = (foot.size.y + 0.03f) * 0.5f;
  // This limb runs forward, with v pointing up. Its middle line lies hgt above a sole that is 4 mm
  // off the ground.
  Limb shoe{{ankle.x, 0.004f + hgt, heel},         kForward, kRight, kUp, {uint8_t(first + 2), toe},
            {toeAt.z - last.size.z * 0.5f - heel}, 0.02f,    {}};
  float len = tip - heel;
  // As the shoe gets lower its middle sinks by the same amount, which keeps the sole level: 0.8
  // high with -0.2, and 0.55 with -0.45, both reach down to -hgt. Heel and tip curve up slightly.
  shoe.keys = {{0, w * 0.6f, hgt * 0.7f, 0},
               {0.03f, w * 0.95f, hgt, 0},
               {len * 0.6f, w, hgt * 0.8f, -hgt * 0.2f},
               {len - 0.025f, w * 0.9f, hgt * 0.55f, -hgt * 0.45f},
               {len, w * 0.45f, hgt * 0.3f, -hgt * 0.6f}};
  b.Tube(kShoes, shoe, 0, len);
}

// Built like the leg, with three bones in a row from first: 9 to 11 on the left, 13 to 15 on the
// right. It begins on bone 8, the chest, so the shoulder blends into the torso.
void Arm(BodyBuilder& b, const Parts& p, const std::string& side, uint8_t first,
         const std::string& handName, float sleeves) {
  Vector3 top = p.At("mixamorig:" + side + "Arm");
  const RigPart &upper = p["mixamorig:" + side + "Arm"], &fore = p["mixamorig:" + side + "ForeArm"];
  const RigPart& hand = p[handName];
  float elbow = upper.height, wrist = elbow + fore.height;
  float u = upper.radius, f = fore.radius;
  Limb l{top,
         -kUp,
         kRight,
         kForward,
         {8, first, uint8_t(first + 1), uint8_t(first + 2)},
         {-0.01f, elbow, wrist},
         0.045f,
         {}};
  l.keys = {{-0.05f, u * 1.1f, u * 1.15f},
            {0.03f, u * 1.25f, u * 1.3f},
            {elbow * 0.5f, u * 1.1f, u * 1.15f},
            {elbow, (u + f) * 0.55f, (u + f) * 0.58f},
            {elbow + (wrist - elbow) * 0.35f, f * 1.15f, f * 1.2f},
            {wrist, f * 0.8f, f * 0.9f}};
  // The same sliding hem as on the legs, from no sleeve at 0 to 1 cm short of the wrist at 1.
  float cuff = -0.05f + (wrist - 0.01f + 0.05f) * sleeves;
  b.Tube(kShirt, l, -0.05f, cuff, 1.1f);
  b.Tube(kSkin, l, cuff - 0.03f, wrist);

  // A mitten of a hand: thin across the palm, wide front to back.
  Vector3 hs = hand.size;
  // Measured from the wrist, which is why the joint is at 0.
  Limb m{top + Vector3{0, -wrist, 0},
         -kUp,
         kRight,
         kForward,
         {uint8_t(first + 1), uint8_t(first + 2)},
         {0},
         0.03f,
         {}};
  m.segments = 10;
  // The first key repeats the forearm's size at the wrist and lies 3 cm up inside it, so the hand
  // grows out of the arm without a step.
  m.keys = {{-0.03f, f * 0.8f, f * 0.9f},
            {0.02f, hs.x * 0.5f, hs.z * 0.42f},
            {hs.y * 0.55f, hs.x * 0.55f, hs.z * 0.5f},
            {hs.y * 0.88f, hs.x * 0.45f, hs.z * 0.4f},
            {hs.y, hs.x * 0.2f, hs.z * 0.18f}};
  b.Tube(kSkin, m, -0.03f, hs.y);
}

}  // namespace

// The clothes' lengths are clamped to 0..1 here, and the hems rely on that to stay on the limb.
SkinMesh BuildBodyMesh(const RigTable& rig, const BodyClothes& clothes) {
  SkinMesh mesh;
  Parts parts(rig);
  Bones(parts, mesh);
  // Sizes the mesh's slots, so it has to exist before any shape is added.
  BodyBuilder b(mesh);
  float sleeves = std::clamp(clothes.sleeves, 0.0f, 1.0f);
  float legs = std::clamp(clothes.trouserLegs, 0.0f, 1.0f);
  Torso(b, parts);
  NeckAndHead(b, parts);
  Leg(b, parts, "Left", 1, 16, legs);
  Leg(b, parts, "Right", 4, 17, legs);
  Arm(b, parts, "Left", 9, "hand.l", sleeves);
  Arm(b, parts, "Right", 13, "hand.r", sleeves);
  return mesh;
}

Result<SkinMesh> LoadBodyMesh(const std::string& contentDir, const std::string& rig,
                              const BodyClothes& clothes) {
  // Only the rig whose name matches is read from disk. Its load error is passed on unchanged, and
  // a name that matches neither style falls through to the error below.
  for (RigStyle style : {RigStyle::Old, RigStyle::New}) {
    if (rig != RigNameOf(style)) continue;
    auto table = LoadRig(contentDir, style);
    if (!table) return Error{table.error()};
    return BuildBodyMesh(*table, clothes);
  }
  return Error{"no rig '" + rig + "' (the rigs are old and new)"};
}

}  // namespace rf
