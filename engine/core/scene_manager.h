// Scene loading as game code asks for it; loads apply at the end of the frame.
#pragma once

#include "engine/core/engine.h"

namespace rf::SceneManager {

inline void LoadScene(std::string_view name) { engine().LoadScene(name); }
inline void LoadScene(int index) { engine().LoadScene(index); }
inline std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) {
  return engine().LoadSceneAsync(name);
}
inline std::shared_ptr<AsyncOperation> LoadSceneAsync(int index) {
  return engine().LoadSceneAsync(index);
}
inline Scene GetActiveScene() { return engine().GetActiveScene(); }

}  // namespace rf::SceneManager
