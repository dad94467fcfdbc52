// Buttons that reload the active scene; persistent objects are untouched.
#pragma once

#include "engine/core/engine.h"

// Reloads by build index.
class ReloadScene : public rf::Behaviour {
 public:
  void Reload();
};

// Reloads by name.
class ReloadScreen : public rf::Behaviour {
 public:
  void reloadscene();
};
