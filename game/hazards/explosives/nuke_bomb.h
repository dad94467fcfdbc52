// The nuclear bomb: a ragdoll touching it switches on its blast object and
// breaks and pushes every ragdoll part in its wide reach, once.
#pragma once

#include "engine/core/engine.h"

class nukeBomb : public rf::Behaviour {
 public:
  nukeBomb() { SkipFrameCallbacks(); }

  rf::Ref<rf::GameObject> objectPrefab;  // the blast object, inactive until the blast
  bool iscollided = false;               // later contacts are ignored
  bool isexploded = false;               // later blasts push nothing
  float searchRadius = 100;              // m
  float closestDistance = 100;           // m
  float forceMagnitude = 5000;           // the push is this times the part's mass

  void OnCollisionEnter(const rf::Collision& c) override;
  void SpawnObject();  // the blast object shows where the scene placed it
  void blastBomb();
  void CheckContent(std::vector<rf::ContentProblem>& out) const override;
};
