// Offline stand-in for the backend SDK: dependency check, analytics
// (collection switch, user property, named events with parameters) and
// remote configuration (defaults, fetch, activation, typed values).
// Asynchronous work runs on the SDK's worker thread; results reach the game
// through Task::ContinueWithOnMainThread, backend.latency seconds later.
// The profile decides the outcomes (docs/sdk.md): backend.dependencies,
// backend.fetch, backend.latency, backend.clock, remote.KEY, network.reachable.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/sdk/config_value.h"
#include "engine/sdk/device_clock.h"
#include "engine/sdk/main_thread_dispatch.h"
#include "engine/sdk/stand_in.h"
#include "engine/sdk/task.h"
#include "engine/sdk/worker_thread.h"

namespace rf::sdk {

enum class DependencyStatus : int32_t {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdaterequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,  // a dependency unavailable for another reason
};
// As the profile spells it: "available", "unavailable-missing", ...
std::string DependencyStatusName(DependencyStatus status);

enum class LastFetchStatus : int32_t { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason : int32_t { Invalid = 0, Throttled = 1, Error = 2 };

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  double fetchTime = 0;         // device clock, seconds since 1970; 0 before the first success
  double throttledEndTime = 0;  // likewise, when the last fetch was throttled
};

struct Parameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;
};

using DefaultValue = std::variant<bool, int32_t, int64_t, double, std::string>;

class Backend final : public StandIn {
 public:
  explicit Backend(Engine& engine);
  void BeginFrame() override;

  // --- app (main thread)
  Task<DependencyStatus> CheckAndFixDependenciesAsync();
  void DefaultInstance();

  // --- analytics (any thread)
  void SetAnalyticsCollectionEnabled(bool enabled);
  void SetUserProperty(const std::string& name, const std::string& value);
  void LogEvent(const std::string& name, const std::vector<Parameter>& params = {});

  // --- remote configuration (main thread)
  Task<Unit> SetDefaultsAsync(const std::vector<std::pair<std::string, DefaultValue>>& defaults);
  Task<Unit> FetchAsync(double cacheExpirationSeconds);
  Task<bool> ActivateAsync();  // true when fetched values replaced the active ones
  ConfigInfo Info();
  ConfigValue GetValue(const std::string& key);
  bool GetBool(const std::string& key);
  int64_t GetLong(const std::string& key);
  double GetDouble(const std::string& key);
  std::string GetString(const std::string& key);

  double Now() const;  // the device clock, seconds since 1970
  bool idle() const { return dispatch_->idle(); }

 private:
  // What the worker reads and writes; guarded by mutex.
  struct Config {
    std::map<std::string, ConfigValue> defaults;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    bool fetchedWaiting = false;  // fetched but not activated yet
    ConfigInfo info;
  };
  struct FetchPlan {
    std::string outcome;
    bool reachable = true;
    std::map<std::string, std::string> server;
    double now = 0;
  };

  template <class T>
  Task<T> Start(const std::string& op, std::function<TaskStatus(T&)> work,
                std::function<nlohmann::json(const T&, TaskStatus)> callbackArgs);
  static TaskStatus RunFetch(Config& config, const FetchPlan& plan);
  FetchPlan PlanFetch() const;
  // Converts with `convert`; a text that does not: `fallback` and one warning per key.
  template <class T>
  T Read(const std::string& key, const char* type, std::optional<T> (*convert)(const std::string&),
         T fallback);

  std::shared_ptr<MainThreadDispatch> dispatch_ = std::make_shared<MainThreadDispatch>();
  DeviceClock clock_;
  std::mutex mutex_;
  Config config_;
  std::set<std::string> warned_;  // main thread
  WorkerThread worker_;           // last: stops before the rest goes
};

Backend& BackendSdk();

}  // namespace rf::sdk
