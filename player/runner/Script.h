// Playtest scripts: one step per line, parsed completely before anything runs so a typo on the
// last line never costs a long run. docs/scripts.md is the public description of the language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Registry.h"

namespace runner {

struct Token {
  std::string text;     // unquoted and unescaped
  bool quoted = false;  // written as "..."
};

// Whole texts only; numbers that overflow a double are refused.
bool ReadDouble(std::string_view s, double& out);
bool ReadInt(std::string_view s, long long& out);

// Splits a line into tokens: double-quoted texts (with \" and \\ escapes) and bracketed lists
// stay one token each; '#' at the start of a token begins a comment. Returns an error text.
std::string Tokenize(std::string_view line, std::vector<Token>& out);

// A value written in a script or formatted by a codec: a text/number or a list of values (a
// mapping is a list of keys and values, matched only by a mapping).
struct Value {
  bool list = false;
  bool map = false;
  std::string text;
  std::vector<Value> items;
};
// `[...]` is read as a YAML flow list; a quoted text loses its quotes; anything else is a text.
// Lists nested deeper than kMaxListDepth are refused by the script parser (see ListDepth).
Value ParseValue(std::string_view text);
int ListDepth(std::string_view text);  // deepest [ ] or { } nesting, quotes honoured
Value ValueOf(const Token& token);     // quoted tokens are texts, whatever they contain
// Texts equal, numbers within 1e-4 (integers exactly), lists element by element.
bool ValuesMatch(const Value& expected, const Value& found);

// The conversions of script text into the runtime's values, kept here so the value type has one
// seam. ValueNode (for class-level variables): a quoted token is a text, anything else is read
// as a scalar or a flow list; throws eng::ParseError on bad input. ReadArg: an operation's argument
// of a kind; throws eng::ParseError.
eng::Node ValueNode(const Token& token);
eng::Arg ReadArg(eng::ArgKind kind, const std::string& text, eng::CodecContext& ctx);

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

struct StepDef;

// Bounds that keep a script's run finite: waits, frame counts and run lengths beyond them are
// refused when the script is read; list values nest at most this deep.
inline constexpr double kMaxSeconds = 86400.0;
inline constexpr long long kMaxFrames = 10'000'000;
inline constexpr int kMaxListDepth = 32;

// One parsed line. Which fields a step uses is up to its definition in the step table.
struct Step {
  const StepDef* def = nullptr;
  int line = 0;
  std::string source;              // the line as written, trimmed
  std::string path, target, name;  // object paths; a class, key, axis or scene name
  std::string member;              // operation, field or routine name
  std::vector<double> numbers;     // seconds, frames, coordinates, colour, speed, amounts
  bool flag = false;               // true/false, down/up
  bool hasArg = false;
  Token arg;                // call argument; expected value as written
  std::vector<Token> args;  // arguments of a class-level operation
  Value expected;           // expect field / var
  eng::Node yaml;           // set
  KeyValue key;             // setkey / expect key
};

struct ParsedScript {
  std::vector<Step> steps;
  std::string error;  // "<label>:<line>: <message>" for the first bad line
  bool ok() const { return error.empty(); }
};

// Checks class, operation, field and variable names against the registry when one is given.
// Never throws: any text gives steps or an error.
ParsedScript ParseScript(std::string_view text, const std::string& label,
                         const eng::Registry* registry);

}  // namespace runner
