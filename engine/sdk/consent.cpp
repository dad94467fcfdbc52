/*
 * Plays a consent flow whose outcomes come from the profile. Requests read their settings at the
 * time of the call and queue their completion through Later; BeginFrame delivers it once the
 * latency has passed. A shown form lives in showing_ until Answer ends it, called either by
 * BeginFrame at the closing time or from outside.
 */
#include "engine/sdk/consent.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/sdk/profile.h"
#include "engine/sdk/profile_keys.h"

namespace rf::sdk {

namespace {

// Completions come a little later, never within the call.
constexpr double kLatencySeconds = 0.1;

double CloseSeconds() {
  std::string text = ProfileSetting("consent.close");
  double seconds = 2;
  // Text without a leading number leaves `seconds` untouched, so the default of 2 stands.
  std::from_chars(text.data(), text.data() + text.size(), seconds);
  return seconds;
}

nlohmann::json ErrorArgs(const ConsentError& error) {
  return error ? nlohmann::json{{"error", *error}} : nlohmann::json::object();
}

// "ok" is success; any other text is the SDK's error description.
ConsentError Outcome(const std::string& setting) {
  if (setting == "ok") return std::nullopt;
  return setting;
}

}  // namespace

Consent::Consent(Engine& engine) : StandIn(engine, "consent") {}

void Consent::Later(std::function<void()> fn) {
  pending_.push_back({engine_.time().realtime + kLatencySeconds, std::move(fn)});
}

void Consent::BeginFrame() {
  double now = engine_.time().realtime;
  if (showing_ && now >= showing_->closesAt) Answer(NextChoice());
  // Handlers may queue more work: run only what is due now, in order.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= now) {
      // Due entries leave pending_ before a handler runs, because a handler that calls Later could
      // invalidate the iterators.
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : due) p.fn();
}

void Consent::Update(const ConsentRequestParameters& request,
                     std::function<void(ConsentError)> done) {
  Call("RequestConsentInfoUpdate",
       {{"tagForUnderAgeOfConsent", request.tagForUnderAgeOfConsent},
        {"debugGeography", static_cast<int>(request.debugSettings.debugGeography)},
        {"testDevices", request.debugSettings.testDeviceHashedIds.size()}});
  std::string setting = ProfileSetting("consent.update");
  // `done` is dropped here, so the caller gets no completion at all.
  if (setting == "never") return;
  ConsentError error = Outcome(setting);
  Later([this, error, done = std::move(done)] {
    Callback("OnConsentInfoUpdated", ErrorArgs(error));
    done(error);
  });
}

bool Consent::IsConsentFormAvailable() {
  bool available = ProfileSetting("consent.form") == "available";
  Call("IsConsentFormAvailable", {{"available", available}});
  return available;
}

void Consent::LoadConsentForm(std::function<void(std::optional<ConsentForm>, std::string)> done) {
  Call("LoadConsentForm");
  ConsentError error = Outcome(ProfileSetting("consent.load"));
  // A failed load keeps its own error; form availability counts only when the load setting is
  // "ok".
  if (!error && ProfileSetting("consent.form") != "available") error = "No available form can be built.";
  std::optional<ConsentForm> form;
  if (!error) form = ConsentForm{++forms_};
  Later([this, form, error, done = std::move(done)] {
    Callback("OnConsentFormLoaded", ErrorArgs(error));
    done(form, error.value_or(""));
  });
}

ConsentStatus Consent::GetConsentStatus() {
  // An answer given to a form outranks the profile's status.
  ConsentStatus status =
      status_.value_or(static_cast<ConsentStatus>(std::stoi(ProfileSetting("consent.status"))));
  Call("GetConsentStatus", {{"status", static_cast<int>(status)}});
  return status;
}

void Consent::Show(const ConsentForm& form, std::function<void(ConsentError)> dismissed) {
  Call("ShowConsentForm", {{"form", form.id}});
  // A second form does not replace the first: its own handler gets the error, deferred like the
  // other completions.
  if (showing_) {
    Later([this, dismissed = std::move(dismissed)] {
      ConsentError error = "A consent form is already being presented.";
      Callback("OnConsentFormDismissed", ErrorArgs(error));
      dismissed(error);
    });
    return;
  }
  // With infinity the time check in BeginFrame never passes, so only an outside Answer ends the
  // form. This is settled here: a later SetPlayerAnswers does not affect a form already showing.
  double closesAt = playerAnswers_ ? std::numeric_limits<double>::infinity()
                                   : engine_.time().realtime + CloseSeconds();
  showing_ = Showing{closesAt, std::move(dismissed)};
}

void Consent::Answer(const std::string& choice) {
  if (!showing_) return;
  auto dismissed = std::move(showing_->dismissed);
  // Cleared before the dismissal is delivered, so another form can be shown meanwhile. The handler
  // is moved out first because reset destroys it.
  showing_.reset();
  // Either answer settles the question; closing the form leaves it open.
  if (choice == "accept" || choice == "decline") status_ = ConsentStatus::Obtained;
  Later([this, choice, dismissed = std::move(dismissed)] {
    Callback("OnConsentFormDismissed", {{"choice", choice}});
    dismissed(std::nullopt);
  });
}

std::string Consent::NextChoice() {
  // The list's items in turn; its last item from then on.
  std::vector<std::string> items = ProfileList(ProfileSetting("consent.choice"));
  // With two items the index runs 0, 1, 1, 1: min holds it at the last item while the counter
  // grows.
  size_t i = std::min(choicesTaken_++, items.size() - 1);
  return items[i];
}

Consent& ConsentSdk() { return StandInOf<Consent>(engine()); }

}  // namespace rf::sdk
