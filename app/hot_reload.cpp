/*
 * Reloads the active scene in two stages: the caches are dropped and the files checked, and only a
 * scene without problems is loaded. The main camera's pose is copied out before the load and put
 * on the new scene's main camera after it.
 */
#include "app/hot_reload.h"

#include <optional>

#include "app/level_check.h"
#include "engine/io/scene_files.h"
#include "engine/render/camera.h"

namespace rf::app {

namespace {

// Plain values rather than a pointer, as the camera itself goes with the old scene.
struct CameraPose {
  Vector3 position;
  Quaternion rotation;
  float fieldOfView;
  float orthographicSize;
};

std::optional<CameraPose> MainCameraPose() {
  Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  return CameraPose{cam->transform().position(), cam->transform().rotation(), cam->fieldOfView,
                    cam->orthographicSize};
}

void PutMainCamera(const CameraPose& pose) {
  Camera* cam = Camera::main();
  if (!cam) return;
  cam->transform().setPosition(pose.position);
  cam->transform().setRotation(pose.rotation);
  cam->fieldOfView = pose.fieldOfView;
  cam->orthographicSize = pose.orthographicSize;
}

}  // namespace

ReloadReport HotReload(Engine& engine) {
  ReloadReport report;
  report.scene = engine.GetActiveScene().name;
  SceneFiles* files = SceneFiles::Of(engine);
  if (!files || report.scene.empty()) {
    report.problems.push_back("no scene from files is loaded, so there is nothing to reload");
    return report;
  }
  // Both caches are emptied before the check, so that the check and the load work from the files
  // as they are now.
  files->ForgetParsedPrefabs();
  engine.ForgetLoadedAssets();
  // Checked before anything is replaced, so a bad file leaves the scene as it is.
  report.problems = files->CheckScene(engine, report.scene);
  if (!report.problems.empty()) {
    engine.Log(LogLevel::Warning, "hot reload: " + files->ScenePath(report.scene) +
                                      " does not load; the scene stays as it was");
    return report;
  }
  std::optional<CameraPose> camera = MainCameraPose();
  if (Status s = engine.LoadSceneNow(report.scene); !s) {
    report.problems.push_back(s.error());  // the engine has logged it
    return report;
  }
  // Without a main camera in the old scene, the new one keeps the pose from its file.
  if (camera) PutMainCamera(*camera);
  report.reloaded = true;
  // These notes do not undo the reload: reloaded stays true whatever the level checker finds.
  report.problems = CheckActiveLevel(engine);
  engine.Log(LogLevel::Info, "hot reload: " + report.scene + " reloaded from disk");
  return report;
}

}  // namespace rf::app
