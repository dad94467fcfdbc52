// Keeps what the analytics stand-ins are sent (services backend, gamestats,
// attribution, revenue) in the outbox of the data folder; TraceCall feeds it
// and the app installs it. A file that is not a database is kept aside under
// a new name and a fresh outbox started; one that cannot be written for now
// (locked by another program, a full disk) keeps the entries in memory and is
// tried again, so the game plays on and nothing is lost.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sdk/outbox.h"

namespace rf::sdk {

class OutboxRecorder : public EngineSystem {
 public:
  explicit OutboxRecorder(std::string path);
  ~OutboxRecorder() override;

  // Whether entries of this service go to the outbox.
  static bool Keeps(const std::string& service);
  // Stores one call of a kept service at once (others are ignored).
  void Record(const std::string& service, const std::string& name, const nlohmann::json& payload);
  // Entries that wait for the file to take them are tried again now and then.
  void EndFrame() override;

  const std::string& path() const { return path_; }
  size_t waiting() const { return waiting_.size(); }

 private:
  void Flush();
  bool EnsureOpen();
  void KeepAsideAndRestart(const std::string& why);
  void Troubled(const std::string& message);

  std::string path_;
  std::unique_ptr<Outbox> outbox_;
  std::vector<OutboxEntry> waiting_;
  bool troubled_ = false;  // the last write failed; its warning has been given
  bool warnedFull_ = false;
  double nextTry_ = 0;
};

// Installs the recorder for the outbox of `dataDir`.
OutboxRecorder& InstallOutbox(Engine& engine, const std::string& dataDir);

}  // namespace rf::sdk
