#include "engine/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
  // The file may grow while it is read; one byte past the limit is enough to know.
  for (;;) {
    if (got == data.size()) {
      if (data.size() > maxBytes)
        return "larger than the limit of " + std::to_string(maxBytes) + " bytes";
      data.resize(std::min(maxBytes + 1, data.size() + 65536));
    }
    ssize_t n = ::read(f.fd, data.data() + got, data.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::strerror(errno);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) return "larger than the limit of " + std::to_string(maxBytes) + " bytes";
  data.resize(got);
  out = std::move(data);
  return {};
}

}  // namespace eng
