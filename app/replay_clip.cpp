/*
 * Records rigid body poses frame by frame, converts them to JSON and back, and picks the two
 * frames around a given moment. PoseTrack::Add appends a frame and trims old ones; Clip copies
 * what is left and hashes the engine's current poses, so it must be called before the engine moves
 * on from the last Add for hash and last frame to agree. Poses name their body by an index into
 * one shared path list, which goes with the frames through saving and loading.
 */
#include "app/replay_clip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/replace_file.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace rf::app {

using nlohmann::json;

size_t ReplayClip::bytes() const {
  // Capacity is counted rather than size, since reserved room takes memory too.
  size_t n = sizeof *this;
  for (const std::string& p : paths) n += sizeof p + p.capacity();
  for (const PoseFrame& f : frames) n += sizeof f + f.bodies.capacity() * sizeof(BodyPose);
  return n;
}

// Paths stay in the list even after the frames that used them are dropped, so the indices in the
// remaining frames remain valid.
uint32_t PoseTrack::PathIndex(const std::string& path) {
  auto it = std::find(paths_.begin(), paths_.end(), path);
  if (it != paths_.end()) return static_cast<uint32_t>(it - paths_.begin());
  paths_.push_back(path);
  return static_cast<uint32_t>(paths_.size() - 1);
}

void PoseTrack::Add(const Engine& engine) {
  PoseFrame frame;
  frame.time = engine.time().time;  // game time once the frame has run
  for (Rigidbody* body : engine.FindObjectsOfType<Rigidbody>()) {
    const Transform& t = body->transform();
    frame.bodies.push_back({PathIndex(PathOf(body->gameObject())), t.position(), t.rotation()});
  }
  frames_.push_back(std::move(frame));
  // The front frame goes only when the frames after it still span the full time. With 4 seconds
  // and frames at 0, 1, 2, 3, 4 and 5, frame 0 goes because 5 - 1 is 4, and frame 1 stays because
  // 5 - 2 is less.
  while (frames_.size() > 1 && frames_.back().time - frames_[1].time >= seconds_)
    frames_.pop_front();
}

ReplayClip PoseTrack::Clip(const Engine& engine) const {
  ReplayClip clip;
  clip.paths = paths_;
  clip.frames.assign(frames_.begin(), frames_.end());
  clip.lastHash = HashPoses(engine);
  clip.peakKilobytes = PeakKilobytesOfThisProcess();
  return clip;
}

long PeakKilobytesOfThisProcess() {
  std::ifstream status("/proc/self/status");
  // The number follows the six-character label; atol skips the blanks before it and stops at the
  // unit.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

json ClipJson(const ReplayClip& clip) {
  json frames = json::array();
  for (const PoseFrame& f : clip.frames) {
    json bodies = json::array();
    // BodyFromJson reads these eight values back by position, so the order must match there.
    for (const BodyPose& b : f.bodies)
      bodies.push_back({b.path, b.position.x, b.position.y, b.position.z, b.rotation.x,
                        b.rotation.y, b.rotation.z, b.rotation.w});
    frames.push_back({{"t", f.time}, {"bodies", std::move(bodies)}});
  }
  // The hash is written as hex text because many JSON readers hold numbers as doubles, which
  // cannot carry all 64 bits.
  return {{"paths", clip.paths},
          {"hash", fmt::format("{:016x}", clip.lastHash.hash)},
          {"hashBodies", clip.lastHash.bodies},
          {"peakKilobytes", clip.peakKilobytes},
          {"frames", std::move(frames)}};
}

namespace {

Result<BodyPose> BodyFromJson(const json& b, size_t pathCount) {
  if (!b.is_array() || b.size() != 8) return Error{"a body is not [path, x, y, z, qx, qy, qz, qw]"};
  for (const json& v : b)
    if (!v.is_number()) return Error{"a body holds something other than numbers"};
  uint32_t path = b[0].get<uint32_t>();
  // MovingPaths uses this index without a check of its own, so a clip with an index past the path
  // list must be refused here.
  if (path >= pathCount) return Error{fmt::format("body path {} is not in the path list", path)};
  auto f = [&](int i) { return b[i].get<float>(); };
  return BodyPose{path, {f(1), f(2), f(3)}, {f(4), f(5), f(6), f(7)}};
}

}  // namespace

Result<ReplayClip> ClipFromJson(const json& doc) {
  ReplayClip clip;
  // Missing keys, wrong types and a hash that is not hex all throw, and the catch below turns them
  // into an Error.
  try {
    clip.paths = doc.at("paths").get<std::vector<std::string>>();
    clip.lastHash.hash = std::stoull(doc.at("hash").get<std::string>(), nullptr, 16);
    clip.lastHash.bodies = doc.at("hashBodies").get<size_t>();
    clip.peakKilobytes = doc.value("peakKilobytes", 0L);
    for (const json& f : doc.at("frames")) {
      PoseFrame frame;
      frame.time = f.at("t").get<double>();
      // SampleClip's binary search relies on time order; equal times are accepted.
      if (!clip.frames.empty() && frame.time < clip.frames.back().time)
        return Error{"frames out of time order"};
      for (const json& b : f.at("bodies")) {
        auto body = BodyFromJson(b, clip.paths.size());
        if (!body) return Error{body.error()};
        frame.bodies.push_back(*body);
      }
      clip.frames.push_back(std::move(frame));
    }
  } catch (const std::exception& e) {
    return Error{std::string("not a pose clip: ") + e.what()};
  }
  return clip;
}

Status SaveClip(const ReplayClip& clip, const std::string& path) {
  if (!ReplaceFile(path, ClipJson(clip).dump())) return Error{"cannot write " + path};
  return {};
}

Result<ReplayClip> LoadClip(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{path + ": cannot be read"};
  // With exceptions off, malformed text gives a discarded value, tested next.
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) return Error{path + ": not valid JSON"};
  auto clip = ClipFromJson(doc);
  if (!clip) return Error{path + ": " + clip.error()};
  return clip;
}

ClipSample SampleClip(const ReplayClip& clip, double t) {
  ClipSample s;
  if (clip.frames.empty()) return s;
  double at = clip.frames[0].time + std::clamp(t, 0.0, clip.duration());
  // Finds the first frame later than `at`. With frames at 10, 10.5 and 11 and t = 0.6, `at` is
  // 10.6, so the pair is 10.5 and 11 and the blend is 0.1 / 0.5 = 0.2.
  auto next = std::upper_bound(clip.frames.begin(), clip.frames.end(), at,
                               [](double v, const PoseFrame& f) { return v < f.time; });
  if (next == clip.frames.begin()) next = clip.frames.begin() + 1;
  // No frame is later than the clip's last moment, so both pointers take the last frame and the
  // blend stays 0. A clip of one frame ends here too.
  if (next == clip.frames.end()) {
    s.before = s.after = &clip.frames.back();
    return s;
  }
  s.before = &*(next - 1);
  s.after = &*next;
  double span = s.after->time - s.before->time;
  s.blend = span > 0 ? static_cast<float>((at - s.before->time) / span) : 0;
  return s;
}

}  // namespace rf::app
