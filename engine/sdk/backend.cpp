/*
 * Simulates a backend with dependency checks, analytics calls and remote configuration, using
 * profile values as the server. Asynchronous operations go through Start, which runs the work on
 * worker_ and hands the completion callback to dispatch_, run by BeginFrame. Configuration moves
 * in steps: FetchAsync stores the server's values as fetched, ActivateAsync makes them active, and
 * GetValue looks in the active values before the defaults. The worker and the readers share
 * config_ under mutex_. Profile settings are read before the work is posted, so the worker sees
 * only a copy.
 */
#include "engine/sdk/backend.h"

#include <charconv>

#include "engine/core/game_api.h"
#include "engine/sdk/profile.h"
#include "engine/sdk/profile_keys.h"

namespace rf::sdk {

namespace {

// The order matters: an entry's position is cast to and from DependencyStatus, so names and
// enumerators must stay in step.
const char* const kDependencyNames[] = {"available",
                                        "unavailable-disabled",
                                        "unavailable-invalid",
                                        "unavailable-missing",
                                        "unavailable-permission",
                                        "unavailable-update-required",
                                        "unavailable-updating",
                                        "unavailable-other"};

double LatencySeconds() {
  std::string text = ProfileSetting("backend.latency");
  double seconds = 0.2;
  // Text that does not start with a number leaves the 0.2 s in place; "0.5" gives half a second.
  std::from_chars(text.data(), text.data() + text.size(), seconds);
  return seconds;
}

DependencyStatus DependencyFromProfile() {
  std::string name = ProfileSetting("backend.dependencies");
  for (int i = 0; i < 8; ++i)
    if (name == kDependencyNames[i]) return static_cast<DependencyStatus>(i);
  // A name outside the table counts as the general failure rather than as available.
  return DependencyStatus::UnavailableOther;
}

nlohmann::json ParameterJson(const std::vector<Parameter>& params) {
  nlohmann::json out = nlohmann::json::object();
  // Each value keeps its own JSON type, so a number is not turned into text. If a name occurs
  // twice, the later value replaces the earlier.
  for (const Parameter& p : params) std::visit([&](auto& v) { out[p.name] = v; }, p.value);
  return out;
}

// Defaults are stored as text, like fetched values, so one set of converters reads both. Strings
// are returned as they are because dump() would put quotes around them; the number 5 becomes "5".
std::string DefaultText(const DefaultValue& value) {
  return std::visit(
      [](auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, bool>)
          return v ? "true" : "false";
        else if constexpr (std::is_same_v<V, std::string>)
          return v;
        else
          return nlohmann::json(v).dump();
      },
      value);
}

const char* TaskStatusName(TaskStatus s) {
  switch (s) {
    case TaskStatus::Running:
      return "running";
    case TaskStatus::RanToCompletion:
      return "completed";
    case TaskStatus::Canceled:
      return "cancelled";
    case TaskStatus::Faulted:
      return "faulted";
  }
  return "running";
}

}  // namespace

std::string DependencyStatusName(DependencyStatus status) {
  int i = static_cast<int>(status);
  // A value outside the table is shown as its number, so 9 gives "9" instead of reading past the
  // end.
  return i >= 0 && i < 8 ? kDependencyNames[i] : std::to_string(i);
}

Backend::Backend(Engine& engine)
    : StandIn(engine, "backend"), clock_(ProfileSetting("backend.clock"), engine.time().realtime) {}

void Backend::BeginFrame() { dispatch_->Run(engine_.time().realtime, engine_.time().frameCount); }

double Backend::Now() const { return clock_.Now(engine_.time().realtime); }

template <class T>
Task<T> Backend::Start(const std::string& op, std::function<TaskStatus(T&)> work,
                       std::function<nlohmann::json(const T&, TaskStatus)> callbackArgs) {
  auto core = std::make_shared<TaskCore>();
  core->dispatch = dispatch_;
  // Shared by the worker that fills it, the callback that traces it and the Task given to the
  // caller, so it lasts as long as any of them needs it.
  auto result = std::make_shared<T>();
  worker_.Post([core, result, work = std::move(work)] {
    // `work` runs off the main thread: it may use only values it captured by copy, or shared state
    // under mutex_. The result is filled before Finish announces the outcome.
    TaskStatus how = work(*result);
    core->Finish(how, how == TaskStatus::Faulted ? "the operation failed" : "");
  });
  const TimeState& t = engine_.time();
  // The callback's due time is set from the call: at 10.0 s with the default latency it is 10.2,
  // however quickly the worker finishes.
  dispatch_->Expect(core, t.realtime + LatencySeconds(), t.frameCount,
                    [this, op, core, result, callbackArgs] {
                      Callback(op, callbackArgs(*result, core->Status()));
                    });
  return Task<T>(core, result);
}

Task<DependencyStatus> Backend::CheckAndFixDependenciesAsync() {
  Call("CheckAndFixDependencies");
  DependencyStatus status = DependencyFromProfile();
  return Start<DependencyStatus>(
      "CheckAndFixDependencies",
      [status](DependencyStatus& out) {
        out = status;
        return TaskStatus::RanToCompletion;
      },
      [](const DependencyStatus& s, TaskStatus) {
        return nlohmann::json{{"status", DependencyStatusName(s)}};
      });
}

void Backend::DefaultInstance() { Call("DefaultInstance"); }

void Backend::SetAnalyticsCollectionEnabled(bool enabled) {
  Call("SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

void Backend::SetUserProperty(const std::string& name, const std::string& value) {
  Call("SetUserProperty", {{"name", name}, {"value", value}});
}

void Backend::LogEvent(const std::string& name, const std::vector<Parameter>& params) {
  Call("LogEvent", {{"name", name}, {"params", ParameterJson(params)}});
}

Task<Unit> Backend::SetDefaultsAsync(
    const std::vector<std::pair<std::string, DefaultValue>>& defaults) {
  nlohmann::json keys = nlohmann::json::array();
  std::map<std::string, ConfigValue> values;
  for (auto& [key, value] : defaults) {
    keys.push_back(key);
    // A repeated key keeps its last value here, though the traced list shows it each time.
    values[key] = {DefaultText(value), ValueSource::Default};
  }
  Call("SetDefaults", {{"keys", keys}});
  return Start<Unit>(
      "SetDefaults",
      [this, values](Unit&) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The whole set is replaced, not merged, so defaults from an earlier call are lost unless
        // given again.
        config_.defaults = values;
        return TaskStatus::RanToCompletion;
      },
      [](const Unit&, TaskStatus) { return nlohmann::json::object(); });
}

Backend::FetchPlan Backend::PlanFetch() const {
  FetchPlan plan;
  plan.outcome = ProfileSetting("backend.fetch");
  plan.reachable = ProfileSetting("network.reachable") != "none";
  for (auto& [key, value] : Profile().values)
    if (key.rfind("remote.", 0) == 0) plan.server[key.substr(7)] = value;
  plan.now = Now();
  return plan;
}

// The caller must hold mutex_, as this changes the shared configuration. The fetch status and the
// task's outcome are separate: "cancelled" with a reachable network still stores the values and
// records Success, yet the task ends as Canceled.
TaskStatus Backend::RunFetch(Config& config, const FetchPlan& plan) {
  constexpr double kThrottleSeconds = 3600;
  ConfigInfo& info = config.info;
  const std::string& o = plan.outcome;
  bool reachesServer = o == "success" || o == "cancelled" || o == "faulted";
  if (reachesServer && plan.reachable) {
    config.fetched = plan.server;
    // The values wait here and readers do not see them until ActivateAsync runs.
    config.fetchedWaiting = true;
    info.lastFetchStatus = LastFetchStatus::Success;
    info.fetchTime = plan.now;
  } else if (o == "pending") {
    info.lastFetchStatus = LastFetchStatus::Pending;
  } else {
    // "success" without a network lands here too: the status is Failure with reason Error, while
    // the task itself still completes.
    info.lastFetchStatus = LastFetchStatus::Failure;
    info.lastFetchFailureReason = o == "throttled"        ? FetchFailureReason::Throttled
                                  : o == "failed-invalid" ? FetchFailureReason::Invalid
                                                          : FetchFailureReason::Error;
    // A fetch throttled at time 1000 gives an end time of 4600.
    if (o == "throttled") info.throttledEndTime = plan.now + kThrottleSeconds;
  }
  if (o == "cancelled") return TaskStatus::Canceled;
  if (o == "faulted") return TaskStatus::Faulted;
  return TaskStatus::RanToCompletion;
}

Task<Unit> Backend::FetchAsync(double cacheExpirationSeconds) {
  Call("Fetch", {{"cacheExpiration", cacheExpirationSeconds}});
  FetchPlan plan = PlanFetch();
  return Start<Unit>(
      "Fetch",
      [this, plan](Unit&) {
        std::lock_guard<std::mutex> lock(mutex_);
        return RunFetch(config_, plan);
      },
      [this](const Unit&, TaskStatus how) {
        ConfigInfo info = Info();
        static const char* const kStatus[] = {"success", "failure", "pending"};
        static const char* const kReason[] = {"invalid", "throttled", "error"};
        nlohmann::json reason = nullptr;
        // The reason is traced only for a failure, because a later success leaves the old reason
        // in place.
        if (info.lastFetchStatus == LastFetchStatus::Failure)
          reason = kReason[static_cast<int>(info.lastFetchFailureReason)];
        return nlohmann::json{{"task", TaskStatusName(how)},
                              {"status", kStatus[static_cast<int>(info.lastFetchStatus)]},
                              {"reason", reason}};
      });
}

Task<bool> Backend::ActivateAsync() {
  Call("Activate");
  return Start<bool>(
      "Activate",
      [this](bool& activated) {
        std::lock_guard<std::mutex> lock(mutex_);
        // True only if a fetch has stored values since the last activation, so a second Activate
        // in a row gives false and changes nothing.
        activated = config_.fetchedWaiting;
        // Replaces the whole active set: a key the server no longer sends falls back to its
        // default.
        if (activated) config_.active = config_.fetched;
        config_.fetchedWaiting = false;
        return TaskStatus::RanToCompletion;
      },
      [](const bool& activated, TaskStatus) {
        return nlohmann::json{{"activated", activated}};
      });
}

ConfigInfo Backend::Info() {
  std::lock_guard<std::mutex> lock(mutex_);
  return config_.info;
}

// Returns a copy, so the caller can use it after the lock is released, while the worker may be
// replacing the maps.
ConfigValue Backend::GetValue(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = config_.active.find(key); it != config_.active.end())
    return {it->second, ValueSource::Remote};
  if (auto it = config_.defaults.find(key); it != config_.defaults.end()) return it->second;
  return {};
}

template <class T>
T Backend::Read(const std::string& key, const char* type,
                std::optional<T> (*convert)(const std::string&), T fallback) {
  ConfigValue v = GetValue(key);
  // A Static value has no text worth converting, so it takes the fallback directly and causes no
  // warning.
  std::optional<T> converted = v.source == ValueSource::Static ? fallback : convert(v.text);
  // The insert happens only after a failed conversion and succeeds once per key and type. Reading
  // one bad value as a long twice and as a double once gives two warnings.
  if (!converted && warned_.insert(key + "/" + type).second)
    Warn("remote value '" + key + "' = '" + v.text + "' does not read as a " + type +
         "; it reads as " + nlohmann::json(fallback).dump());
  T value = converted.value_or(fallback);
  // The trace holds the value the game receives, so a failed conversion shows the fallback beside
  // the source of the original text.
  Call("GetValue",
       {{"key", key}, {"as", type}, {"value", value}, {"source", ValueSourceName(v.source)}});
  return value;
}

bool Backend::GetBool(const std::string& key) {
  return Read<bool>(key, "bool", ConvertBool, false);
}

int64_t Backend::GetLong(const std::string& key) {
  return Read<int64_t>(key, "long", ConvertLong, 0);
}

double Backend::GetDouble(const std::string& key) {
  return Read<double>(key, "double", ConvertDouble, 0.0);
}

// Text needs no conversion, so this bypasses Read and cannot warn.
std::string Backend::GetString(const std::string& key) {
  ConfigValue v = GetValue(key);
  Call("GetValue",
       {{"key", key}, {"as", "text"}, {"value", v.text}, {"source", ValueSourceName(v.source)}});
  return v.text;
}

Backend& BackendSdk() { return StandInOf<Backend>(engine()); }

}  // namespace rf::sdk
