/*
 * Turns playtest script text into a list of ready steps, and supplies the value reading and
 * comparing that steps rely on. ParseScript cuts the text into lines, Tokenize splits each line,
 * FindStep picks the step definition, and that definition's parse function fills the Step through
 * a StepArgs. The first bad line ends the parse with a labelled message and no steps. Values take
 * a separate path: ValueOf or ParseValue builds a Value tree, and ValuesMatch compares two such
 * trees. Bracket matching in Tokenize and depth counting in ListDepth share one scanner, so both
 * treat quoted brackets alike.
 */
#include "player/runner/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "engine/core/Codec.h"
#include "engine/core/Compat.h"
#include "engine/core/Registry.h"
#include "engine/core/Yaml.h"
#include "player/runner/Steps.h"

namespace runner {

namespace {

// Works for any char, including the negative values UTF-8 bytes may have, and ignores the locale,
// unlike std::isspace. Counting '\r' as space lets lines with Windows endings parse the same.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The result points into the caller's text, so it must not outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A backslash before any other character stays, so \n remains two characters. Tokenize applies the
// same rule while it splits.
std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) ++i;
    out += s[i];
  }
  return out;
}

// The one bracket scanner: walks text from `at`, skipping what double quotes hold (with their
// \ escapes), and calls `bracket(i, c)` for each bracket outside them; it stops when that returns
// false. Returns whether it ended outside a quoted text.
template <class F>
bool ScanBrackets(std::string_view text, std::size_t at, F&& bracket) {
  bool quoted = false;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Jumping over the escaped character keeps \" from ending the quoted text.
      if (c == '\\')
        ++i;
      else if (c == '"')
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[' || c == ']' || c == '{' || c == '}') {
      if (!bracket(i, c)) return true;
    }
  }
  return !quoted;
}

}  // namespace

// from_chars takes no leading '+', so it is removed first. The end check refuses "1x", and
// isfinite refuses "inf" and "nan", which from_chars reads. `out` may have changed even when this
// returns false.
bool ReadDouble(std::string_view s, double& out) {
  if (s.empty()) return false;
  if (s.front() == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Decimal digits only: "3.0" fails at the '.', and a number too big for long long fails too, so
// callers can then try ReadDouble.
bool ReadInt(std::string_view s, long long& out) {
  if (s.empty()) return false;
  if (s.front() == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string Tokenize(std::string_view line, std::vector<Token>& out) {
  out.clear();
  std::size_t i = 0;
  const std::size_t n = line.size();
  for (;;) {
    while (i < n && IsSpace(line[i])) ++i;
    // Tested only where a token begins, so a#b stays one word.
    if (i >= n || line[i] == '#') return {};
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      bool closed = false;
      for (++i; i < n;) {
        char c = line[i++];
        if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) {
          t.text += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          t.text += c;
        }
      }
      if (!closed) return "unterminated quoted text";
      if (i < n && !IsSpace(line[i])) return "a quoted text must be followed by a space";
    } else if (line[i] == '[') {
      const std::size_t start = i;
      int depth = 0;
      std::size_t end = std::string_view::npos;
      // In [[1, 2], 3] the depth goes 1, 2, 1, 0, and `end` lands just past the last bracket.
      // Braces don't count here. An unclosed quote inside the list hides the closing bracket, so
      // it is reported as an unterminated list.
      ScanBrackets(line, i, [&](std::size_t at, char c) {
        if (c == '[') ++depth;
        if (c == ']' && --depth == 0) end = at + 1;
        return end == std::string_view::npos;
      });
      if (end == std::string_view::npos) return "unterminated list";
      i = end;
      t.text = std::string(line.substr(start, i - start));
      if (i < n && !IsSpace(line[i])) return "a list must be followed by a space";
    } else {
      // A quote or bracket inside a plain word has no special meaning: ab"c d" gives the two
      // tokens ab"c and d".
      std::size_t start = i;
      while (i < n && !IsSpace(line[i])) ++i;
      t.text = std::string(line.substr(start, i - start));
    }
    out.push_back(std::move(t));
  }
}

int ListDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  ScanBrackets(text, 0, [&](std::size_t, char c) {
    if (c == '[' || c == '{')
      deepest = std::max(deepest, ++depth);
    else
      --depth;
    return true;
  });
  return deepest;
}

namespace {

// Recurses once per nesting level. A mapping is flattened into alternating keys and values: {a: 1,
// b: 2} gives the items a, 1, b, 2.
Value FromNode(const eng::Node& n) {
  Value v;
  if (n.IsSequence() || n.IsMap()) {
    v.list = true;
    v.map = n.IsMap();
    for (std::size_t i = 0; i < n.size(); ++i) {
      if (v.map) v.items.push_back(FromNode(n.key(i)));
      v.items.push_back(FromNode(v.map ? n.value(i) : n[i]));
    }
  } else {
    v.text = n.text();  // a scalar, or null as written
  }
  return v;
}

}  // namespace

Value ParseValue(std::string_view text) {
  text = Trim(text);
  Value v;
  // A list is read as YAML's flow form; a list that does not read so stays a text.
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    try {
      return FromNode(eng::ParseYamlValue(text));
    } catch (const eng::ParseError&) {
    }
  }
  // Codecs quote a text as it is, without escapes, so only \" and \\ are undone.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    v.text = Unescape(text.substr(1, text.size() - 2));
  else
    v.text = std::string(text);
  return v;
}

// The token has already lost its quotes, so parsing it again would turn the text "[1]" into a
// list. Value doesn't record the quoting, so a quoted "5" still matches 5.0 as a number.
Value ValueOf(const Token& token) {
  if (!token.quoted) return ParseValue(token.text);
  Value v;
  v.text = token.text;
  return v;
}

bool ValuesMatch(const Value& expected, const Value& found) {
  if (expected.list != found.list || expected.map != found.map) return false;
  if (expected.list) {
    if (expected.items.size() != found.items.size()) return false;
    for (std::size_t i = 0; i < expected.items.size(); ++i)
      if (!ValuesMatch(expected.items[i], found.items[i])) return false;
    return true;
  }
  long long ia = 0, ib = 0;
  // Integers go first so that 1000000 and 1000001 differ; as doubles they would fall within the
  // tolerance of about 1.
  if (ReadInt(expected.text, ia) && ReadInt(found.text, ib)) return ia == ib;
  double a = 0, b = 0;
  if (ReadDouble(expected.text, a) && ReadDouble(found.text, b)) {
    // Absolute 1e-4 near zero; large floats keep float precision rather than a fixed margin.
    double tolerance = std::max(1e-4, 1e-6 * std::max(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= tolerance;
  }
  return expected.text == found.text;
}

eng::Arg ReadArg(eng::ArgKind kind, const std::string& text, eng::CodecContext& ctx) {
  return eng::ParseArg(kind, eng::Node::Scalar(text), ctx);
}

eng::Node ValueNode(const Token& token) {
  if (token.quoted) return eng::Node::Scalar(token.text);
  return eng::ParseYamlValue(token.text);
}

std::string KeyValue::Display() const {
  switch (type) {
    case Type::Int:
      return std::to_string(i);
    case Type::Float:
      return eng::FormatFloat(f);
    case Type::Text:
      return "\"" + s + "\"";
  }
  return {};
}

// A part frame counts as a whole one: 0.51 s at 1/60 is 30.6, so 31 frames. The negated tests also
// send NaN to 0.
long long FramesFor(double seconds, double step) {
  if (!(seconds > 0) || !(step > 0)) return 0;
  // The epsilon keeps 0.5 / (1/60) at 30 frames despite rounding in the division.
  return static_cast<long long>(std::ceil(seconds / step - 1e-9));
}

ParsedScript ParseScript(std::string_view text, const std::string& label,
                         const eng::Registry* registry) {
  ParsedScript out;
  // One set serves the whole script, so names can carry from one line to later ones.
  std::set<std::string> remembered;
  int lineNo = 0;
  std::size_t pos = 0;
  // `<=` gives empty text one pass over an empty line; after the last line `pos` is size + 1,
  // which ends the loop.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // Clearing the steps keeps a caller from running the good lines ahead of a bad one.
    auto fail = [&](const std::string& message) {
      out.steps.clear();
      out.error = label + ":" + std::to_string(lineNo) + ": " + message;
      return out;
    };
    std::vector<Token> tokens;
    if (std::string e = Tokenize(line, tokens); !e.empty()) return fail(e);
    if (tokens.empty()) continue;
    if (tokens[0].quoted) return fail("a step starts with its name, not a quoted text");

    std::size_t words = 0;
    const StepDef* def = FindStep(tokens, words);
    if (!def) {
      if (tokens[0].text != "expect") return fail("unknown step '" + tokens[0].text + "'");
      if (tokens.size() < 2) return fail("'expect' needs what to check, such as 'expect text'");
      return fail("unknown expectation '" + tokens[1].text + "'");
    }
    Step step;
    step.def = def;
    step.line = lineNo;
    step.source = std::string(Trim(line));
    // Must come before the step's own parse, because reading and comparing lists recurse by depth.
    // Quoted tokens are skipped since their brackets are only text.
    for (const Token& t : tokens)
      if (!t.quoted && ListDepth(t.text) > kMaxListDepth)
        return fail("a list nests deeper than " + std::to_string(kMaxListDepth) + " levels");
    // `words` is how many tokens the step's name took; the rest are its arguments.
    std::vector<Token> args(tokens.begin() + static_cast<std::ptrdiff_t>(words), tokens.end());
    StepArgs parser(std::move(args), *def, registry, step, &remembered);
    std::string e;
    try {
      e = def->parse(parser);
    } catch (const std::exception& ex) {
      e = ex.what();
    }
    if (!e.empty()) return fail(e);
    out.steps.push_back(std::move(step));
  }
  return out;
}

}  // namespace runner
