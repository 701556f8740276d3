// The session as a playtest script: every input step is preceded by the frames run since the
// last one, so a headless replay applies it between the same two frames. Steps are written
// through the runner's step table, so a recording reads back as what was done.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace window {

class Recorder {
 public:
  explicit Recorder(bool on) : on_(on) {}

  bool on() const { return on_; }
  // The step `name` with its words, at the given frame; nothing when not recording.
  void Step(long long frame, std::string_view name, const std::vector<std::string>& words);
  // The header, the steps and the frames run after the last one, written whole or not at all.
  // Returns the error text, empty when the whole script is on disk.
  std::string Write(const std::string& path, long long frame, const std::string& header) const;

 private:
  bool on_;
  std::ostringstream text_;
  long long lastFrame_ = 0;
};

}  // namespace window
