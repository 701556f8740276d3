// Notices saved files for `--watch`: polls the modification time and size of every file under
// a few folders. Polling a few dozen files costs microseconds and needs no platform API, so the
// page and the desktop behave alike; the caller decides how often to look.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace runner {

class FileWatch {
 public:
  // Folders are walked recursively; a file may be named on its own. What does not exist yet is
  // watched for appearing.
  explicit FileWatch(std::vector<std::string> roots);

  // The files added, changed or removed since the last look (sorted). A file still being
  // written (its time or size moved since the look before) is held back until it settles, so an
  // editor's save in two writes reloads once.
  std::vector<std::string> Look();

 private:
  struct Stamp {
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  std::map<std::string, Stamp> Scan() const;

  std::vector<std::string> roots_;
  std::map<std::string, Stamp> reported_;  // as last reported
  std::map<std::string, Stamp> previous_;  // as seen at the last look
};

}  // namespace runner
