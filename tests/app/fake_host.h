// A scenario host that writes down what it is asked, with the frame it was
// asked in; "button" objects are HUD elements centred at (100, 50).
#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "app/scenario.h"
#include "app/scenario_host.h"
#include "engine/core/engine.h"

namespace rf::testing {

class FakeHost : public app::ScenarioHost {
 public:
  explicit FakeHost(Engine& e) : engine_(e) {}
  std::vector<std::string> events;

  Status PointerPress(Vector2 p) override { return Note(fmt::format("press {:g} {:g}", p.x, p.y)); }
  Status PointerMove(Vector2 p) override { return Note(fmt::format("move {:g} {:g}", p.x, p.y)); }
  Status PointerRelease() override { return Note("release"); }
  Status ApplyInput(const app::InputStep& s) override {
    return Note(fmt::format("input {} down {} up", s.buttonsDown.size(), s.buttonsUp.size()));
  }
  Result<Vector2> HudElementCentre(GameObject& go) override {
    if (go.name != "button") return Error{"'" + go.name + "' is not a HUD element"};
    return Vector2{100, 50};
  }
  // 100 pixels per metre, the world origin at the screen origin.
  Result<Vector2> WorldToScreen(Vector3 w) override { return Vector2{w.x * 100, w.y * 100}; }
  Status Screenshot(const std::string& path) override { return Note("screenshot " + path); }

 private:
  Status Note(const std::string& what) {
    events.push_back(what + " @" + std::to_string(engine_.time().frameCount));
    return {};
  }
  Engine& engine_;
};

}  // namespace rf::testing
