// Runs a command line and collects its exit code and output (stdout and stderr).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace rf::testing {

struct ProcessResult {
  int exitCode = -1;
  std::string output;
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// `prefix` goes before the command, e.g. "env -u DISPLAY".
inline ProcessResult RunProcess(const std::string& exe, const std::vector<std::string>& args,
                                const std::string& prefix = "") {
  std::string cmd = prefix + " " + ShellQuote(exe);
  for (auto& a : args) cmd += " " + ShellQuote(a);
  cmd += " 2>&1";
  ProcessResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace rf::testing
