// The instant replay on the level-complete screen: the re-run's last seconds
// before the break in a corner picture at 1/4 speed, the camera orbiting the
// ragdoll. A click opens it full screen (and back), a drag turns the camera,
// buttons choose 1/2, 1/4 or 1/8. Only interactive windows have it.
#pragma once

#include <memory>
#include <optional>

#include "app/break_replay.h"
#include "app/replay_scene.h"

namespace rf::app {

class ReplayView : public EngineSystem {
 public:
  ReplayView(Engine& engine, std::unique_ptr<BreakReplay> replay)
      : engine_(engine), replay_(std::move(replay)) {}
  ~ReplayView() override;
  // Before the live frame is drawn: the replay's picture, drawn and kept in a texture.
  void AfterUpdate() override;
  // After the HUD system has opened its frame: the picture and its buttons.
  void Render() override;

  BreakReplay& replay() { return *replay_; }

 private:
  void Advance(float realSeconds);
  void DrawPicture(int width, int height);
  bool Showable() const;
  void Window();
  void SpeedButtons();
  void NoteStartMaterials();

  Engine& engine_;
  std::unique_ptr<BreakReplay> replay_;
  std::optional<ReplayOutcome> shown_;
  bool showing_ = false;
  bool fullScreen_ = false;
  bool turnedByHand_ = false;
  bool pressOnPicture_ = false;
  Vector2 pressAt_;  // window pixels
  float speed_ = 0.25f;
  double clipTime_ = 0;
  double holdTime_ = 0;
  ReplayCamera camera_;
  std::vector<bool> moving_;  // the shown clip's paths that travel
  StartMaterials startMaterials_;
  int materialsScene_ = -1;
  unsigned texture_ = 0;
  int textureWidth_ = 0, textureHeight_ = 0;
};

}  // namespace rf::app
