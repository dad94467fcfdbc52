/*
 * Turns a press of the primary button into one ray cast and calls the hit object's behaviours,
 * ending early without a press, a camera or a hit.
 */
#include "engine/runtime/mouse_down.h"

#include "engine/core/callback_guard.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace rf {

void MouseDownSystem::BeginFrame() {
  if (!Input::GetMouseButtonDown(0)) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  Ray ray = cam->ScreenPointToRay(Input::mousePosition());
  RaycastHit hit;
  if (!Physics::Raycast(ray.origin, ray.direction, hit) || !hit.collider) return;
  // Held by handle: one receiver may destroy or switch off the others.
  std::vector<Ref<Behaviour>> receivers;
  for (Behaviour* b : hit.collider->gameObject().GetComponents<Behaviour>())
    receivers.emplace_back(b);
  // Each receiver is tested just before its own call, so what earlier callbacks did to it counts.
  for (auto& b : receivers)
    if (b && b->isActiveAndEnabled())
      GuardedCall(b.get(), "OnMouseDown", [&] { b->OnMouseDown(); });
}

}  // namespace rf
