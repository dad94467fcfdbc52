/*
 * Computes world poses by walking up the parent chain, and turns world values back into local ones
 * for storage. Only local values are stored, so moving a parent needs no update of its children.
 * The setters for world values divide out the parent's pose, so the parent must be in place first.
 * SetParent relies on this: it reads the world pose, swaps the parent, then writes the pose back.
 */
#include "engine/core/transform.h"

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace rf {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag; }

// Scale comes first, then rotation, then translation, and the parent repeats this on the result.
// With position (10, 0, 0), scale 2 and no rotation, (1, 0, 0) becomes (12, 0, 0).
Vector3 Transform::TransformPoint(Vector3 p) const {
  Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, outermost parent first: (12, 0, 0) from the example
// there gives (12 - 10) / 2 = 1 on x. An axis with scale 0 has no inverse and yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 w) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(w) : w;
  Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
  auto div = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
  return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// A product per axis that leaves the rotations in the chain out of account.
Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

void Transform::setRotation(Quaternion q) {
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  setPosition(p);
  setRotation(q);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 d = worldPoint - position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  if (d.sqrMagnitude() > 0) setRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i] == this) return static_cast<int>(i);
  return 0;
}

// Takes the first child that matches each name and does not go back to try a sibling of the same
// name. An empty path returns this transform, and a trailing '/' is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject().name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf counts a transform as its own child, so this also refuses making an object its own
  // parent.
  if (newParent && newParent->IsChildOf(*this)) {
    Debug::LogError("cannot make '" + gameObject().name + "' a child of its own descendant '" +
                    newParent->gameObject().name + "'");
    return;
  }
  Vector3 pos = position();
  Quaternion rot = rotation();
  Vector3 scale = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  // Called while parent_ still names the old parent, though this transform has already left that
  // parent's child list.
  Engine::Current().OnReparented(gameObject(), parent_, newParent);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(pos);
    setRotation(rot);
    // World scale 4 under a parent of scale 2 becomes local scale 2. Where the parent's scale is 0
    // no local value can restore it, so the world number is stored as it is.
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    auto div = [](float a, float s) { return s != 0.0f ? a / s : a; };
    localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
  }
  Engine::Current().OnActivationChanged(gameObject());
}

}  // namespace rf
