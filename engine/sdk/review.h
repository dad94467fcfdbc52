// Offline stand-in for the store's in-app review SDK. Requesting the review
// flow and launching it are asynchronous operations that finish some frames
// later with an error code (NoError on success), as the profile keys
// review.request and review.launch say ("ok" or a code's name). Review
// information comes from a request and is spent by one launch.
// In a window the app shows a launched flow as a dialog until the person
// submits or cancels; otherwise the flow closes by itself after a moment.
// Either way the game only learns that the flow ended, as with the real SDK.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace rf::sdk {

enum class ReviewErrorCode {
  NoError,
  StoreNotFound,
  InvalidRequest,
  ErrorRequestingFlow,
  ErrorLaunchingFlow,
  InternalError
};
const char* ReviewErrorName(ReviewErrorCode code);
// A profile value: "ok" is NoError; otherwise a code's name other than NoError.
std::optional<ReviewErrorCode> ReviewOutcomeFromSetting(std::string_view value);

// The profile keys of this stand-in, and the check of a value for one of
// them: empty when fine, else what is wrong.
inline constexpr const char* kReviewKeys[] = {"review.request", "review.launch"};
std::string CheckReviewSetting(const std::string& key, const std::string& value);

struct ReviewInfo {
  int64_t token = 0;
};

struct ReviewOperation {
  bool isDone = false;
  ReviewErrorCode error = ReviewErrorCode::NoError;
  std::optional<ReviewInfo> info;  // a successful request's result
};

class ReviewSdk : public EngineSystem {
 public:
  std::shared_ptr<const ReviewOperation> RequestReviewFlow();
  std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);
  void BeginFrame() override;

  // Set by the app in a window: a launched flow then waits for the person.
  bool interactive = false;
  // A launched flow shown to the person, waiting for an answer.
  bool dialogOpen() const;
  // The person's answer; the flow ends without error either way.
  void AnswerDialog(bool submitted);

 private:
  struct Pending {
    std::shared_ptr<ReviewOperation> op;
    const char* call;
    double dueAt;  // real seconds; a dialog waits instead
    bool dialog;
  };
  ReviewErrorCode Outcome(const char* key);
  void Finish(Pending& p);
  double Now() const;

  std::vector<Pending> pending_;
  std::vector<int64_t> unspent_;
  int64_t nextToken_ = 1;
};

// The engine's stand-in, installed on first use.
ReviewSdk& Review();

// What the game holds, as with the real SDK: a manager whose calls reach the
// stand-in of the running engine.
class ReviewManager {
 public:
  std::shared_ptr<const ReviewOperation> RequestReviewFlow() {
    return Review().RequestReviewFlow();
  }
  std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) {
    return Review().LaunchReviewFlow(info);
  }
};

}  // namespace rf::sdk
