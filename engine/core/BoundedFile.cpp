#include "engine/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& out) {
  // Non-blocking, so opening a pipe without a writer returns at once; the type is then checked
  // on the open descriptor, not on the name, so it cannot change in between.
  Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (f.fd < 0) return std::strerror(errno);
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "not a regular file (a folder)";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    return "larger than the limit of " + std::to_string(maxBytes) + " bytes";
  std::string data(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  // The file may grow while it is read; one byte past the limit is enough to know. Whether it
  // grew is asked into a small buffer, so a file read whole is never copied into a larger string
  // (that copy would double the memory a large scene needs while it loads).
  char more[4096];
  for (;;) {
    const bool full = got == data.size();
    if (full && data.size() > maxBytes)
      return "larger than the limit of " + std::to_string(maxBytes) + " bytes";
    ssize_t n =
        full ? ::read(f.fd, more, sizeof more) : ::read(f.fd, data.data() + got, data.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::strerror(errno);
    }
    if (n == 0) break;
    if (full) data.append(more, static_cast<std::size_t>(n));
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) return "larger than the limit of " + std::to_string(maxBytes) + " bytes";
  data.resize(got);
  out = std::move(data);
  return {};
}

}  // namespace eng
