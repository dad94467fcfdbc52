/*
 * Prepares an engine for a run from a SessionPlan, in steps that build on each other. OpenServices
 * sets the directories, trace and preferences, and InstallContent the SDK values and scene source.
 * StartSceneName needs that source to find a scene outside the build list and let it in, which
 * HandOverStartScene relies on when the scene is loaded.
 */
#include "app/session.h"

#include <filesystem>

#include "engine/io/scene_files.h"
#include "engine/reflect/codecs.h"
#include "engine/sdk/outbox_recorder.h"
#include "engine/sdk/profile.h"
#include "engine/sdk/stand_ins.h"
#include "game/flow/game_manager.h"

namespace rf::app {

namespace {

// A null pointer becomes JSON null, which tells a deleted preference from one set to an empty
// text.
nlohmann::json PrefValueJson(const Preferences::Value* v) {
  if (!v) return nullptr;  // deleted
  if (auto* i = std::get_if<int32_t>(v)) return *i;
  if (auto* f = std::get_if<float>(v)) return codec::Number(*f);
  return std::get<std::string>(*v);
}

}  // namespace

Status OpenServices(Engine& engine, const SessionPlan& plan) {
  engine.contentDir = plan.contentDir;
  engine.dataDir = plan.dataDir;
  if (!plan.tracePath.empty())
    if (Status s = engine.trace().Open(plan.tracePath); !s) return s;
  Preferences& prefs = engine.prefs();
  prefs.Open(plan.dataDir, [&engine](const std::string& m) { engine.Log(LogLevel::Warning, m); });
  // Seeded before the write hook is set, so starting values leave no "pref" events in the trace.
  for (auto& [key, value] : plan.startingPrefs) prefs.Seed(key, value);
  // The hook keeps a reference to the engine, so it must not be called after the engine is gone.
  prefs.SetWriteHook([&engine](const std::string& key, const Preferences::Value* value) {
    engine.TraceEvent("pref", {{"key", key}, {"value", PrefValueJson(value)}});
  });
  if (!plan.dataDir.empty()) sdk::InstallOutbox(engine, plan.dataDir);
  return {};
}

Status InstallContent(Engine& engine, const SessionPlan& plan) {
  engine.AddSystem<sdk::SdkProfile>().values = plan.sdk;
  sdk::InstallStandIns(engine);
  auto files = SceneFiles::Open(plan.contentDir);
  if (!files) return Error{files.error()};
  engine.SetSceneSource(std::move(*files));
  return {};
}

Result<std::string> StartSceneName(Engine& engine, const SessionPlan& plan) {
  std::string first = engine.SceneNameOf(0);
  if (first.empty())
    return Error{"the build list " + plan.contentDir + "/scenes/build.json is empty"};
  // Returns the build list's first scene even when the plan names another; that one waits for
  // HandOverStartScene.
  if (plan.startScene.empty() || engine.BuildIndexOf(plan.startScene) >= 0) return first;
  // Keeps the name to a file directly under scenes/: "a/b" and "../x" are both refused. The name
  // is not empty here, so reading its first character is valid.
  if (plan.startScene.find_first_of("/\\") != std::string::npos || plan.startScene[0] == '.')
    return Error{"--level: '" + plan.startScene +
                 "' is not a scene name (a file name under scenes/, without .json)"};
  SceneFiles* files = SceneFiles::Of(engine);
  std::error_code ec;
  // With the error code passed in, a file system error counts as no such file and does not throw.
  if (!files || !std::filesystem::is_regular_file(files->ScenePath(plan.startScene), ec))
    return Error{"--level: no scene '" + plan.startScene + "' in " + plan.contentDir +
                 "/scenes/build.json nor a file " + plan.contentDir + "/scenes/" + plan.startScene +
                 ".json"};
  files->AllowOutsideBuildList(plan.startScene);
  return first;
}

Status HandOverStartScene(Engine& engine, const SessionPlan& plan) {
  if (plan.startScene.empty()) return {};
  // The manager is only told the name here and does the loading itself.
  if (GameManager* gm = GameManager::Instance()) {
    gm->startScene = plan.startScene;
    return {};
  }
  return engine.LoadSceneNow(plan.startScene);
}

}  // namespace rf::app
