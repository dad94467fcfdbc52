/*
 * Answers whether HUD elements lie under the pointer, and keeps its object alive across scene
 * loads.
 */
#include "game/hud/shop_manager.h"

#include "engine/core/game_api.h"
#include "engine/input/input_system.h"
#include "engine/reflect/register.h"
#include "engine/ui/hud_layout.h"

using namespace rf;

bool ShopManager::IsPointerOverUIObject() {
  Vector3 p = Input::mousePosition();
  // One hit is enough, whatever the element does with a press.
  return !EventSystem::RaycastAll({p.x, p.y}).empty();
}

void ShopManager::Start() { DontDestroyOnLoad(gameObject()); }

RF_COMPONENT(ShopManager, Behaviour) { t.op("ShopEnableDisable", &ShopManager::ShopEnableDisable); }
