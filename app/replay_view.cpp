#include "app/replay_view.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "app/time_controls.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/flow/game_manager.h"

namespace rf::app {

namespace {

constexpr float kOrbitDegreesPerSecond = 12;
constexpr double kHoldAtEndSeconds = 0.8;  // the break stays on screen a moment, then again
constexpr float kCornerShare = 0.26f;      // of the window's width
constexpr float kReplaySpeeds[] = {0.5f, 0.25f, 0.125f};
// The complete screen is up for a few seconds: the first pass starts late
// enough to reach the break this soon; the passes after it show all 4 s.
constexpr double kFirstBreakAfterSeconds = 2;

}  // namespace

ReplayView::~ReplayView() {
  if (texture_) glDeleteTextures(1, &texture_);
}

// The won level's complete screen is up: still that level, still won.
bool ReplayView::Showable() const {
  const GameManager* gm = GameManager::Instance();
  return shown_ && gm && gm->isWin && engine_.GetActiveScene().id.handle == shown_->sceneHandle;
}

void ReplayView::Advance(float realSeconds) {
  const ReplayClip& clip = shown_->clip;
  if (clipTime_ >= clip.duration()) {
    holdTime_ += realSeconds;
    if (holdTime_ >= kHoldAtEndSeconds) {
      clipTime_ = holdTime_ = 0;
      camera_.centre = ClipCentre(SampleClip(clip, 0), moving_);  // a cut, not a pan
      return;
    }
  } else {
    clipTime_ = std::min(clip.duration(), clipTime_ + realSeconds * speed_);
  }
  if (!turnedByHand_)
    camera_.yaw = std::fmod(camera_.yaw + kOrbitDegreesPerSecond * realSeconds, 360);
  ClipSample s = SampleClip(clip, clipTime_);
  Vector3 target = ClipCentre(s, moving_);
  float follow = 1 - std::exp(-3 * realSeconds);
  camera_.centre = Vector3::LerpUnclamped(camera_.centre, target, follow);
}

// Once a level, on its first frame: the break greys the skins later.
void ReplayView::NoteStartMaterials() {
  int scene = engine_.GetActiveScene().id.handle;
  if (scene == materialsScene_) return;
  materialsScene_ = scene;
  startMaterials_.clear();
  for (SkinnedMeshRenderer* s : engine_.FindObjectsOfType<SkinnedMeshRenderer>(true))
    startMaterials_.emplace(s, s->sharedMaterials);
}

void ReplayView::AfterUpdate() {
  NoteStartMaterials();
  if (auto done = replay_->TakeFinished(); done && done->error.empty()) {
    shown_ = std::move(done);
    moving_ = MovingPaths(shown_->clip);
    showing_ = false;
  }
  bool showable = Showable() && ImGui::GetCurrentContext() && engine_.GetSystem<UiSystem>();
  if (!showable) {
    if (shown_ && !GameManager::Instance()) shown_.reset();
    if (shown_ && engine_.GetActiveScene().id.handle != shown_->sceneHandle) shown_.reset();
    showing_ = fullScreen_ = false;
    return;
  }
  const ImGuiIO& io = ImGui::GetIO();
  if (!showing_) {
    showing_ = true;
    holdTime_ = 0;
    clipTime_ = std::max(0.0, shown_->clip.duration() - kFirstBreakAfterSeconds * speed_);
    turnedByHand_ = false;
    camera_ = ReplayCamera{};
    camera_.centre = ClipCentre(SampleClip(shown_->clip, clipTime_), moving_);
  } else {
    Advance(io.DeltaTime);
  }
  int width = fullScreen_ ? static_cast<int>(io.DisplaySize.x)
                          : static_cast<int>(io.DisplaySize.x * kCornerShare);
  int height = fullScreen_ ? static_cast<int>(io.DisplaySize.y) : width * 9 / 16;
  if (width > 0 && height > 0) DrawPicture(width, height);
}

// Drawn into the back buffer before the live frame and copied out; the live
// frame then clears and draws over it.
void ReplayView::DrawPicture(int width, int height) {
  auto* render = engine_.GetSystem<RenderSystem>();
  if (!render || !render->backend().draws()) return;
  ClipSample s = SampleClip(shown_->clip, clipTime_);
  auto bodies = ReplayedBodies(engine_, shown_->clip, s);
  render->backend().Draw(ReplayFrame(camera_, render->lastFrame(),
                                     ReplayMeshes(*render, bodies, this, &startMaterials_), width,
                                     height));
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  if (textureWidth_ != width || textureHeight_ != height) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    textureWidth_ = width;
    textureHeight_ = height;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void ReplayView::Render() {
  auto* ui = engine_.GetSystem<UiSystem>();
  if (!ui || !ui->drawing() || !showing_ || !texture_) return;
  Window();
}

// The picture (drag: turn; click: full screen and back), then the speeds:
// under it in the corner, in a window of their own over it at full screen
// (items of one window that overlap would all take the click).
void ReplayView::Window() {
  const ImGuiIO& io = ImGui::GetIO();
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                 ImGuiWindowFlags_NoMove;
  ImVec2 size(static_cast<float>(textureWidth_), static_cast<float>(textureHeight_));
  if (fullScreen_) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
  } else {
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 8, io.DisplaySize.y * 0.15f + 44),
                            ImGuiCond_Always, ImVec2(1, 0));
  }
  ImGui::SetNextWindowBgAlpha(0.7f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, fullScreen_ ? ImVec2(0, 0) : ImVec2(4, 4));
  ImGui::Begin("##instant replay", nullptr, flags | ImGuiWindowFlags_NoBringToFrontOnFocus);
  ImGui::PopStyleVar();
  ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture_)), size, ImVec2(0, 1),
               ImVec2(1, 0));
  // Pointer state read directly: a press that moves turns, one that stays is a click.
  if (ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
    pressOnPicture_ = true;
    pressAt_ = {io.MousePos.x, io.MousePos.y};
  } else if (pressOnPicture_ && io.MouseDown[ImGuiMouseButton_Left]) {
    camera_.yaw += io.MouseDelta.x * 0.4f;
    camera_.pitch = std::clamp(camera_.pitch + io.MouseDelta.y * 0.3f, -10.0f, 80.0f);
    if (io.MouseDelta.x != 0 || io.MouseDelta.y != 0) turnedByHand_ = true;
  } else if (pressOnPicture_) {
    pressOnPicture_ = false;
    float dx = io.MousePos.x - pressAt_.x, dy = io.MousePos.y - pressAt_.y;
    if (dx * dx + dy * dy < 9) fullScreen_ = !fullScreen_;
  }
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip(fullScreen_ ? "Drag: turn   Click: back to the corner"
                                  : "Drag: turn   Click: full screen");
  if (fullScreen_) {
    ImGui::End();
    ImGui::SetNextWindowPos(ImVec2(12, 12));
    ImGui::SetNextWindowBgAlpha(0.65f);
    ImGui::Begin("##instant replay speeds", nullptr, flags);
  }
  SpeedButtons();
  ImGui::End();
}

void ReplayView::SpeedButtons() {
  ImGui::TextColored(ImVec4(1, 0.85f, 0.3f, 1), "REPLAY %s", SpeedName(speed_).c_str());
  for (float s : kReplaySpeeds) {
    ImGui::SameLine();
    std::string label = SpeedName(s) + "##replay speed";
    bool chosen = s == speed_;
    if (chosen) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.9f, 0.55f, 0.15f, 1));
    if (ImGui::SmallButton(label.c_str())) speed_ = s;
    if (chosen) ImGui::PopStyleColor();
  }
}

}  // namespace rf::app
