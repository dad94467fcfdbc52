// Object identity and weak handles. Every engine object owns a lifeline that
// dies with it; a Ref<T> reads as none once its target has been destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace rf {

// Dereferencing a Ref whose target is gone or was never set. The engine ends the
// callback it happened in and logs it (see callback_guard.h); the frame goes on.
class DeadRefError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
[[noreturn]] void ThrowDeadRef(bool wasSet);

struct Lifeline {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<Lifeline>()) {}
  virtual ~Object() { life_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<Lifeline>& lifeline() const { return life_; }
  // Destroy() has been asked for; the object lives until the end of the frame.
  bool destroyPending() const { return destroyPending_; }
  uint64_t instanceId() const { return instanceId_; }

 private:
  friend class Engine;
  std::shared_ptr<Lifeline> life_;
  uint64_t instanceId_ = 0;
  bool destroyPending_ = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), life_(p ? p->lifeline() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const {
    if (T* p = get()) return p;
    ThrowDeadRef(life_ != nullptr);
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Lifeline> life_;
};

}  // namespace rf
