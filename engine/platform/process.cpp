/*
 * Spawn lays out the argument list and starts the child; WaitFor takes the resulting pid and turns
 * the child's end into an exit code or an error. SpawnDetached joins the two, doing the wait on a
 * detached thread.
 */
#include "engine/platform/process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace rf::platform {

Result<pid_t> Spawn(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // posix_spawnp finds the end of the list by this null entry.
  argv.push_back(nullptr);
  pid_t pid = 0;
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number itself instead of setting errno.
  if (err != 0) return Error{"could not start " + program + ": " + std::strerror(err)};
  return pid;
}

Result<int> WaitFor(pid_t pid) {
  int status = 0;
  pid_t got;
  // A handled signal can interrupt waitpid while the child still runs, so EINTR starts the wait
  // again.
  do {
    got = waitpid(pid, &status, 0);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return Error{std::string("waitpid: ") + std::strerror(errno)};
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return Error{"the child ended on signal " + std::to_string(WTERMSIG(status))};
}

Status SpawnDetached(const std::string& program, const std::vector<std::string>& args) {
  Result<pid_t> pid = Spawn(program, args);
  if (!pid) return Error{pid.error()};
  std::thread([p = *pid] { (void)WaitFor(p); }).detach();
  return {};
}

}  // namespace rf::platform
