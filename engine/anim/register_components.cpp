// The animation module's components, by name for scene files and events.
#include "engine/anim/animation_player.h"
#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/reflect/register.h"

namespace rf {

// The strings are the names that scene files and events use, so a member can be renamed in C++ as
// long as its string stays; changing a string breaks existing content.
RF_COMPONENT(Animator, Behaviour) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed);
  t.field("leftFootChain", &Animator::leftFootChain);
  t.field("rightFootChain", &Animator::rightFootChain);
  t.field("leftHandChain", &Animator::leftHandChain);
  t.field("rightHandChain", &Animator::rightHandChain);
  t.op("SetTrigger", &Animator::SetTrigger);
  t.op("ResetTrigger", &Animator::ResetTrigger);
  t.op("Play", &Animator::Play);
}

// isPlaying is registered with a null setter because it reports state; playback is changed through
// the Play and Stop ops.
RF_COMPONENT(Animation, Behaviour) {
  t.field("clip", &Animation::clip);
  t.field("playAutomatically", &Animation::playAutomatically);
  t.property<bool>("isPlaying", &Animation::isPlaying, nullptr);
  t.op("Play", &Animation::Play);
  t.op("Stop", &Animation::Stop);
}

// Only the settings are fields; the captured start value and elapsed time are not registered. Some
// fields matter only in combination: path is used when animationType is path, and easeCurve when
// ease is curve. With autoPlay off, the tween waits paused for an op such as Play.
RF_COMPONENT(TweenAnimation, Behaviour) {
  t.field("animationType", &TweenAnimation::animationType);
  t.field("endValue", &TweenAnimation::endValue);
  t.field("isRelative", &TweenAnimation::isRelative);
  t.field("isLocal", &TweenAnimation::isLocal);
  t.field("path", &TweenAnimation::path);
  t.field("duration", &TweenAnimation::duration);
  t.field("delay", &TweenAnimation::delay);
  t.field("ease", &TweenAnimation::ease);
  t.field("easeCurve", &TweenAnimation::easeCurve);
  t.field("loops", &TweenAnimation::loops);
  t.field("loopType", &TweenAnimation::loopType);
  t.field("autoPlay", &TweenAnimation::autoPlay);
  t.property<bool>("isPaused", &TweenAnimation::isPaused, nullptr);
  t.op("Play", &TweenAnimation::Play);
  t.op("Pause", &TweenAnimation::Pause);
  t.op("TogglePause", &TweenAnimation::TogglePause);
  t.op("Restart", &TweenAnimation::Restart);
  t.op("Rewind", &TweenAnimation::Rewind);
  t.op("Complete", &TweenAnimation::Complete);
}

}  // namespace rf
