// A molotov on a bomb: the first body to enter its volume lights it (flames
// show at once, the cans go 0.2 s later) and the bomb's remote blast follows
// at 0.3 s.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace rf {
class MeshRenderer;
}
class bomb;

class fireByMolotov : public rf::Behaviour {
 public:
  fireByMolotov() { SkipFrameCallbacks(); }

  static constexpr float kCansDelay = 0.2f;   // s from the entry to the cans vanishing
  static constexpr float kBlastDelay = 0.3f;  // s from the entry to the blast

  std::vector<rf::Ref<rf::GameObject>> turnOffObject;
  std::vector<rf::Ref<rf::GameObject>> turnOnObject;
  rf::Ref<rf::MeshRenderer> meshRenderer;  // the molotov's own mesh
  rf::Ref<::bomb> bomb;
  bool isentered = false;

  void Start() override;
  void OnTriggerEnter(rf::Collider& other) override;
  void turnOfCans();
  void bombBlast();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
