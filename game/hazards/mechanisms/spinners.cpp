/*
 * Keeps set pieces turning and textures scrolling, with speeds given per second so the frame rate
 * does not change them. The rotating components advance their transform by a small step per frame
 * or physics step, while the scroller works out its offset afresh from total game time.
 * spaceshipRotator turns nothing itself: its two routines start each other in turn, each enabling
 * one RotateObj and disabling the other.
 */
#include "game/hazards/mechanisms/spinners.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "engine/render/renderer.h"

using namespace rf;

void rotateFidget::Update() {
  transform().Rotate(Vector3::up() * (rotationSpeed * Time::deltaTime()));
}

void rotateWings::Update() {
  Vector3 e = transform().eulerAngles();
  // At 500 degrees per second, a frame of 0.02 s adds 10 degrees.
  e.y += rotationSpeed * Time::deltaTime();
  transform().setEulerAngles(e);
}

void RotateObj::FixedUpdate() { transform().Rotate(rotDir * (rotateSpeed * Time::deltaTime())); }

void spaceshipRotator::Start() {
  auto turns = gameObject().GetComponents<RotateObj>();
  // The order GetComponents returns decides who goes first, and values already in the two fields
  // are overwritten. With a single RotateObj the second stays null, so that one runs for a second
  // and rests for a second.
  firstRotate = turns.size() > 0 ? turns[0] : nullptr;
  secondRotate = turns.size() > 1 ? turns[1] : nullptr;
  StartCoroutine(firstRotateSC());
}

Routine spaceshipRotator::firstRotateSC() {
  if (firstRotate) firstRotate->setEnabled(true);
  if (secondRotate) secondRotate->setEnabled(false);
  co_await WaitForSeconds(1);
  // Each routine ends once it has started the other, so the exchange goes on without a loop.
  StartCoroutine(secondRotateSC());
}

Routine spaceshipRotator::secondRotateSC() {
  if (secondRotate) secondRotate->setEnabled(true);
  if (firstRotate) firstRotate->setEnabled(false);
  co_await WaitForSeconds(1);
  StartCoroutine(firstRotateSC());
}

void spaceshipRotator::CheckContent(std::vector<ContentProblem>& out) const {
  if (gameObject().GetComponents<RotateObj>().size() < 2)
    out.push_back({"", "needs two RotateObj on its own object to take turns"});
}

void TextureOffsetController::Start() { rend = gameObject().GetComponent<Renderer>(); }

void TextureOffsetController::Update() {
  if (!rend) return;
  // Taken from total time, not accumulated: at 10 s a speed of 0.5 gives 5. Changing scrollSpeed
  // during play therefore makes the texture jump, here to 10 for a speed of 1.
  float offset = static_cast<float>(Time::time()) * scrollSpeed;
  rend->material()->setMainTextureOffset(IsXRotation ? Vector2{offset, 0} : Vector2{0, offset});
}

void TextureOffsetController::CheckContent(std::vector<ContentProblem>& out) const {
  if (!gameObject().GetComponent<Renderer>())
    out.push_back({"rend", "no renderer on its object, so nothing scrolls"});
}

RF_COMPONENT(rotateFidget, Behaviour) { t.field("rotationSpeed", &rotateFidget::rotationSpeed); }
RF_COMPONENT(rotateWings, Behaviour) { t.field("rotationSpeed", &rotateWings::rotationSpeed); }
RF_COMPONENT(RotateObj, Behaviour) {
  t.field("rotateSpeed", &RotateObj::rotateSpeed);
  t.field("rotDir", &RotateObj::rotDir);
}
RF_COMPONENT(spaceshipRotator, Behaviour) {
  t.field("firstRotate", &spaceshipRotator::firstRotate);
  t.field("secondRotate", &spaceshipRotator::secondRotate);
}
RF_COMPONENT(TextureOffsetController, Behaviour) {
  t.field("scrollSpeed", &TextureOffsetController::scrollSpeed);
  t.field("rend", &TextureOffsetController::rend);
  t.field("IsXRotation", &TextureOffsetController::IsXRotation);
}
