// The drag controllers' one way to pin a rig: through its puppet, when it has one.
#pragma once

#include "engine/kits/puppet/ragdoll_puppet.h"

// w: 0 (limp) to 1 (holds its pose).
inline void SetPin(const rf::Ref<rf::RagdollPuppet>& p, float w) {
  if (p) p->setPinWeight(w);
}
