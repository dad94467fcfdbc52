// Offline stand-in for the consent SDK: consent information update, consent
// status, consent form load and show. Completions arrive on the main thread a
// few frames later, as the real SDK posts them. The profile decides
// (docs/sdk.md): consent.update (ok, never, or an error text), consent.load,
// consent.status (0 not determined, 1 not required, 2 required, 3 obtained),
// consent.form, and how a shown form ends: consent.choice (accept, decline,
// close, or a list taken one showing at a time) after consent.close seconds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/stand_in.h"

namespace rf::sdk {

enum class DebugGeography : int32_t { Disabled = 0, EEA = 1, NotEEA = 2 };
enum class ConsentStatus : int32_t { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};

struct ConsentForm {
  uint64_t id = 0;  // which load it came from
};

// An error description; none on success.
using ConsentError = std::optional<std::string>;

class Consent final : public StandIn {
 public:
  explicit Consent(Engine& engine);
  void BeginFrame() override;

  void Update(const ConsentRequestParameters& request, std::function<void(ConsentError)> done);
  bool IsConsentFormAvailable();
  void LoadConsentForm(std::function<void(std::optional<ConsentForm>, std::string)> done);
  ConsentStatus GetConsentStatus();
  void Show(const ConsentForm& form, std::function<void(ConsentError)> dismissed);

  // The form on screen, if any; a window's dialog answers it with Answer.
  bool formShowing() const { return showing_.has_value(); }
  void Answer(const std::string& choice);  // "accept", "decline" or "close"
  // With a player to answer, a form stays until answered (no consent.choice).
  void SetPlayerAnswers(bool on) { playerAnswers_ = on; }

 private:
  struct Pending {
    double due;
    std::function<void()> fn;
  };
  struct Showing {
    double closesAt;
    std::function<void(ConsentError)> dismissed;
  };
  void Later(std::function<void()> fn);
  std::string NextChoice();

  std::vector<Pending> pending_;
  std::optional<Showing> showing_;
  std::optional<ConsentStatus> status_;  // set once the user answered
  uint64_t forms_ = 0;
  size_t choicesTaken_ = 0;
  bool playerAnswers_ = false;
};

Consent& ConsentSdk();

}  // namespace rf::sdk
