#include "engine/ui/banner_inset.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/mediation.h"

namespace rf {

namespace {
}

float BottomBannerInset() {
  if (!Engine::HasCurrent()) return 0;
  float height = 0;
  if (auto* m = engine().GetSystem<sdk::Mediation>())
    if (auto strip = m->VisibleBanner()) height = std::max(height, strip->height);
  if (auto* n = engine().GetSystem<sdk::AdNetwork>())
    for (const sdk::BannerStrip& strip : n->VisibleBanners())
      height = std::max(height, strip.height);
  return height * static_cast<float>(Screen::height()) / kAdReferenceHeight;
}

}  // namespace rf
