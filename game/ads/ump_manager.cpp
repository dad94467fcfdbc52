/*
 * Runs the consent sequence as a chain of callbacks: Start sends the request, an update without
 * error loads a form if one is available, and a loaded form is shown if the status is Required.
 * After a form has been shown, another is loaded, so the status is tested again. The chain ends
 * once the status is no longer Required, or on an error.
 */
#include "game/ads/ump_manager.h"

#include "engine/core/game_api.h"
#include "engine/reflect/register.h"
#include "game/ads/ad_settings.h"

using namespace rf;

namespace {

// Handlers of a manager destroyed meanwhile are dropped.
template <class F>
auto IfAlive(UmpManager* self, F fn) {
  // Captures a Ref instead of the raw pointer and tests it at call time, because the SDK may call
  // back after the manager is gone.
  return [ref = Ref<UmpManager>(self), fn](const auto&... args) {
    if (UmpManager* m = ref.get()) (m->*fn)(args...);
  };
}

// The consent SDK's hashed test-device identifiers: 32 uppercase hex digits.
bool IsTestDeviceId(const std::string& id) {
  return id.size() == 32 && id.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

}  // namespace

void UmpManager::Start() {
  request_.tagForUnderAgeOfConsent = false;
  request_.debugSettings.debugGeography = sdk::DebugGeography::EEA;
  // The debug geography applies only to the listed test devices.
  request_.debugSettings.testDeviceHashedIds = {""};
  Result<std::string> device = LoadSettingText("consent.json", "testDeviceId");
  // A malformed identifier is turned into the same error state as an unread one, so both take the
  // warning branch and the request still goes out.
  if (device && !IsTestDeviceId(*device))
    device =
        Error{engine().contentDir +
              "/settings/consent.json: \"testDeviceId\" must be 32 uppercase hexadecimal digits"};
  if (device)
    request_.debugSettings.testDeviceHashedIds.push_back(*device);
  else
    Debug::LogWarning("No consent test device: " + device.error());
  sdk::ConsentSdk().Update(request_, IfAlive(this, &UmpManager::OnConsentInfoUpdated));
}

void UmpManager::OnConsentInfoUpdated(const sdk::ConsentError& error) {
  if (error) {
    Debug::LogError(*error);
    return;
  }
  if (sdk::ConsentSdk().IsConsentFormAvailable()) LoadConsentForm();
}

void UmpManager::LoadConsentForm() {
  sdk::ConsentSdk().LoadConsentForm(IfAlive(this, &UmpManager::OnLoadConsentForm));
}

void UmpManager::OnLoadConsentForm(const std::optional<sdk::ConsentForm>& form,
                                   const std::string& error) {
  if (!error.empty() || !form) {
    Debug::LogError(error.empty() ? "The consent form did not load." : error);
    return;
  }
  // Stored before the status is tested, so the member holds the last loaded form even when it is
  // not shown.
  _consentForm = form;
  if (sdk::ConsentSdk().GetConsentStatus() == sdk::ConsentStatus::Required)
    sdk::ConsentSdk().Show(*_consentForm, IfAlive(this, &UmpManager::OnShowForm));
}

void UmpManager::OnShowForm(const sdk::ConsentError& error) {
  if (error) {
    Debug::LogError(*error);
    return;
  }
  // Shown again only while the status still reads required.
  LoadConsentForm();
}

RF_COMPONENT(UmpManager, Behaviour) {}
