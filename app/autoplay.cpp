#include "app/autoplay.h"

#include <fmt/format.h>

#include "engine/input/input_system.h"
#include "engine/kits/puppet/ragdoll_puppet.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/hud_layout.h"
#include "game/flow/bot_hint.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/ragdoll/ragdoll_ref.h"

namespace rf::app {

namespace {
constexpr double kLevelTimeout = 60;  // game seconds to win a level
constexpr double kStartTimeout = 10;  // game seconds from a level's request to its start
// From a win to the game's request for the next level: its next-level call
// 3 s after the win and the load 1.8 s later, with time to answer a panel.
constexpr double kWinRoad = 6;
constexpr const char* kGrabPart = "mixamorig:Head";

double Now() { return engine().time().time; }

BotHint* SceneHint() {
  auto hints = engine().FindObjectsOfType<BotHint>();
  return hints.empty() ? nullptr : hints[0];
}

bool OnScreen(const Transform& t, Vector2& screen) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  Vector3 s = cam->WorldToScreenPoint(t.position());
  screen = {s.x, s.y};
  return s.z > 0;
}
}  // namespace

AutoplayBot::AutoplayBot(Engine& engine, InputSystem& input, int levels, Report report)
    : engine_(engine),
      input_(input),
      levels_(levels),
      report_(std::move(report)),
      startUpHandle_(engine.GetActiveScene().id.handle) {
  // The start-up scene asks for the first level; the wait counts from the run's start.
  WaitFromNow();
}

std::string FormatResult(const AutoplayResult& r) {
  if (!r.started)
    return fmt::format("{}: did not start within {:.0f} s, skipped", r.scene, r.seconds);
  if (r.won) return fmt::format("{}: won in {:.2f} s", r.scene, r.seconds);
  return fmt::format("{}: not won in {:.0f} s, skipped", r.scene, r.seconds);
}

bool AutoplayBot::Going() const { return stopReason_.empty() && (levels_ <= 0 || done_ < levels_); }

bool AutoplayBot::BeforeFrame() {
  if (!Going()) return false;
  Scene active = engine_.GetActiveScene();
  bool newScene = active.id.handle != sceneHandle_;
  if (phase_ == Phase::WaitForLevel) return WhileWaiting(active, newScene);
  if (newScene && phase_ != Phase::Won && active.name == scene_) {
    // The level reloaded (Retry, the out-of-world net): the same level plays
    // on, and its 60 s run on.
    input_.Release();
    sceneHandle_ = active.id.handle;
    Enter(Phase::Settle, 2.5);
    return true;
  }
  if (newScene) {  // the win road (or the player) moved on
    Finish(phase_ == Phase::Won);
    WaitFromNow();
    return Going();
  }
  if (phase_ == Phase::Won) {
    if (Now() >= waitUntil_) {  // the next level was asked for but never came
      Finish(true);
      if (Going()) SkipUnstarted(active, false);
      return Going();
    }
    if (Now() >= phaseEnd_) AnswerPanel();
    return true;
  }
  if (RagdollBroke()) {
    input_.Release();
    Enter(Phase::Won, 3.5);  // the win road reaches its next step after 3 s
    waitStart_ = Now() + kWinRoad;
    waitUntil_ = waitStart_ + kStartTimeout;
    ++won_;
    report_({scene_, true, true, Now() - levelStart_});
    return true;
  }
  if (Now() - levelStart_ >= kLevelTimeout) {
    input_.Release();
    Finish(false);
    if (Going()) RequestSkip();  // stuck: move on as a debug skip would
    return Going();
  }
  if (Now() >= phaseEnd_) Act();
  return true;
}

// Between levels: a new playable scene starts the next one; past the wait's
// end the level that did not come is reported and skipped.
bool AutoplayBot::WhileWaiting(const Scene& active, bool newScene) {
  if (newScene && LevelManager::instance) {
    StartLevel();
    return true;
  }
  if (Now() >= waitUntil_) {
    SkipUnstarted(active, newScene);
    return Going();
  }
  if (Now() >= phaseEnd_) AnswerPanel();  // a panel of the last win may still wait
  return true;
}

void AutoplayBot::SkipUnstarted(const Scene& active, bool newScene) {
  // A scene that loaded is named; one that did not is the level the game asked
  // for, also when the start-up scene is still the one showing.
  GameManager* gm = GameManager::Instance();
  bool loaded = newScene && active.id.handle != startUpHandle_;
  std::string name = loaded || !gm ? active.name : GameManager::LevelSceneName(gm->currentLevel());
  sceneHandle_ = active.id.handle;  // an unplayable scene is not waited on again
  report_({name, false, false, Now() - waitStart_});
  ++done_;
  phase_ = Phase::WaitForLevel;
  if (Going()) RequestSkip();
}

void AutoplayBot::RequestSkip() {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    stopReason_ = "no GameManager to move on to the next level";
    return;
  }
  gm->GoToNextLevel();
  WaitFromNow();
}

// A panel that waits for the player (the rate-us prompt): press its first button.
void AutoplayBot::AnswerPanel() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->rateUsPanel || !gm->rateUsPanel->activeInHierarchy()) return;
  if (pressingButton_) {
    input_.Release();
    pressingButton_ = false;
    phaseEnd_ = Now() + 0.5;
    return;
  }
  for (Button* b : gm->rateUsPanel->GetComponentsInChildren<Button>()) {
    auto centre = ScreenCentreOf(b->gameObject());
    if (!centre) continue;
    input_.Move(*centre);
    input_.Press(*centre);
    pressingButton_ = true;
    phaseEnd_ = Now() + 0.1;
    return;
  }
}

// The level's own ragdoll has broken (the game's win flag outlives a level).
bool AutoplayBot::RagdollBroke() const {
  engine_.FindObjectsOfType(refs_);  // asked every frame: into a kept list
  for (RagdollRef* r : refs_)
    if (r->isbreakerOnly) return true;
  return false;
}

void AutoplayBot::StartLevel() {
  Scene active = engine_.GetActiveScene();
  scene_ = active.name;
  sceneHandle_ = active.id.handle;
  levelStart_ = Now();
  attempt_ = 0;
  Enter(Phase::Settle, 2.5);  // let the ragdoll find its feet and the latches clear
}

void AutoplayBot::Finish(bool won) {
  if (!won) report_({scene_, false, true, Now() - levelStart_});
  ++done_;
  phase_ = Phase::WaitForLevel;
}

void AutoplayBot::WaitFromNow() {
  waitStart_ = Now();
  waitUntil_ = waitStart_ + kStartTimeout;
}

void AutoplayBot::Enter(Phase p, double seconds) {
  phase_ = p;
  phaseEnd_ = Now() + seconds;
}

bool AutoplayBot::AimAtRagdoll(Vector2& screen) const {
  Camera* cam = Camera::main();
  if (!cam) return false;
  for (RagdollPuppet* puppet : engine_.FindObjectsOfType<RagdollPuppet>()) {
    for (Transform* t : puppet->gameObject().GetComponentsInChildren<Transform>()) {
      if (t->gameObject().name != kGrabPart) continue;
      Vector3 s = cam->WorldToScreenPoint(t->position());
      screen = {s.x, s.y};
      return s.z > 0;
    }
  }
  return false;
}

// A tap on the hint's object (a button, a detonator) before the attempt.
bool AutoplayBot::TapHint() {
  BotHint* hint = SceneHint();
  Vector2 at;
  if (tapped_ || !hint || !hint->tap || !OnScreen(*hint->tap, at)) return false;
  input_.Move(at);
  input_.Press(at);
  tapped_ = true;
  Enter(Phase::TapUp, 0.1);
  return true;
}

// Grab the head; pull it to the hint's target, or swing it high and to the side.
bool AutoplayBot::StartAttempt() {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  if (!AimAtRagdoll(from_) || from_.y <= 0.12f * h) return false;
  BotHint* hint = SceneHint();
  hinted_ = hint && hint->target && !(hint->alternate && attempt_ % 2 == 1) &&
            OnScreen(*hint->target, to_);
  input_.Move(from_);
  input_.Press(from_);
  if (!hinted_) {
    float side = (attempt_ % 2 == 0) ? 0.15f : -0.15f;
    to_ = {Mathf::Clamp(from_.x + side * w, 0.1f * w, 0.9f * w), 0.92f * h};
  }
  ++attempt_;
  tapped_ = false;
  Enter(Phase::Lift, 0.05);
  return true;
}

void AutoplayBot::Act() {
  const float h = static_cast<float>(Screen::height());
  switch (phase_) {
    case Phase::Settle:
    case Phase::Rest:
      if (TapHint()) return;
      if (!StartAttempt()) Enter(Phase::Rest, 0.5);
      return;
    case Phase::TapUp:
      input_.Release();
      Enter(Phase::Rest, 0.3);
      return;
    case Phase::Lift: {
      input_.Move(to_);
      BotHint* hint = SceneHint();
      Enter(Phase::Hold, hinted_ && hint ? hint->holdSeconds : 0.9);
      return;
    }
    case Phase::Hold:
      if (hinted_) {
        input_.Release();
        Enter(Phase::Rest, 1.5);
        return;
      }
      input_.Move({to_.x, 0.02f * h});
      Enter(Phase::Slam, 0.5);
      return;
    case Phase::Slam:
      input_.Release();
      Enter(Phase::Rest, 1.5);
      return;
    default:
      return;
  }
}

}  // namespace rf::app
