// Playtest scripts: one step per line, parsed completely before anything runs so a typo on the
// last line never costs a long run. docs/scripts.md is the public description of the language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"

namespace eng {
class Registry;
}  // namespace eng

namespace runner {

struct Token {
  std::string text;     // unquoted and unescaped
  bool quoted = false;  // written as "..."
};

// Splits a line into tokens: double-quoted texts (with \" and \\ escapes) and bracketed lists
// stay one token each; '#' at the start of a token begins a comment. Returns an error text.
std::string Tokenize(std::string_view line, std::vector<Token>& out);

// A value written in a script or formatted by a codec: a text/number or a list of values.
struct Value {
  bool list = false;
  std::string text;
  std::vector<Value> items;
};
Value ParseValue(std::string_view text);
Value ValueOf(const Token& token);  // quoted tokens are texts, whatever they contain
// Texts equal, numbers within 1e-4 (integers exactly), lists element by element.
bool ValuesMatch(const Value& expected, const Value& found);

// A value for the key-value store: int, float (when written with '.' or an exponent), or text.
struct KeyValue {
  enum class Type { Int, Float, Text } type = Type::Int;
  int i = 0;
  float f = 0.0f;
  std::string s;
  std::string Display() const;
};

// Frames of a fixed step that cover a span of time (the last one may overshoot).
long long FramesFor(double seconds, double step);

enum class StepKind {
  Load,
  Wait,
  Frames,
  Click,
  Press,
  Release,
  Axis,
  Pointer,
  Key,
  Place,
  Move,
  Walk,
  Call,
  Routine,
  Set,
  SetKey,
  Setting,
  Online,
  TimeScale,
  ExpectActive,
  ExpectActiveSelf,
  ExpectText,
  ExpectColor,
  ExpectFill,
  ExpectPosition,
  ExpectField,
  ExpectVar,
  ExpectKey,
  ExpectTimeScale,
  ExpectScene,
  ExpectLog,
  ExpectNoLog,
  ExpectOpened,
  Dump,
};

struct Step {
  StepKind kind = StepKind::Dump;
  int line = 0;
  std::string source;              // the line as written, trimmed
  std::string path, target, name;  // object paths; a class, key, axis or scene name
  std::string member;              // operation, field or routine name
  std::vector<double> numbers;     // seconds, frames, coordinates, colour, speed, amounts
  bool flag = false;               // true/false, down/up
  bool hasArg = false;
  Token arg;       // call argument; expected value as written
  Value expected;  // expect field / var
  eng::Node yaml;  // set
  KeyValue key;    // setkey / expect key
};

struct ParsedScript {
  std::vector<Step> steps;
  std::string error;  // "<label>:<line>: <message>" for the first bad line
  bool ok() const { return error.empty(); }
};

// Checks class, operation, field and variable names against the registry when one is given.
ParsedScript ParseScript(std::string_view text, const std::string& label,
                         const eng::Registry* registry);

}  // namespace runner
