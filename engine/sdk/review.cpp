/*
 * Plays out review requests and launches as timed operations. A call settles its outcome at once
 * and queues the operation; BeginFrame later finishes those that are due, and AnswerDialog
 * finishes one shown to a person. A successful request issues a token, which stays in the unspent
 * list until a launch takes it, so a launch needs a request before it. Callers share the operation
 * object and see the end through isDone.
 */
#include "engine/sdk/review.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/sdk/profile.h"

namespace rf::sdk {

namespace {

// The store answers a request after a moment; a flow nobody is shown closes
// after a short look.
constexpr double kRequestSeconds = 0.2;
constexpr double kLaunchSeconds = 1.0;
constexpr double kFailedLaunchSeconds = 0.2;

constexpr ReviewErrorCode kCodes[] = {ReviewErrorCode::NoError,
                                      ReviewErrorCode::StoreNotFound,
                                      ReviewErrorCode::InvalidRequest,
                                      ReviewErrorCode::ErrorRequestingFlow,
                                      ReviewErrorCode::ErrorLaunchingFlow,
                                      ReviewErrorCode::InternalError};

std::string ErrorCodeList() {
  std::string list;
  for (ReviewErrorCode c : kCodes)
    if (c != ReviewErrorCode::NoError)
      list += std::string(list.empty() ? "" : ", ") + ReviewErrorName(c);
  return list;
}

// Success is traced as a JSON null, not as the text "NoError".
nlohmann::json ErrorJson(ReviewErrorCode code) {
  if (code == ReviewErrorCode::NoError) return nullptr;
  return ReviewErrorName(code);
}

}  // namespace

const char* ReviewErrorName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::StoreNotFound:
      return "StoreNotFound";
    case ReviewErrorCode::InvalidRequest:
      return "InvalidRequest";
    case ReviewErrorCode::ErrorRequestingFlow:
      return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
      return "ErrorLaunchingFlow";
    case ReviewErrorCode::InternalError:
      return "InternalError";
  }
  return "?";
}

// Only "ok" stands for success; the text "NoError" is refused like any unknown name.
std::optional<ReviewErrorCode> ReviewOutcomeFromSetting(std::string_view value) {
  if (value == "ok") return ReviewErrorCode::NoError;
  for (ReviewErrorCode c : kCodes)
    if (c != ReviewErrorCode::NoError && value == ReviewErrorName(c)) return c;
  return std::nullopt;
}

// A key that is not one of the review keys gives an empty text as well, so an empty result does
// not mean that the key is known.
std::string CheckReviewSetting(const std::string& key, const std::string& value) {
  if (std::find(std::begin(kReviewKeys), std::end(kReviewKeys), key) == std::end(kReviewKeys))
    return "";
  if (ReviewOutcomeFromSetting(value)) return "";
  return key + ": expected ok or a review error code (" + ErrorCodeList() + "), got '" + value +
         "'";
}

double ReviewSdk::Now() const { return engine().time().realtime; }

// A value that names no outcome is logged as an error and then treated as success, so the caller
// gets a usable code in each case.
ReviewErrorCode ReviewSdk::Outcome(const char* key) {
  std::string value = Profile().Get(key, "ok");
  if (auto code = ReviewOutcomeFromSetting(value)) return *code;
  engine().Log(LogLevel::Error,
               "review stand-in: " + CheckReviewSetting(key, value) + "; answering as ok");
  return ReviewErrorCode::NoError;
}

std::shared_ptr<const ReviewOperation> ReviewSdk::RequestReviewFlow() {
  TraceCall("review", "RequestReviewFlow");
  auto op = std::make_shared<ReviewOperation>();
  op->error = Outcome("review.request");
  if (op->error == ReviewErrorCode::NoError) {
    // Error and token are filled in now, while isDone stays false until Finish, so a caller must
    // wait for isDone before it reads them.
    op->info = ReviewInfo{nextToken_++};
    unspent_.push_back(op->info->token);
  }
  pending_.push_back({op, "RequestReviewFlow", Now() + kRequestSeconds, false});
  return op;
}

std::shared_ptr<const ReviewOperation> ReviewSdk::LaunchReviewFlow(const ReviewInfo& info) {
  TraceCall("review", "LaunchReviewFlow");
  auto op = std::make_shared<ReviewOperation>();
  auto spent = std::find(unspent_.begin(), unspent_.end(), info.token);
  if (spent == unspent_.end()) {
    op->error = ReviewErrorCode::InvalidRequest;  // never issued, or launched before
  } else {
    // The token goes before the outcome is read, so a failed launch spends it too. If token 1
    // fails with InternalError, launching it again gives InvalidRequest.
    unspent_.erase(spent);
    op->error = Outcome("review.launch");
  }
  bool shown = op->error == ReviewErrorCode::NoError;
  double after = shown ? kLaunchSeconds : kFailedLaunchSeconds;
  // A dialog is queued only for a launch that succeeds while interactive is set. It still gets a
  // due time, so if interactive is switched off later, BeginFrame ends it by the clock.
  pending_.push_back({op, "LaunchReviewFlow", Now() + after, shown && interactive});
  return op;
}

void ReviewSdk::Finish(Pending& p) {
  p.op->isDone = true;
  if (p.op->error != ReviewErrorCode::NoError) p.op->info.reset();
  TraceCallback("review", p.call, {{"error", ErrorJson(p.op->error)}});
}

void ReviewSdk::BeginFrame() {
  double now = Now();
  // Finishing one may start another (a continuation that launches): take the due ones first.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    bool waitsForPerson = it->dialog && interactive;
    if (!waitsForPerson && now >= it->dueAt) {
      due.push_back(*it);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : due) Finish(p);
}

// The same interactive test as in BeginFrame: once the flag is off, a queued dialog is no longer
// held open.
bool ReviewSdk::dialogOpen() const {
  return interactive &&
         std::any_of(pending_.begin(), pending_.end(), [](const Pending& p) { return p.dialog; });
}

// Does nothing when no dialog is queued. Both answers leave the error as the launch set it; only
// the log line differs.
void ReviewSdk::AnswerDialog(bool submitted) {
  auto it =
      std::find_if(pending_.begin(), pending_.end(), [](const Pending& p) { return p.dialog; });
  if (it == pending_.end()) return;
  // Copied out first, because erasing the entry makes the iterator invalid.
  Pending p = *it;
  pending_.erase(it);
  engine().Log(LogLevel::Info, submitted ? "review stand-in: the player submitted a review"
                                         : "review stand-in: the player closed the review");
  Finish(p);
}

ReviewSdk& Review() {
  if (auto* r = engine().GetSystem<ReviewSdk>()) return *r;
  return engine().AddSystem<ReviewSdk>();
}

}  // namespace rf::sdk
