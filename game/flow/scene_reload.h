// ReloadScene: the component here, by build index; reloadScene: the game manager's, by name.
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
