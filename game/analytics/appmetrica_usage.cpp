/*
 * Sends six custom events each time it is enabled: three level states and two plain lists as
 * GameData, and the processor count as Extras. All go through
 * AppmetricaAnalytics::ReportCustomEvent, one call per list.
 */
#include "game/analytics/appmetrica_usage.h"

#include <thread>

#include "engine/reflect/register.h"
#include "game/analytics/appmetrica_analytics.h"

void AppmetricaUsage::OnEnable() {
  using A = AppmetricaAnalytics;
  const std::string level = "Level_" + std::to_string(4);
  // The standard library returns 0 when the core count is unknown, and "0" is then reported.
  const std::string cores = std::to_string(std::thread::hardware_concurrency());
  const std::vector<std::vector<std::string>> gameData = {
      {level, "Start"}, {level, "Fail"}, {level, "Complete"}};
  for (const auto& texts : gameData) A::ReportCustomEvent(A::GameData, &texts);
  const std::vector<std::string> device = {"DeviceInfo", "ProcessorCount", cores};
  A::ReportCustomEvent(A::Extras, &device);
  const std::vector<std::string> five = {"event_1", "event_2", "event_3", "event_4", "event_5"};
  A::ReportCustomEvent(A::GameData, &five);
  std::vector<std::string> six = five;
  six.push_back("event_6");
  A::ReportCustomEvent(A::GameData, &six);
}

RF_COMPONENT(AppmetricaUsage, rf::Behaviour) {}
