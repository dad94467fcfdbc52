// A ping to an address, as the engine offers it: start it, ask each frame
// whether it is done, then read how long the reply took. Offline the reply
// comes after ping.ms milliseconds of real time, or never (ping.done never, or
// no address).
// Main thread only; the start and the reply are "device" trace lines.
#pragma once

#include <string>

namespace rf {

class Ping {
 public:
  explicit Ping(std::string address);
  bool isDone();
  // The reply's time in milliseconds; -1 until it is done.
  int time() const { return done_ ? replyMs_ : -1; }
  const std::string& ip() const { return address_; }

 private:
  std::string address_;
  double startRealtime_ = 0;
  int replyMs_ = 0;
  bool answers_ = true;
  bool done_ = false;
};

}  // namespace rf
