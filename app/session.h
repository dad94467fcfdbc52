// Setting up the engine for a run: trace, preferences, SDK settings, scene
// files and the first scene, in that order so start-up events reach the trace.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace rf::app {

struct SessionPlan {
  std::string contentDir;
  std::string dataDir;
  std::string tracePath;   // empty: no trace
  std::string startScene;  // empty: the first scene of the build list
  std::map<std::string, Preferences::Value>
      startingPrefs;                       // stored untraced before the game starts
  std::map<std::string, std::string> sdk;  // handed to the SDK stand-ins
};

// Trace and preference store; fails only when the trace file cannot be written.
Status OpenServices(Engine& engine, const SessionPlan& plan);
// Installs the SDK settings and the scene files (content trouble fails here).
Status InstallContent(Engine& engine, const SessionPlan& plan);
// The scene every run opens first: the start-up scene, the first of the
// build list. Checks plan.startScene too: a scene of the build list, or a
// scene file beside them (a sandbox), which is then let in for loading.
Result<std::string> StartSceneName(Engine& engine, const SessionPlan& plan);
// After the start-up scene has loaded: hands plan.startScene to the game
// manager, which opens it in place of the stored level when it starts; with
// no game manager in the start-up scene, loads it here. Fails when it cannot load.
Status HandOverStartScene(Engine& engine, const SessionPlan& plan);

}  // namespace rf::app
