// Log lines: plain informational lines and one error kind. Every line is kept (scripts expect
// lines they have seen) and echoed to a sink, stdout by default.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Log {
 public:
  enum class Kind { Info, Error };
  struct Line {
    Kind kind;
    std::string text;
  };

  void Info(const std::string& text) { Write(Kind::Info, text); }
  void Error(const std::string& text) { Write(Kind::Error, text); }
  void Write(Kind kind, const std::string& text);

  const std::vector<Line>& lines() const { return lines_; }
  bool Seen(const std::string& text) const;
  // Where lines go besides the kept list; empty for silence.
  void SetSink(std::function<void(const Line&)> sink) { sink_ = std::move(sink); }

 private:
  std::vector<Line> lines_;
  std::function<void(const Line&)> sink_ = DefaultSink;
  static void DefaultSink(const Line& line);
};

}  // namespace eng
