// The poses behind the instant replay: every rigid body's place and turn, frame
// by frame, over the last seconds of a run. The re-run that rebuilds the break
// writes them; the window that shows it reads them back.
#pragma once

#include <cstdint>
#include <deque>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "app/pose_hash.h"
#include "engine/core/engine.h"

namespace rf::app {

inline constexpr double kReplaySeconds = 4;  // game seconds before the break

struct BodyPose {
  uint32_t path = 0;  // into ReplayClip::paths
  Vector3 position;
  Quaternion rotation;
};

struct PoseFrame {
  double time = 0;  // game seconds
  std::vector<BodyPose> bodies;
};

struct ReplayClip {
  std::vector<std::string> paths;  // each body's name path; a path shared by two bodies repeats
  std::vector<PoseFrame> frames;   // in time order
  PoseHash lastHash;               // of the last frame, as HashPoses gives it
  long peakKilobytes = 0;          // the run's own peak memory (0: not known)
  double duration() const { return frames.empty() ? 0 : frames.back().time - frames[0].time; }
  size_t bytes() const;  // held in memory, roughly
};

// Keeps the last `seconds` of game time of frames, as the run goes.
class PoseTrack {
 public:
  explicit PoseTrack(double seconds = kReplaySeconds) : seconds_(seconds) {}
  void Add(const Engine& engine);
  ReplayClip Clip(const Engine& engine) const;

 private:
  uint32_t PathIndex(const std::string& path);
  double seconds_;
  std::vector<std::string> paths_;
  std::deque<PoseFrame> frames_;
};

// This process's peak memory so far, from /proc; 0 where there is none.
long PeakKilobytesOfThisProcess();

nlohmann::json ClipJson(const ReplayClip& clip);
Result<ReplayClip> ClipFromJson(const nlohmann::json& doc);
Status SaveClip(const ReplayClip& clip, const std::string& path);
Result<ReplayClip> LoadClip(const std::string& path);

// The frame pair around `t` seconds from the clip's start, and how far between them.
struct ClipSample {
  const PoseFrame* before = nullptr;
  const PoseFrame* after = nullptr;
  float blend = 0;
};
ClipSample SampleClip(const ReplayClip& clip, double t);

}  // namespace rf::app
