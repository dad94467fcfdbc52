#include "engine/core/prefs_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace rf {

namespace {

using State = PrefsFileRead::State;

PrefsFileRead Fails(State state, std::string reason) {
  PrefsFileRead r;
  r.state = state;
  r.reason = std::move(reason);
  return r;
}

std::string OverLimit(size_t bytes) {
  return std::to_string(bytes) + " bytes, over the " + kPrefsFileLimitText + " limit";
}

// At most the limit and one byte more: enough to tell a file over the limit.
Result<std::string> ReadBounded(int fd) {
  std::string data(kPrefsFileLimit + 1, '\0');
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::read(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Error{std::strerror(errno)};
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  data.resize(done);
  return data;
}

// `size` is the file's own size, for a message about a file over the limit
// (only the limit and one byte more are read).
Result<std::string> ReadOpened(int fd, size_t& size) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Error{std::strerror(errno)};
  if (S_ISDIR(st.st_mode)) return Error{"it is a folder"};
  if (!S_ISREG(st.st_mode)) return Error{"it is not a regular file"};
  size = static_cast<size_t>(st.st_size);
  return ReadBounded(fd);
}

}  // namespace

PrefsFileRead ReadPrefsFile(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno == ENOENT) return {};
    return Fails(State::Unreadable, std::strerror(errno));
  }
  // Non-blocking, so a pipe in its place cannot hang the start.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT && S_ISLNK(link.st_mode))
      return Fails(State::Unreadable, "it is a link to a missing file");
    return Fails(State::Unreadable, std::strerror(errno));
  }
  size_t size = 0;
  Result<std::string> bytes = ReadOpened(fd, size);
  ::close(fd);
  if (!bytes) return Fails(State::Unreadable, bytes.error());
  if (bytes->size() > kPrefsFileLimit)
    return Fails(State::Damaged, OverLimit(std::max(size, bytes->size())));
  Result<ParsedPrefs> parsed = ParsePrefs(*bytes);
  if (!parsed) return Fails(State::Damaged, parsed.error());
  PrefsFileRead r;
  r.state = State::Read;
  r.parsed = std::move(*parsed);
  return r;
}

std::string FreeAsideName(const std::string& path) {
  namespace fs = std::filesystem;
  for (int n = 1;; ++n) {
    std::string aside = path + ".corrupt-" + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(aside, ec))) return aside;
  }
}

}  // namespace rf
