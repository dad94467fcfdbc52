#include "game/hud/app_controller_gp.h"

#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "engine/render/screen.h"

using namespace rf;

namespace {
constexpr float kReferenceWidth = 1280;  // pixels
constexpr float kReferenceHeight = 720;
float ScreenW() { return static_cast<float>(Screen::width()); }
float ScreenH() { return static_cast<float>(Screen::height()); }
}  // namespace

// Each line keeps the operations in order: p x 100, then / reference, / 100, x screen.
float AppController_GP::getMWidth(float p) {
  return p * 100.0f / kReferenceWidth / 100.0f * ScreenW();
}
float AppController_GP::getMHeight(float p) {
  return p * 100.0f / kReferenceHeight / 100.0f * ScreenH();
}
float AppController_GP::getRWidth(float p) {
  return p * 100.0f / ScreenW() / 100.0f * kReferenceWidth;
}
float AppController_GP::getRHeight(float p) {
  return p * 100.0f / ScreenH() / 100.0f * kReferenceHeight;
}

void AppController_GP::ButtonsOff(const std::vector<Ref<GameObject>>& objects, bool flag) {
  for (const Ref<GameObject>& go : objects)
    if (go) go->SetActive(flag);
}

// The engine has one collider family, so the HUD's click areas are plain colliders.
void AppController_GP::CollidersOff(const std::vector<Ref<GameObject>>& objects, bool flag) {
  for (const Ref<GameObject>& go : objects)
    if (go)
      if (auto* c = go->GetComponent<Collider>()) c->setEnabled(flag);
}

RF_COMPONENT(AppController_GP, Behaviour) {}
