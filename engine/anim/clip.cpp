/*
 * Turns the JSON of an animation clip into an AnimationClip, or into an error that spells out the
 * place of the bad entry, such as "tracks[0]: keys[2]: ...". ParseClip checks the top-level
 * fields, then hands each track to ParseTrack and each event to ParseEvent. A track's keys are
 * first gathered whole as RawKeys, get their tangents from SetTangents once the full list is
 * known, and are then split into one curve per axis. The first error ends the parse, so a caller
 * gets a complete clip or none.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/codecs.h"

namespace rf {

namespace {

Result<TrackProperty> ParseProperty(const Json& j) {
  if (!j.is_string()) return codec::Expected("a property name", j);
  std::string p = j.get<std::string>();
  if (p == "localPosition") return TrackProperty::LocalPosition;
  if (p == "localRotation") return TrackProperty::LocalRotation;
  if (p == "localScale") return TrackProperty::LocalScale;
  if (p == "active") return TrackProperty::Active;
  return Error{"unknown property '" + p + "' (localPosition, localRotation, localScale, active)"};
}

// How a track moves between its keys. This lives only while parsing: SetTangents turns it into
// tangents, and the finished ClipTrack does not record it.
enum class Interp { Constant, Linear, Curve };

Result<Interp> ParseInterpolation(const Json& j) {
  if (!j.is_string()) return codec::Expected("an interpolation name", j);
  std::string s = j.get<std::string>();
  if (s == "constant") return Interp::Constant;
  if (s == "linear") return Interp::Linear;
  if (s == "curve") return Interp::Curve;
  return Error{"unknown interpolation '" + s + "' (constant, linear, curve)"};
}

// One key with its axes together, as the file writes it. A tangent left at 0 makes a curve track
// flat at that key. The active flag uses index 0 alone.
struct RawKey {
  float time = 0;
  float value[3] = {0, 0, 0};
  float in[3] = {0, 0, 0};
  float out[3] = {0, 0, 0};
};

// n is the channel count: 1 means the active flag, read as a bool and kept as 1 or 0; otherwise a
// vector is read, so out needs room for three floats.
Status ReadValue(const Json& j, size_t n, float* out) {
  if (n == 1) {
    bool on = false;
    Status s = Codec<bool>::Load(j, on, nullptr);
    if (s) out[0] = on ? 1.0f : 0.0f;
    return s;
  }
  return codec::ReadFloats(j, out, 3, 3, "[x, y, z]");
}

// Takes the short form [time, value] or the object form. For both, value first just points into j
// and is read at the end, so they share the check for a missing value and the error prefix.
Result<RawKey> ParseTrackKey(const Json& j, size_t n, Interp interp) {
  RawKey k;
  const Json* value = nullptr;
  if (j.is_array() && j.size() == 2) {
    if (Status s = Codec<float>::Load(j[0], k.time, nullptr); !s) return Error{"[0]: " + s.error()};
    value = &j[1];
  } else if (j.is_object()) {
    for (auto& [name, v] : j.items()) {
      if (name == "time") {
        if (Status s = Codec<float>::Load(v, k.time, nullptr); !s)
          return Error{"time: " + s.error()};
      } else if (name == "value") {
        value = &v;
      } else if (name == "inTangent" || name == "outTangent") {
        // Linear and constant tracks compute their own tangents in SetTangents, so given ones are
        // refused instead of being silently lost.
        if (interp != Interp::Curve)
          return Error{name + ": tangents need \"interpolation\": \"curve\""};
        if (n == 1) return Error{name + ": the active flag has no tangents"};
        float* dst = name == "inTangent" ? k.in : k.out;
        if (Status s = codec::ReadFloats(v, dst, 3, 3, "[x, y, z]"); !s)
          return Error{name + ": " + s.error()};
      } else {
        return Error{"unknown key field '" + name + "' (time, value, inTangent, outTangent)"};
      }
    }
    if (!j.contains("time")) return Error{"a key needs a time"};
  } else {
    return codec::Expected("[time, value] or {\"time\", \"value\", ...}", j);
  }
  if (!value) return Error{"a key needs a value"};
  if (Status s = ReadValue(*value, n, k.value); !s) return Error{"value: " + s.error()};
  return k;
}

// Linear keys get the slopes of their neighbouring segments, constant keys
// infinite tangents: one Hermite evaluator serves all three.
void SetTangents(std::vector<RawKey>& keys, size_t n, Interp interp) {
  // Curve keys keep what the file gave, with 0 for a tangent left out.
  if (interp == Interp::Curve) return;
  for (size_t i = 0; i < keys.size(); ++i)
    for (size_t c = 0; c < n; ++c) {
      if (interp == Interp::Constant) {
        // Hermite returns the earlier key's value when it meets a non-finite tangent, so the track
        // holds until the next key and then jumps.
        keys[i].in[c] = keys[i].out[c] = INFINITY;
        continue;
      }
      // Slope in value units per second: values 1 at 0 s and 0.4 at 0.5 s give (0.4 - 1) / 0.5 =
      // -1.2, as out of the first key and in of the second. The division relies on strictly
      // increasing times, which ParseTrack has checked by then. The first key's in and the last
      // key's out stay 0; Evaluate clamps outside the keys and does not use them.
      if (i > 0)
        keys[i].in[c] =
            (keys[i].value[c] - keys[i - 1].value[c]) / (keys[i].time - keys[i - 1].time);
      if (i + 1 < keys.size())
        keys[i].out[c] =
            (keys[i + 1].value[c] - keys[i].value[c]) / (keys[i + 1].time - keys[i].time);
    }
}

// Keys wait until the loop over the fields is done: how a key is read depends on property and
// interpolation, which may come later in the object.
Result<ClipTrack> ParseTrack(const Json& j) {
  if (!j.is_object()) return codec::Expected("a track object", j);
  ClipTrack track;
  Interp interp = Interp::Linear;
  for (auto& [name, v] : j.items()) {
    if (name == "path") {
      if (Status s = Codec<std::string>::Load(v, track.path, nullptr); !s)
        return Error{"path: " + s.error()};
    } else if (name == "property") {
      auto p = ParseProperty(v);
      if (!p) return Error{"property: " + p.error()};
      track.property = *p;
    } else if (name == "interpolation") {
      auto i = ParseInterpolation(v);
      if (!i) return Error{"interpolation: " + i.error()};
      interp = *i;
    } else if (name != "keys") {
      return Error{"unknown track field '" + name + "' (path, property, interpolation, keys)"};
    }
  }
  if (!j.contains("property")) return Error{"a track needs a property"};
  // Flags only step. With interpolation left out, the linear default is replaced by constant here;
  // a file that spells out linear or curve gets an error.
  if (track.property == TrackProperty::Active) {
    if (j.contains("interpolation") && interp != Interp::Constant)
      return Error{"interpolation: the active flag only steps (\"constant\")"};
    interp = Interp::Constant;
  }
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
    return Error{"keys: expected a list of at least one key"};
  size_t n = track.property == TrackProperty::Active ? 1 : 3;
  std::vector<RawKey> keys;
  for (size_t i = 0; i < j["keys"].size(); ++i) {
    auto k = ParseTrackKey(j["keys"][i], n, interp);
    if (!k) return Error{"keys[" + std::to_string(i) + "]: " + k.error()};
    // Equal times fail as well as falling ones: two linear keys at the same time would make
    // SetTangents divide by zero.
    if (!keys.empty() && !(k->time > keys.back().time))
      return Error{"keys[" + std::to_string(i) + "]: keys must be in increasing time"};
    if (k->time < 0) return Error{"keys[" + std::to_string(i) + "]: time below 0"};
    keys.push_back(*k);
  }
  SetTangents(keys, n, interp);
  // Each axis gets its own curve with the same key times. For the active flag n is 1, and the y
  // and z curves stay empty.
  for (auto& k : keys)
    for (size_t c = 0; c < n; ++c)
      track.channels[c].keys.push_back({k.time, k.value[c], k.in[c], k.out[c]});
  return track;
}

// One registered type with add set is enough, whether or not the animated object carries it;
// FireClipEvent finds that out when the event fires. Component types must be registered before
// clips are parsed, or their events are refused here.
bool SomeTypeHasOp(const std::string& op) {
  for (const TypeInfo* t : Registry::Get().All())
    if (t->add && t->FindOp(op)) return true;
  return false;
}

Result<ClipEvent> ParseEvent(const Json& j) {
  if (!j.is_object()) return codec::Expected("an event {\"time\", \"op\"}", j);
  ClipEvent e;
  for (auto& [name, v] : j.items()) {
    if (name == "time") {
      if (Status s = Codec<float>::Load(v, e.time, nullptr); !s) return Error{"time: " + s.error()};
    } else if (name == "op") {
      if (Status s = Codec<std::string>::Load(v, e.op, nullptr); !s)
        return Error{"op: " + s.error()};
    } else if (name == "arg") {
      // Kept as written, with no check against what the operation expects. Left out or null, it
      // stays null and FireClipEvent passes no argument.
      e.arg = v;
    } else {
      return Error{"unknown event field '" + name + "' (time, op, arg)"};
    }
  }
  if (!j.contains("time") || !j.contains("op")) return Error{"an event needs a time and an op"};
  if (e.time < 0) return Error{"time below 0"};
  if (!SomeTypeHasOp(e.op)) return Error{"op: no component type has an operation '" + e.op + "'"};
  return e;
}

}  // namespace

// Works in two passes. The loop reads length and loop and checks that the lists are lists; tracks
// and events are parsed after it, because an event's time is compared with a length that may stand
// later in the object. The value of kind is not looked at.
Result<std::unique_ptr<AnimationClip>> ParseClip(const Json& j, const std::string& source) {
  if (!j.is_object()) return codec::Expected("a clip object", j);
  auto clip = std::make_unique<AnimationClip>();
  clip->source = source;
  bool hasLength = false;
  for (auto& [name, v] : j.items()) {
    if (name == "length") {
      if (Status s = Codec<float>::Load(v, clip->length, nullptr); !s)
        return Error{"length: " + s.error()};
      if (!(clip->length >= 0) || !std::isfinite(clip->length))
        return Error{"length: must be 0 or more seconds"};
      hasLength = true;
    } else if (name == "loop") {
      if (Status s = Codec<bool>::Load(v, clip->loop, nullptr); !s)
        return Error{"loop: " + s.error()};
    } else if (name == "tracks" || name == "events") {
      if (!v.is_array()) return Error{name + ": expected a list"};
    } else if (name != "kind") {
      return Error{"unknown clip field '" + name + "' (kind, length, loop, tracks, events)"};
    }
  }
  float last = 0;
  if (j.contains("tracks"))
    for (size_t i = 0; i < j["tracks"].size(); ++i) {
      auto t = ParseTrack(j["tracks"][i]);
      if (!t) return Error{"tracks[" + std::to_string(i) + "]: " + t.error()};
      // The channels a track fills share their key times, so channel 0 speaks for the whole track.
      last = std::max(last, t->channels[0].endTime());
      clip->tracks.push_back(std::move(*t));
    }
  if (j.contains("events"))
    for (size_t i = 0; i < j["events"].size(); ++i) {
      auto e = ParseEvent(j["events"][i]);
      if (!e) return Error{"events[" + std::to_string(i) + "]: " + e.error()};
      // An event exactly at the end is allowed. Without a given length there is no limit, since
      // the event then stretches the clip.
      if (hasLength && e->time > clip->length)
        return Error{"events[" + std::to_string(i) + "]: time after the clip's length"};
      last = std::max(last, e->time);
      clip->events.push_back(std::move(*e));
    }
  // Tracks ending at 0.5 and an event at 0.7 give a length of 0.7. With no tracks and no events it
  // is 0, which is accepted unless the clip loops.
  if (!hasLength) clip->length = last;
  if (clip->loop && clip->length <= 0) return Error{"loop: a looping clip needs a length above 0"};
  // Users of the clip may count on events being in time order, whatever the file's order. The
  // stable sort keeps events with equal times in file order.
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  return clip;
}

}  // namespace rf
