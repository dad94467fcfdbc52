/*
 * Polls two RagdollRef flags each frame and reports one win to the GameManager when both are set;
 * the flags themselves are set elsewhere.
 */
#include "game/ragdoll/ragdoll_ref.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "game/flow/game_manager.h"

using namespace rf;

void twoRagdollController::Update() {
  if (callOnlyOne || !ragdollref1 || !ragdollref2) return;
  if (!ragdollref1->isbreakerOnly || !ragdollref2->isbreakerOnly) return;
  Debug::Log("update call");
  if (GameManager* gm = GameManager::Instance()) {
    gm->isWin = false;
    gm->Win();
  }
  // Latches even when there was no GameManager to tell, so later frames return at the first test
  // and the win is not reported again.
  callOnlyOne = true;
}

RF_COMPONENT(RagdollRef, Behaviour) {
  t.field("ragdollNumber", &RagdollRef::ragdollNumber);
  t.field("isbreakerOnly", &RagdollRef::isbreakerOnly);
  t.field("numberofRagdoll", &RagdollRef::numberofRagdoll);
}

RF_COMPONENT(twoRagdollController, Behaviour) {
  t.field("ragdollref1", &twoRagdollController::ragdollref1);
  t.field("ragdollref2", &twoRagdollController::ragdollref2);
  t.field("callOnlyOne", &twoRagdollController::callOnlyOne);
}
