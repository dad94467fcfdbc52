/*
 * Copies the emitter template at the spawn point when the level starts, or whenever SpawnLaser is
 * invoked as an operation.
 */
#include "game/hazards/launchers/lazer_instan.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "game/hazards/launchers/laser_beam.h"

using namespace rf;

void lazerInstan::Start() { SpawnLaser(); }

void lazerInstan::SpawnLaser() {
  if (!laserPrefab || !spawnPoint) {
    Debug::LogWarning("lazerInstan '" + PathOf(gameObject()) +
                      "': no laserPrefab or spawnPoint; no laser is placed");
    return;
  }
  // The spawn point supplies only the pose; this object's transform is passed as the parent, so
  // the two may be different objects.
  GameObject& emitter =
      Instantiate(*laserPrefab, spawnPoint->position(), spawnPoint->rotation(), &transform());
  emitter.SetActive(true);  // the template is kept inactive so that it does not shine itself
  // Holds the latest emitter only: a second SpawnLaser call places another one and leaves the
  // first in the level.
  Instance = &emitter;
}

void lazerInstan::CheckContent(std::vector<ContentProblem>& out) const {
  if (!laserPrefab)
    out.push_back({"laserPrefab", "no laser emitter to place"});
  else if (!laserPrefab->GetComponent<LaserBeam>())
    out.push_back({"laserPrefab", "the emitter has no LaserBeam: it would cast no beam"});
  if (!spawnPoint) out.push_back({"spawnPoint", "no place for the laser emitter"});
}

RF_COMPONENT(lazerInstan, Behaviour) {
  t.field("laserPrefab", &lazerInstan::laserPrefab);
  t.field("spawnPoint", &lazerInstan::spawnPoint);
  t.field("Instance", &lazerInstan::Instance);
  t.op("SpawnLaser", &lazerInstan::SpawnLaser);
}
