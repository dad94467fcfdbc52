// The game's forms of object creation and destruction on the current engine.
#pragma once

#include "engine/core/engine.h"

namespace rf {

inline void Destroy(Object* obj, float delaySeconds = 0) { engine().Destroy(obj, delaySeconds); }
template <class T>
void Destroy(const Ref<T>& r, float delaySeconds = 0) {
  if (r) engine().Destroy(r.get(), delaySeconds);
}
inline void DontDestroyOnLoad(GameObject& go) { engine().DontDestroyOnLoad(go); }
inline GameObject& Instantiate(const GameObject& original, Vector3 pos, Quaternion rot,
                               Transform* parent = nullptr) {
  return engine().Instantiate(original, pos, rot, parent);
}

}  // namespace rf
