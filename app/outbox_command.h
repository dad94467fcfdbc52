// `ragfling --outbox` and `--outbox-clear`: what the SDK stand-ins have
// queued in the data folder's outbox, shown or removed; the game does not run.
#pragma once

#include <string>

namespace rf::app {

// Prints the last entries, oldest first; 0, or 1 when the outbox cannot be read.
int ShowOutbox(const std::string& dataDir);
// Removes every entry; 0, or 1 when the outbox cannot be written.
int ClearOutbox(const std::string& dataDir);

}  // namespace rf::app
