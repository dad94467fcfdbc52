// Places a laser emitter in the level before the first frame; the emitter
// works by itself from then on.
#pragma once

#include "engine/core/engine.h"

class lazerInstan : public rf::Behaviour {
 public:
  lazerInstan() { SkipFrameCallbacks(); }

  rf::Ref<rf::GameObject> laserPrefab;  // the emitter template, carrying a LaserBeam
  rf::Ref<rf::Transform> spawnPoint;
  rf::Ref<rf::GameObject> Instance;  // the placed emitter

  void Start() override;
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;

  void SpawnLaser();
};
