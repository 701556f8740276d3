/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target, so a
 * failure at any earlier step leaves the old contents in place.
 */
#include "player/runner/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace runner {

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  auto failed = [&](const std::string& what, int err) {
    return path + ": cannot write " + what + ": " + std::strerror(err);
  };
  struct stat st {};
  // A missing path passes; without this check the rename would replace a device or FIFO with a
  // plain file.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return path + ": cannot write it: not a regular file";
  // An error here is not reported itself; mkstemp then fails in the missing directory.
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  std::string temp = path + ".partial-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return failed("a file beside it", errno);
  int err = 0;
  for (std::size_t done = 0; done < bytes.size() && !err;) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A short write just advances done; zero becomes EIO so the loop cannot spin.
    if (n <= 0)
      err = n < 0 ? errno : EIO;
    else
      done += static_cast<std::size_t>(n);
  }
  // mkstemp creates the file as 0600.
  if (!err && ::fchmod(fd, 0644) != 0) err = errno;
  if (!err && ::fsync(fd) != 0) err = errno;
  // Closes even after a failure, keeping the first error.
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && std::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(temp.c_str());
    return failed("all of it (" + std::to_string(bytes.size()) + " bytes)", err);
  }
  return {};
}

}  // namespace runner
