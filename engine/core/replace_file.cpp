/*
 * Writes the new contents to a temporary file beside the target, forces them to disk, then renames
 * it over the target. A failure before the rename leaves the target untouched.
 */
#include "engine/core/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rf {

namespace {

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  // write may take only part of the data, so the loop goes on from where it stopped.
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // Without this a write of nothing would repeat forever; errno is set so the caller has a
    // reason to report.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

Status ReplaceFile(const std::string& path, const std::string& bytes) {
  std::string tmp = path + ".tmp";
  // Never through a link: whatever it points at is not ours to overwrite.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return Error{"cannot create " + tmp + ": " + std::strerror(errno)};
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Kept now because close may overwrite errno.
  int writeErrno = errno;
  bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    std::string why = std::strerror(written ? errno : writeErrno);
    ::unlink(tmp.c_str());
    return Error{"cannot write " + tmp + ": " + why};
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return Error{"cannot replace " + path + " with " + tmp + ": " + why};
  }
  return {};
}

}  // namespace rf
