/*
 * Asks both ad systems, where present, for their visible banner height and scales the larger to
 * the real screen: 60 on a screen 1080 pixels high gives 60 * 1080 / 720 = 90.
 */
#include "engine/ui/banner_inset.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/mediation.h"

namespace rf {

float BottomBannerInset() {
  if (!Engine::HasCurrent()) return 0;
  float height = 0;
  if (auto* m = engine().GetSystem<sdk::Mediation>())
    height = std::max(height, m->VisibleBannerHeight());
  if (auto* n = engine().GetSystem<sdk::AdNetwork>())
    height = std::max(height, n->VisibleBannerHeight());
  return height * static_cast<float>(Screen::height()) / kAdReferenceHeight;
}

}  // namespace rf
