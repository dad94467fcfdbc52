// The autoplay bot: plays level after level with the pointer only, as a
// player would (press on the ragdoll, swing it up, slam it down, release),
// and reports one line per level. A level not won within 60 s of game time
// (reloads included) is skipped as a debug skip would, and its line says so; so is a level that
// has not started 10 s after it was asked for (it failed to load, or it has
// no LevelManager). When nothing can skip (no GameManager), the bot stops.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

class RagdollRef;

namespace rf {
class InputSystem;
}

namespace rf::app {

struct AutoplayResult {
  std::string scene;
  bool won = false;
  bool started = true;  // false: it never became playable
  double seconds = 0;   // game seconds from the level's start (or its request) to its end
};

class AutoplayBot {
 public:
  using Report = std::function<void(const AutoplayResult&)>;
  AutoplayBot(Engine& engine, InputSystem& input, int levels, Report report);

  // Call once before every frame; false once the asked-for levels are done
  // or the bot cannot go on.
  bool BeforeFrame();
  // A won level counts from its break, though the bot waits on for the next.
  int levelsDone() const { return done_ + (phase_ == Phase::Won ? 1 : 0); }
  int levelsWon() const { return won_; }
  // Why the bot stopped before its levels were done; empty when it did not.
  const std::string& stopReason() const { return stopReason_; }

 private:
  enum class Phase { WaitForLevel, Settle, Press, Lift, Hold, Slam, Rest, TapUp, Won };
  bool Going() const;
  bool WhileWaiting(const Scene& active, bool newScene);
  void StartLevel();
  void Finish(bool won);
  void SkipUnstarted(const Scene& active, bool newScene);
  void RequestSkip();
  void WaitFromNow();
  void Act();
  bool AimAtRagdoll(Vector2& screen) const;
  bool StartAttempt();
  bool TapHint();
  bool RagdollBroke() const;
  void AnswerPanel();
  void Enter(Phase p, double seconds);

  Engine& engine_;
  InputSystem& input_;
  int levels_;
  Report report_;
  std::string scene_;
  int sceneHandle_ = -1;
  int startUpHandle_ = -1;  // the scene that was active when the bot began
  double levelStart_ = 0;
  double phaseEnd_ = 0;
  double waitStart_ = 0, waitUntil_ = 0;  // for the next level to start
  std::string stopReason_;
  Phase phase_ = Phase::WaitForLevel;
  Vector2 from_, to_;
  int attempt_ = 0;
  bool tapped_ = false;  // the hint's tap of this attempt is done
  bool hinted_ = false;  // this attempt follows the scene's hint
  bool pressingButton_ = false;
  int done_ = 0, won_ = 0;
  mutable std::vector<RagdollRef*> refs_;  // room for RagdollBroke's look-up
};

// "level001: won in 4.20 s", "level002: not won in 60 s, skipped" or
// "level003: did not start within 10 s, skipped".
std::string FormatResult(const AutoplayResult& r);

}  // namespace rf::app
