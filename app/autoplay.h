// The autoplay bot: plays level after level with the pointer only, as a
// player would (press on the ragdoll, swing it up, slam it down, release),
// and reports one line per level. A level not won within 60 s of game time
// is skipped as a debug skip would, and its line says so.
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.h"

namespace rf {
class InputSystem;
}

namespace rf::app {

struct AutoplayResult {
  std::string scene;
  bool won = false;
  double seconds = 0;  // game seconds from the level's start to its win or skip
};

class AutoplayBot {
 public:
  using Report = std::function<void(const AutoplayResult&)>;
  AutoplayBot(Engine& engine, InputSystem& input, int levels, Report report);

  // Call once before every frame; false once the asked-for levels are done.
  bool BeforeFrame();
  int levelsDone() const { return done_; }
  int levelsWon() const { return won_; }

 private:
  enum class Phase { WaitForLevel, Settle, Press, Lift, Hold, Slam, Rest, Won };
  void StartLevel();
  void Finish(bool won);
  void Act();
  bool AimAtRagdoll(Vector2& screen) const;
  bool RagdollBroke() const;
  void AnswerPanel();
  void Enter(Phase p, double seconds);

  Engine& engine_;
  InputSystem& input_;
  int levels_;
  Report report_;
  std::string scene_;
  int sceneHandle_ = -1;
  double levelStart_ = 0;
  double phaseEnd_ = 0;
  Phase phase_ = Phase::WaitForLevel;
  Vector2 from_, to_;
  int attempt_ = 0;
  bool pressingButton_ = false;
  int done_ = 0, won_ = 0;
};

// "level001: won in 4.20 s" or "level002: not won in 60 s, skipped".
std::string FormatResult(const AutoplayResult& r);

}  // namespace rf::app
