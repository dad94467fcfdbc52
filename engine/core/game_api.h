// Everything game code calls on the engine: the context and its free-function
// forms (Destroy, Instantiate, Time::, SceneManager::, Debug::, PlayerPrefs::).
#pragma once

#include "engine/core/debug_log.h"
#include "engine/core/engine.h"
#include "engine/core/game_time.h"
#include "engine/core/object_api.h"
#include "engine/core/player_prefs.h"
#include "engine/core/scene_manager.h"
