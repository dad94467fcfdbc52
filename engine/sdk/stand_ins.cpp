#include "engine/sdk/stand_ins.h"

#include "engine/sdk/ad_network.h"
#include "engine/sdk/attribution.h"
#include "engine/sdk/backend.h"
#include "engine/sdk/consent.h"
#include "engine/sdk/game_stats.h"
#include "engine/sdk/mediation.h"
#include "engine/sdk/revenue_analytics.h"

namespace rf::sdk {

void InstallStandIns(Engine& engine) {
  StandInOf<Backend>(engine);
  StandInOf<GameStats>(engine);
  StandInOf<Attribution>(engine);
  StandInOf<RevenueAnalytics>(engine);
  StandInOf<Consent>(engine);
  StandInOf<Mediation>(engine);
  StandInOf<AdNetwork>(engine);
}

}  // namespace rf::sdk
