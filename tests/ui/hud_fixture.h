// A headless engine with input, a screen of a chosen size and the HUD system,
// and helpers to build HUD elements.
#pragma once

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/graphics.h"
#include "engine/ui/hud_layout.h"
#include "engine/ui/ui_system.h"

namespace rf::testing {

// Tests derive from this and start on a 1280 by 720 screen, where the canvas scale is 1, so
// reference units and screen pixels agree. input_ and canvas_ point into engine_ and change with
// every Open.
class HudTest : public ::testing::Test {
 protected:
  void Open(int width, int height) {
    // The systems were given *window_, so the old engine goes before its window is replaced. A
    // test may call Open again for another size, but elements built earlier go with the old
    // engine.
    engine_.reset();
    window_ = std::move(OpenWindow({.width = width, .height = height, .headless = true}).value());
    engine_ = std::make_unique<Engine>();
    input_ = &engine_->AddSystem<InputSystem>();
    engine_->AddSystem<RenderSystem>(*window_, std::make_unique<NullBackend>());
    engine_->AddSystem<UiSystem>(*window_);
    canvas_ = &engine_->CreateObject("HUD");
    canvas_->AddComponent<RectTransform>();
    canvas_->AddComponent<Canvas>();
  }
  void SetUp() override { Open(1280, 720); }
  void TearDown() override { engine_.reset(); }

  // An element with fixed anchors at `anchor` (fractions of the parent), reference pixels.
  GameObject& Element(const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                      GameObject* parent = nullptr) {
    GameObject& go = engine_->CreateObject(name, &(parent ? parent : canvas_)->transform());
    auto& rt = go.AddComponent<RectTransform>();
    // Both anchors meet in one point, so sizeDelta is the full size and not an addition to the
    // parent's.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return go;
  }
  GameObject& Panel(const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                    GameObject* parent = nullptr) {
    GameObject& go = Element(name, anchor, pos, size, parent);
    // The Image is what makes a panel catch the pointer; a bare Element has none.
    go.AddComponent<Image>();
    return go;
  }
  void Frame() { engine_->RunFrame(1.0 / 60); }
  std::vector<std::string> NamesUnder(Vector2 p) {
    std::vector<std::string> out;
    for (GameObject* go : EventSystem::RaycastAll(p)) out.push_back(go->name);
    return out;
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Engine> engine_;
  InputSystem* input_ = nullptr;
  GameObject* canvas_ = nullptr;
};

}  // namespace rf::testing
