/*
 * Reads a rig's JSON file into RigMeasures and, through LoadRig, on into a finished rig table.
 * ReadMeasures walks the document section by section with one RigReader, which checks each value's
 * kind and range and records problems in a shared Diagnostics instead of stopping. A section that
 * is missing or of the wrong kind becomes an empty view, on which the later reads do nothing, so
 * one mistake gives one error. The measures are returned only if no error was recorded.
 */
#include "engine/kits/puppet/rig_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/io/diagnostics.h"
#include "engine/io/json_file.h"
#include "engine/io/suggest.h"

namespace rf {

namespace {

using io::JsonView;
using io::Where;
using Keys = std::vector<std::string_view>;

// An object of the file and where it is; an empty view once it was found wrong.
struct Section {
  // Empty after a failed lookup; the readers test this before they touch the section.
  JsonView v;
  Where at;
};

const Keys kJointKeys{"lowX", "highX", "swingY", "twistZ"};

// Each reader writes its output only when the value passes its check; otherwise the measure keeps
// what it held and an error is recorded. The Diagnostics is held by reference and must outlive the
// reader.
class RigReader {
 public:
  explicit RigReader(io::Diagnostics& d) : d_(d) {}

  // The object under `key`, each of whose keys must be one of `known`.
  Section Object(Section parent, const char* key, const Keys& known) {
    JsonView v = Required(parent, key, "an object");
    Where at = d_.Key(parent.at, key);
    // The comma records the error and then returns an empty Section. A missing key was already
    // reported by Required and falls through with an empty view, which CheckKeys skips.
    if (v && !v.isMap()) return d_.Error(at, "expected an object, got " + v.Describe()), Section{};
    Section s{v, at};
    CheckKeys(s, known);
    return s;
  }

  void CheckKeys(Section s, const Keys& known) {
    if (!s.v) return;
    for (size_t i = 0; i < s.v.size(); ++i) {
      std::string_view key = s.v.keyAt(i);
      // An unknown key is an error and not ignored, so a misspelt optional-looking name cannot
      // pass unnoticed; the message suggests the closest known key.
      if (std::find(known.begin(), known.end(), key) == known.end())
        d_.Error(d_.Key(s.at, key), "unknown key" + io::DidYouMean(key, known) + "; the keys are " +
                                        io::ListNames(known));
    }
  }

  // A number above 0: a length in metres or a mass in kilograms.
  void Positive(Section s, const char* key, float& out, const char* unit) {
    JsonView v = Required(s, key, unit);
    if (!v) return;
    // Zero is refused as well as negative numbers, and the message shows the number found or, for
    // another kind of value, its description.
    if (!v.isNumber() || !(v.number() > 0))
      return d_.Error(d_.Key(s.at, key), std::string("expected ") + unit + " above 0, got " +
                                             (v.isNumber() ? v.ToJson().dump() : v.Describe()));
    out = static_cast<float>(v.number());
  }

  // An angle in degrees from `lo` to `hi`.
  void Angle(Section s, const char* key, float& out, float lo, float hi) {
    JsonView v = Required(s, key, "degrees");
    if (!v) return;
    // Both ends are allowed: with 0 to 180, a swingY of 180 passes and -1 does not.
    if (!v.isNumber() || v.number() < lo || v.number() > hi)
      return d_.Error(d_.Key(s.at, key), "expected degrees from " + Number(lo) + " to " +
                                             Number(hi) + ", got " +
                                             (v.isNumber() ? v.ToJson().dump() : v.Describe()));
    out = static_cast<float>(v.number());
  }

  // [x, y, z], each a length in metres above 0.
  void Size(Section s, const char* key, Vector3& out) {
    // Filled element by element, so it may be half written when a later element fails; `out` is
    // set only if all three fit.
    float xyz[3];
    if (Floats(s, key, xyz, 3, 3, "a box size [x, y, z] in metres, each above 0", true))
      out = {xyz[0], xyz[1], xyz[2]};
  }

  // [r, g, b] or [r, g, b, a], each from 0 to 1.
  void Colour(Section s, const char* key, Color& out) {
    // Alpha starts at 1 and is overwritten only by a fourth element, so [0.8, 0.6, 0.5] is opaque.
    float c[4] = {0, 0, 0, 1};
    if (Floats(s, key, c, 3, 4, "a colour [r, g, b] or [r, g, b, a], each from 0 to 1", false))
      out = {c[0], c[1], c[2], c[3]};
  }

  void Joint(Section parent, RigJoint& out) {
    Section s = Object(parent, "joint", kJointKeys);
    if (!s.v) return;
    Angle(s, "lowX", out.lowX, -180, 180);
    Angle(s, "highX", out.highX, -180, 180);
    Angle(s, "swingY", out.swingY, 0, 180);
    Angle(s, "twistZ", out.twistZ, 0, 180);
    // Equal limits are accepted. The error points at the joint and not at one key, since either
    // angle may be the wrong one.
    if (out.lowX > out.highX)
      d_.Error(s.at, "lowX (" + Number(out.lowX) + ") is above highX (" + Number(out.highX) + ")");
  }

  void Text(Section s, const char* key, std::string& out) {
    JsonView v = Required(s, key, "a name (text)");
    if (!v) return;
    // An empty name is refused too: the rig's name becomes the name of its root object.
    if (!v.isText() || v.text().empty())
      return d_.Error(d_.Key(s.at, key), "expected a name (text), got " +
                                             (v.isText() ? "an empty text" : v.Describe()));
    out = std::string(v.text());
  }

 private:
  JsonView Required(Section s, const char* key, const char* what) {
    // Silent on purpose: the error for this section was recorded when it was looked up.
    if (!s.v) return {};
    JsonView v = s.v.find(key);
    // Reported at the enclosing section, because a missing key has no place of its own in the
    // file.
    if (!v) d_.Error(s.at, std::string("missing \"") + key + "\": expected " + what);
    return v;
  }

  // Reads a list of `least` to `most` numbers into `out`, which must have room for `most`.
  // `positive` asks for values above 0; otherwise each must lie from 0 to 1.
  bool Floats(Section s, const char* key, float* out, size_t least, size_t most, const char* what,
              bool positive) {
    JsonView v = Required(s, key, what);
    if (!v) return false;
    bool fits = v.isList() && v.size() >= least && v.size() <= most;
    // The length is checked first, so the loop cannot write past `out`, and it stops at the first
    // bad element: [0.3, 0, 0.2] as a size fails at the 0.
    for (size_t i = 0; fits && i < v.size(); ++i) {
      fits = v[i].isNumber() &&
             (positive ? v[i].number() > 0 : v[i].number() >= 0 && v[i].number() <= 1);
      if (fits) out[i] = static_cast<float>(v[i].number());
    }
    // One error for the whole list, which is shown in full.
    if (!fits) d_.Error(d_.Key(s.at, key), std::string("expected ") + what + ", got " + Shown(v));
    return fits;
  }

  static std::string Shown(JsonView v) { return v.isList() ? v.ToJson().dump() : v.Describe(); }
  // Gives the shortest digits that read back as the same float, so 0.1f prints as 0.1.
  static std::string Number(float f) { return fmt::format("{}", f); }

  io::Diagnostics& d_;
};

// The hips have no joint because they are the root part, with no parent body to be joined to.
void ReadTorso(RigReader& r, Section root, RigMeasures& m) {
  Section hips = r.Object(root, "hips", {"height", "size", "mass"});
  r.Positive(hips, "height", m.hipsHeight, "a height in metres");
  r.Size(hips, "size", m.hips);
  r.Positive(hips, "mass", m.hipMass, "a mass in kg");
  Section spine = r.Object(root, "spine", {"size", "mass", "joint"});
  r.Size(spine, "size", m.spine);
  r.Positive(spine, "mass", m.spineMass, "a mass in kg");
  r.Joint(spine, m.waist);
  Section chest = r.Object(root, "chest", {"size", "mass", "joint"});
  r.Size(chest, "size", m.chest);
  r.Positive(chest, "mass", m.chestMass, "a mass in kg");
  r.Joint(chest, m.chestJoint);
  Section head = r.Object(root, "head", {"radius", "height", "mass", "joint"});
  r.Positive(head, "radius", m.headRadius, "a radius in metres");
  r.Positive(head, "height", m.headHeight, "a height in metres");
  r.Positive(head, "mass", m.headMass, "a mass in kg");
  r.Joint(head, m.neck);
}

// A limb segment: a capsule of a length and radius, its mass and its joint.
void ReadSegment(RigReader& r, Section root, const char* key, bool spread, float* spreadOut,
                 float& length, float& radius, float& mass, RigJoint& joint) {
  // "spread" is a known key only for segments that start a limb; on a shin or forearm it is
  // reported as unknown. `spreadOut` is dereferenced only when `spread` is true, so the others may
  // pass null.
  Keys keys{"length", "radius", "mass", "joint"};
  if (spread) keys.insert(keys.begin(), "spread");
  Section s = r.Object(root, key, keys);
  if (spread) r.Positive(s, "spread", *spreadOut, "metres from the middle");
  r.Positive(s, "length", length, "a length in metres");
  r.Positive(s, "radius", radius, "a radius in metres");
  r.Positive(s, "mass", mass, "a mass in kg");
  r.Joint(s, joint);
}

// The file describes one leg and one arm; MakeRigTable uses the same measures for the left and
// right sides.
void ReadLimbs(RigReader& r, Section root, RigMeasures& m) {
  ReadSegment(r, root, "thigh", true, &m.legSpread, m.thighLength, m.thighRadius, m.thighMass,
              m.hip);
  ReadSegment(r, root, "shin", false, nullptr, m.shinLength, m.shinRadius, m.shinMass, m.knee);
  Section foot = r.Object(root, "foot", {"size", "mass", "joint"});
  r.Size(foot, "size", m.foot);
  r.Positive(foot, "mass", m.footMass, "a mass in kg");
  r.Joint(foot, m.ankle);
  // The toe takes no mass or joint, as it becomes a collider without a muscle.
  r.Size(r.Object(root, "toe", {"size"}), "size", m.toe);
  ReadSegment(r, root, "upperArm", true, &m.shoulderSpread, m.upperArmLength, m.upperArmRadius,
              m.upperArmMass, m.shoulder);
  ReadSegment(r, root, "forearm", false, nullptr, m.forearmLength, m.forearmRadius, m.forearmMass,
              m.elbow);
  Section hand = r.Object(root, "hand", {"size", "mass", "joint"});
  r.Size(hand, "size", m.hand);
  r.Positive(hand, "mass", m.handMass, "a mass in kg");
  r.Joint(hand, m.wrist);
}

Result<RigMeasures> ReadMeasures(JsonView doc, const std::string& fileName) {
  io::Diagnostics d;
  Where file = d.File(fileName);
  // Returns at once, since a document that is not an object has no sections to check.
  if (!doc.isMap())
    return Error{fileName + ": expected a rig {\"name\": ..., \"hips\": {...}, ...}, got " +
                 doc.Describe()};
  RigReader r(d);
  Section root{doc, file};
  r.CheckKeys(root, {"name", "colors", "hips", "thigh", "shin", "foot", "toe", "spine", "chest",
                     "head", "upperArm", "forearm", "hand"});
  RigMeasures m;
  r.Text(root, "name", m.name);
  Section colors = r.Object(root, "colors", {"skin", "shirt", "trousers"});
  r.Colour(colors, "skin", m.skin);
  r.Colour(colors, "shirt", m.shirt);
  r.Colour(colors, "trousers", m.trousers);
  ReadTorso(r, root, m);
  ReadLimbs(r, root, m);
  // Checked after everything was read, so one run reports the problems of the whole file together.
  if (!d.ok()) return Error{d.Summary()};
  return m;
}

}  // namespace

// For example "content" and RigStyle::Old give "content/rigs/old.json".
std::string RigFileOf(const std::string& contentDir, RigStyle style) {
  return contentDir + "/rigs/" + RigNameOf(style) + ".json";
}

// `fileName` only labels the errors; nothing is opened.
Result<RigMeasures> ParseRigMeasures(std::string text, const std::string& fileName) {
  auto doc = io::JsonDoc::Parse(std::move(text));
  if (!doc) return Error{fileName + ": " + doc.error()};
  return ReadMeasures((*doc)->root(), fileName);
}

// The path doubles as the file name in error messages.
Result<RigMeasures> LoadRigMeasures(const std::string& file) {
  io::LoadedFile loaded = io::LoadJsonFile(file);
  if (!loaded.doc) return Error{loaded.error};
  return ReadMeasures(loaded.doc->root(), file);
}

// MakeRigTable does no checks of its own and relies on the ranges enforced while reading.
Result<RigTable> LoadRig(const std::string& contentDir, RigStyle style) {
  auto m = LoadRigMeasures(RigFileOf(contentDir, style));
  if (!m) return Error{m.error()};
  return MakeRigTable(*m);
}

}  // namespace rf
