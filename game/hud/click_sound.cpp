/*
 * Hooks a listener onto the Button of the same object at Awake, which plays that object's
 * AudioSource on a click.
 */
#include "game/hud/click_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "engine/ui/button.h"

using namespace rf;

void ClickSound::Awake() {
  auto* button = GetComponent<Button>();
  if (!button) {
    Debug::LogWarning(PathOf(gameObject()) + ": ClickSound without a Button plays nothing");
    return;
  }
  // Held as a Ref, not a raw this, because the button's listener may outlast this component.
  Ref<ClickSound> self = this;
  button->onClick.listeners.push_back([self] {
    ClickSound* me = self.get();
    if (!me || !me->isActiveAndEnabled()) return;
    if (auto* sound = me->GetComponent<AudioSource>()) sound->Play();
  });
}

RF_COMPONENT(ClickSound, Behaviour) {}
