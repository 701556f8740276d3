/*
 * Gathers the script as text in memory while steps arrive and touches the disk in Write, which
 * closes it with the frames still owed.
 */
#include "player/window/Recorder.h"

#include <algorithm>

#include "player/runner/StepLine.h"
#include "player/runner/WholeFile.h"

namespace window {

namespace {
std::string Frames(long long n) {
  return runner::StepLine("frames", {std::to_string(n)}) + "\n";
}
}  // namespace

void Recorder::Step(long long frame, std::string_view name, const std::vector<std::string>& words) {
  if (!on_) return;
  if (frame > lastFrame_) text_ << Frames(frame - lastFrame_);
  // The mark never moves back: after a step at 10, one at 7 adds no frames line.
  lastFrame_ = std::max(lastFrame_, frame);
  text_ << runner::StepLine(name, words) << "\n";
}

std::string Recorder::Write(const std::string& path, long long frame,
                            const std::string& header) const {
  std::string text = header + text_.str();
  if (frame > lastFrame_) text += Frames(frame - lastFrame_);
  return runner::WriteWholeFile(path, text);
}

}  // namespace window
