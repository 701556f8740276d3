/*
 * Keeps log lines in memory and passes each to the sink, if one is set.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace eng {

void Log::Write(Kind kind, const std::string& text) {
  lines_.push_back({kind, text});
  if (sink_) sink_(lines_.back());
}

// Compares whole lines, of either kind, not parts of them.
bool Log::Seen(const std::string& text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

void Log::DefaultSink(const Line& line) {
  std::FILE* out = line.kind == Kind::Error ? stderr : stdout;
  std::fprintf(out, "%s\n", line.text.c_str());
  std::fflush(out);
}

}  // namespace eng
