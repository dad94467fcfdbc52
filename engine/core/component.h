// Components and behaviours. A behaviour's callbacks run in the frame order of
// the engine (see engine.h); override only the ones you need.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace rf {

class GameObject;
class Transform;
class Collider;
struct Collision;

// What a content checker reports about one component: the field it is about
// (empty: the component as a whole) and what is wrong, for a level designer.
struct ContentProblem {
  std::string field;
  std::string what;
};

class Component : public Object {
 public:
  // A component's own scene expectations (required references, tags, sibling
  // components), checked on a loaded scene by the level checker. Runs before
  // any frame, so references and lookups are as the scene file left them.
  virtual void CheckContent(std::vector<ContentProblem>& /*out*/) const {}

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const { return tag() == t; }
  template <class T>
  T* GetComponent() const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Defined in game_object.h, inline: the frame loop asks it of every behaviour.
  inline bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame callbacks note, when left as they are here, that there is nothing to
  // call, so the frame loop passes that behaviour by from then on: an override must
  // not call these.
  virtual void FixedUpdate() { emptyCallbacks_ |= kFixedUpdateBit; }
  virtual void Update() { emptyCallbacks_ |= kUpdateBit; }
  virtual void LateUpdate() { emptyCallbacks_ |= kLateUpdateBit; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnGUI() { emptyCallbacks_ |= kOnGuiBit; }
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnJointBreak(float /*breakForce*/) {}
  virtual void OnMouseDown() {}
  virtual void OnAnimatorIK(int /*layer*/) {}

  // Delayed calls of this behaviour's operations by registered name, in game seconds.
  void Invoke(std::string_view op, float seconds);
  void InvokeRepeating(std::string_view op, float seconds, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view op);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view op) const;

  // Routines run until they end, are stopped, or this object is deactivated or destroyed.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine c);
  void StopAllCoroutines();

 protected:
  // For behaviours that use none of FixedUpdate, Update, LateUpdate and OnGUI
  // (colliders, bodies, joints): the frame loop passes them by without a call.
  // Call it in the constructor; a class that overrides one of those must not.
  void SkipFrameCallbacks() { frameCallbacks_ = false; }

 private:
  friend class Engine;
  static constexpr uint8_t kFixedUpdateBit = 1, kUpdateBit = 2, kLateUpdateBit = 4, kOnGuiBit = 8;
  bool frameCallbacks_ = true;
  uint8_t emptyCallbacks_ = 0;  // frame callbacks found not overridden
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool pendingStart_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  size_t slot_ = 0;             // index in the engine's behaviour list (creation order)
  size_t frameSlot_ = 0;        // and in its list of those with frame callbacks
};

}  // namespace rf
