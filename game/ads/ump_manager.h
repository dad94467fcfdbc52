// Asks the consent SDK once, when its scene starts, whether consent to
// personalised ads must be asked, and shows the SDK's form while it must.
// Nothing waits for it; every SDK error is logged and ends the sequence.
#pragma once

#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/sdk/consent.h"

class UmpManager : public rf::Behaviour {
 public:
  std::optional<rf::sdk::ConsentForm> _consentForm;  // the last form loaded

  void Start() override;

 private:
  void OnConsentInfoUpdated(const rf::sdk::ConsentError& error);
  void LoadConsentForm();
  void OnLoadConsentForm(const std::optional<rf::sdk::ConsentForm>& form, const std::string& error);
  void OnShowForm(const rf::sdk::ConsentError& error);
  rf::sdk::ConsentRequestParameters request_;
};
