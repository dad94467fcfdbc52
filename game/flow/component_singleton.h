// instance: ComponentSingleton's T, found by Instance(); Instance: the persistent base's T.
// The two generic single-instance bases.
//  ComponentSingleton<T>: the scene's one T, found on first request.
//  ComponentSingletonPersistent<T>: the run's one T; a later one destroys its
//  own object, the first survives scene changes.
#pragma once

#include <string>

#include "engine/core/game_api.h"
#include "engine/core/registry.h"

template <class T>
class ComponentSingleton : public rf::Behaviour {
 public:
  static inline rf::Ref<T> instance;

  static T* Instance() {
    if (!instance) {
      auto found = rf::engine().template FindObjectsOfType<T>();
      if (!found.empty()) instance = found.front();
      if (found.size() > 1)
        rf::Debug::LogError("There is more than one " + TypeName() + " in the scene.");
    }
    return instance.get();
  }

 private:
  static std::string TypeName() {
    const rf::TypeInfo* t = rf::Registry::Get().Find(typeid(T));
    return t ? t->name : typeid(T).name();
  }
};

template <class T>
class ComponentSingletonPersistent : public rf::Behaviour {
 public:
  static inline rf::Ref<T> Instance;

  void Awake() override {
    if (Instance && Instance.get() != this) {
      rf::Destroy(&gameObject());
      return;
    }
    Instance = static_cast<T*>(this);
    rf::DontDestroyOnLoad(gameObject());
  }
};
