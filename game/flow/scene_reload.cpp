/*
 * Loads whichever scene is active at the moment of the call, looked up by build index in one
 * component and by name in the other.
 */
#include "game/flow/scene_reload.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"

using namespace rf;

void ReloadScene::Reload() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex); }

void ReloadScreen::reloadscene() { SceneManager::LoadScene(SceneManager::GetActiveScene().name); }

RF_COMPONENT(ReloadScene, Behaviour) { t.op("Reload", &ReloadScene::Reload); }
RF_COMPONENT(ReloadScreen, Behaviour) { t.op("reloadscene", &ReloadScreen::reloadscene); }
