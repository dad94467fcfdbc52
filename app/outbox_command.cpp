/*
 * Lists or empties the outbox of a data folder and returns a process exit code. Both commands go
 * through OpenExisting, whose result has three forms: an error, a null pointer when there is no
 * file, or an open outbox. Callers must test for the error first and for null second, before they
 * use the outbox.
 */
#include "app/outbox_command.h"

#include <cstdio>
#include <filesystem>

#include "engine/sdk/outbox.h"

namespace rf::app {

namespace {

// The heading in ShowOutbox spells this number out as text, so the two must change together.
constexpr int kShown = 50;

int Fail(const std::string& message) {
  std::fprintf(stderr, "ragfling: %s\n", message.c_str());
  return 1;
}

// The outbox as it is; no file is made where there is none. Null, said so on
// the console, when there is no file yet.
Result<std::unique_ptr<sdk::Outbox>> OpenExisting(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    std::printf("The outbox %s is empty (no file yet).\n", path.c_str());
    return std::unique_ptr<sdk::Outbox>();
  }
  return sdk::Outbox::Open(path, /*create=*/false);
}

}  // namespace

int ShowOutbox(const std::string& dataDir) {
  const std::string path = sdk::OutboxPath(dataDir);
  auto outbox = OpenExisting(path);
  if (!outbox) return Fail(outbox.error());
  // A missing file counts as an empty outbox and OpenExisting has already said so, hence success.
  if (!*outbox) return 0;
  // Last returns a limited number of entries, so the full count is asked for separately: with 120
  // queued, the heading says 120 and 50 lines follow.
  auto total = (*outbox)->Count();
  if (!total) return Fail(total.error());
  auto entries = (*outbox)->Last(kShown);
  if (!entries) return Fail(entries.error());
  if (entries->empty()) {
    std::printf("The outbox %s is empty.\n", path.c_str());
    return 0;
  }
  std::printf("The outbox %s: %lld entries%s\n", path.c_str(), static_cast<long long>(*total),
              *total > kShown ? ", the last 50:" : ":");
  for (const sdk::OutboxEntry& e : *entries)
    std::printf("%lld  %s  %s  %s  %s\n", static_cast<long long>(e.id), e.time.c_str(),
                e.service.c_str(), e.name.c_str(), e.payload.c_str());
  return 0;
}

int ClearOutbox(const std::string& dataDir) {
  const std::string path = sdk::OutboxPath(dataDir);
  auto outbox = OpenExisting(path);
  if (!outbox) return Fail(outbox.error());
  if (!*outbox) return 0;
  auto removed = (*outbox)->Clear();
  if (!removed) return Fail(removed.error());
  std::printf("Cleared the outbox %s (%lld entries).\n", path.c_str(),
              static_cast<long long>(*removed));
  return 0;
}

}  // namespace rf::app
