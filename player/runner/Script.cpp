#include "player/runner/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "engine/core/Codec.h"
#include "engine/core/Registry.h"
#include "engine/scene/Yaml.h"

namespace runner {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool ReadDouble(std::string_view s, double& out) {
  if (s.empty()) return false;
  if (s.front() == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool ReadInt(std::string_view s, long long& out) {
  if (s.empty()) return false;
  if (s.front() == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) ++i;
    out += s[i];
  }
  return out;
}

// Splits a list's inside at top-level commas; quotes and nested brackets protect their commas.
std::vector<std::string_view> SplitItems(std::string_view inner) {
  std::vector<std::string_view> items;
  int depth = 0;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    char c = inner[i];
    if (quoted) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']') {
      --depth;
    } else if (c == ',' && depth == 0) {
      items.push_back(inner.substr(start, i - start));
      start = i + 1;
    }
  }
  items.push_back(inner.substr(start));
  return items;
}

}  // namespace

std::string Tokenize(std::string_view line, std::vector<Token>& out) {
  out.clear();
  std::size_t i = 0;
  const std::size_t n = line.size();
  for (;;) {
    while (i < n && IsSpace(line[i])) ++i;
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
      std::size_t start = i;
      int depth = 0;
      bool quoted = false;
      for (; i < n; ++i) {
        char c = line[i];
        if (quoted) {
          if (c == '\\')
            ++i;
          else if (c == '"')
            quoted = false;
        } else if (c == '"') {
          quoted = true;
        } else if (c == '[') {
          ++depth;
        } else if (c == ']' && --depth == 0) {
          ++i;
          break;
        }
      }
      if (depth != 0 || quoted) return "unterminated list";
      t.text = std::string(line.substr(start, i - start));
      if (i < n && !IsSpace(line[i])) return "a list must be followed by a space";
    } else {
      std::size_t start = i;
      while (i < n && !IsSpace(line[i])) ++i;
      t.text = std::string(line.substr(start, i - start));
    }
    out.push_back(std::move(t));
  }
}

Value ParseValue(std::string_view text) {
  text = Trim(text);
  Value v;
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    v.list = true;
    std::string_view inner = text.substr(1, text.size() - 2);
    if (!Trim(inner).empty())
      for (std::string_view item : SplitItems(inner)) v.items.push_back(ParseValue(item));
  } else if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    v.text = Unescape(text.substr(1, text.size() - 2));
  } else {
    v.text = std::string(text);
  }
  return v;
}

Value ValueOf(const Token& token) {
  if (!token.quoted) return ParseValue(token.text);
  Value v;
  v.text = token.text;
  return v;
}

bool ValuesMatch(const Value& expected, const Value& found) {
  if (expected.list != found.list) return false;
  if (expected.list) {
    if (expected.items.size() != found.items.size()) return false;
    for (std::size_t i = 0; i < expected.items.size(); ++i)
      if (!ValuesMatch(expected.items[i], found.items[i])) return false;
    return true;
  }
  long long ia = 0, ib = 0;
  if (ReadInt(expected.text, ia) && ReadInt(found.text, ib)) return ia == ib;
  double a = 0, b = 0;
  if (ReadDouble(expected.text, a) && ReadDouble(found.text, b)) {
    // Absolute 1e-4 near zero; large floats keep float precision rather than a fixed margin.
    double tolerance = std::max(1e-4, 1e-6 * std::max(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= tolerance;
  }
  return expected.text == found.text;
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

long long FramesFor(double seconds, double step) {
  if (!(seconds > 0) || !(step > 0)) return 0;
  // The epsilon keeps 0.5 / (1/60) at 30 frames despite rounding in the division.
  return static_cast<long long>(std::ceil(seconds / step - 1e-9));
}

namespace {

struct Syntax {
  StepKind kind;
  const char* usage;
};

const std::map<std::string, Syntax>& Steps() {
  static const std::map<std::string, Syntax> steps = {
      {"load", {StepKind::Load, "load <scene name | build index | file.yaml>"}},
      {"wait", {StepKind::Wait, "wait <seconds>"}},
      {"frames", {StepKind::Frames, "frames <count>"}},
      {"click", {StepKind::Click, "click <path>"}},
      {"press", {StepKind::Press, "press <path>"}},
      {"release", {StepKind::Release, "release <path>"}},
      {"axis", {StepKind::Axis, "axis <name> <value>"}},
      {"pointer", {StepKind::Pointer, "pointer <button> down|up"}},
      {"key", {StepKind::Key, "key <name> down|up"}},
      {"place", {StepKind::Place, "place <path> <x> <y> <z>"}},
      {"move", {StepKind::Move, "move <path> to <target path>"}},
      {"walk", {StepKind::Walk, "walk <path> to <target path> [speed]"}},
      {"call", {StepKind::Call, "call <path> <Component> <operation> [argument]"}},
      {"routine", {StepKind::Routine, "routine <path> <Component> <routine>"}},
      {"set", {StepKind::Set, "set <Class.variable> <value>"}},
      {"setkey", {StepKind::SetKey, "setkey <key> <value>"}},
      {"setting", {StepKind::Setting, "setting <key> <value>"}},
      {"online", {StepKind::Online, "online true|false"}},
      {"timescale", {StepKind::TimeScale, "timescale <scale>"}},
      {"dump", {StepKind::Dump, "dump"}},
  };
  return steps;
}

const std::map<std::string, Syntax>& Expectations() {
  static const std::map<std::string, Syntax> expectations = {
      {"active", {StepKind::ExpectActive, "expect active <path> true|false"}},
      {"activeself", {StepKind::ExpectActiveSelf, "expect activeself <path> true|false"}},
      {"text", {StepKind::ExpectText, "expect text <path> \"<text>\""}},
      {"color", {StepKind::ExpectColor, "expect color <path> <r> <g> <b> [a]"}},
      {"fill", {StepKind::ExpectFill, "expect fill <path> <amount>"}},
      {"position", {StepKind::ExpectPosition, "expect position <path> <x> <y> <z>"}},
      {"field", {StepKind::ExpectField, "expect field <path> <Component> <field> <value>"}},
      {"var", {StepKind::ExpectVar, "expect var <Class.variable> <value>"}},
      {"key", {StepKind::ExpectKey, "expect key <key> <value>"}},
      {"timescale", {StepKind::ExpectTimeScale, "expect timescale <scale>"}},
      {"scene", {StepKind::ExpectScene, "expect scene <name>"}},
      {"log", {StepKind::ExpectLog, "expect log \"<text>\""}},
      {"nolog", {StepKind::ExpectNoLog, "expect nolog \"<text>\""}},
      {"opened", {StepKind::ExpectOpened, "expect opened \"<url>\""}},
  };
  return expectations;
}

class LineParser {
 public:
  LineParser(std::vector<Token> args, const Syntax& syntax, const eng::Registry* registry,
             Step& step)
      : args_(std::move(args)), syntax_(syntax), registry_(registry), step_(step) {}

  // Returns an error text, empty on success.
  std::string Parse();

 private:
  std::string Usage() const { return std::string("usage: ") + syntax_.usage; }
  bool Count(std::size_t min, std::size_t max) const {
    return args_.size() >= min && args_.size() <= max;
  }
  const std::string& Arg(std::size_t i) const { return args_[i].text; }

  std::string Number(std::size_t i, double min = -std::numeric_limits<double>::infinity()) {
    double v = 0;
    if (!ReadDouble(Arg(i), v)) return "expected a number, found '" + Arg(i) + "'";
    if (v < min)
      return "expected a number of at least " + eng::FormatFloat(min) + ", found '" + Arg(i) + "'";
    step_.numbers.push_back(v);
    return {};
  }
  std::string Bool(std::size_t i, const char* yes, const char* no) {
    if (Arg(i) == yes)
      step_.flag = true;
    else if (Arg(i) == no)
      step_.flag = false;
    else
      return std::string("expected ") + yes + " or " + no + ", found '" + Arg(i) + "'";
    return {};
  }
  std::string KeyValueAt(std::size_t i);
  std::string Class(const std::string& name, const eng::ClassInfo*& out) const;
  std::string Static(const std::string& name) const {
    if (registry_ && !registry_->FindStatic(name)) return "unknown class variable '" + name + "'";
    return {};
  }
  std::string CallTarget();

  std::vector<Token> args_;
  const Syntax& syntax_;
  const eng::Registry* registry_;
  Step& step_;
};

std::string LineParser::KeyValueAt(std::size_t i) {
  const Token& t = args_[i];
  KeyValue& kv = step_.key;
  long long n = 0;
  double d = 0;
  if (t.quoted) {
    kv.type = KeyValue::Type::Text;
    kv.s = t.text;
  } else if (ReadInt(t.text, n)) {
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
      return "integer out of range: '" + t.text + "'";
    kv.type = KeyValue::Type::Int;
    kv.i = static_cast<int>(n);
  } else if (ReadDouble(t.text, d)) {
    kv.type = KeyValue::Type::Float;
    kv.f = static_cast<float>(d);
  } else {
    kv.type = KeyValue::Type::Text;
    kv.s = t.text;
  }
  return {};
}

std::string LineParser::Class(const std::string& name, const eng::ClassInfo*& out) const {
  out = nullptr;
  if (!registry_) return {};
  out = registry_->Find(name);
  if (!out) return "unknown component class '" + name + "'";
  return {};
}

std::string LineParser::CallTarget() {
  if (step_.name == "SceneObject") {
    if (step_.member != "SetActive") return "objects have only the operation 'SetActive'";
    if (!step_.hasArg) return "SceneObject.SetActive takes a bool";
    return Bool(3, "true", "false");
  }
  const eng::ClassInfo* cls = nullptr;
  if (auto e = Class(step_.name, cls); !e.empty()) return e;
  if (!cls) return {};
  const eng::OpInfo* op = cls->FindOp(step_.member);
  if (!op) return "no operation '" + step_.member + "' on " + step_.name;
  const std::string what = step_.name + "." + step_.member;
  if (op->arg == eng::ArgKind::None) {
    if (step_.hasArg) return what + " takes no argument";
    return {};
  }
  if (!step_.hasArg) return what + " takes " + eng::ArgKindName(op->arg);
  if (op->arg == eng::ArgKind::Object || op->arg == eng::ArgKind::String) return {};
  try {
    eng::CodecContext ctx{registry_, nullptr};
    eng::ParseArg(op->arg, eng::Node::Scalar(step_.arg.text), ctx);
  } catch (const eng::ParseError& e) {
    return what + ": " + e.what();
  }
  return {};
}

std::string LineParser::Parse() {
  const std::string usage = Usage();
  switch (step_.kind) {
    case StepKind::Load:
      if (!Count(1, 1)) return usage;
      step_.name = Arg(0);
      return {};
    case StepKind::Wait:
    case StepKind::TimeScale:
    case StepKind::ExpectTimeScale:
      if (!Count(1, 1)) return usage;
      return Number(0, 0.0);
    case StepKind::Frames: {
      long long n = 0;
      if (!Count(1, 1)) return usage;
      if (!ReadInt(Arg(0), n) || n < 0)
        return "expected a frame count (0 or more), found '" + Arg(0) + "'";
      step_.numbers.push_back(static_cast<double>(n));
      return {};
    }
    case StepKind::Click:
    case StepKind::Press:
    case StepKind::Release:
      if (!Count(1, 1)) return usage;
      step_.path = Arg(0);
      return {};
    case StepKind::Axis:
      if (!Count(2, 2)) return usage;
      step_.name = Arg(0);
      return Number(1);
    case StepKind::Pointer: {
      long long b = 0;
      if (!Count(2, 2)) return usage;
      if (!ReadInt(Arg(0), b) || b < 0 || b > 15)
        return "expected a pointer button 0..15, found '" + Arg(0) + "'";
      step_.numbers.push_back(static_cast<double>(b));
      return Bool(1, "down", "up");
    }
    case StepKind::Key:
      if (!Count(2, 2)) return usage;
      step_.name = Arg(0);
      return Bool(1, "down", "up");
    case StepKind::Place:
    case StepKind::ExpectPosition:
      if (!Count(4, 4)) return usage;
      step_.path = Arg(0);
      for (std::size_t i = 1; i <= 3; ++i)
        if (auto e = Number(i); !e.empty()) return e;
      return {};
    case StepKind::Move:
    case StepKind::Walk:
      if (!Count(3, step_.kind == StepKind::Walk ? 4 : 3) || Arg(1) != "to") return usage;
      step_.path = Arg(0);
      step_.target = Arg(2);
      if (args_.size() == 4) {
        if (auto e = Number(3); !e.empty()) return e;
        if (step_.numbers.back() <= 0) return "the speed must be more than 0";
      }
      return {};
    case StepKind::Call:
      if (!Count(3, 4)) return usage;
      step_.path = Arg(0);
      step_.name = Arg(1);
      step_.member = Arg(2);
      step_.hasArg = args_.size() == 4;
      if (step_.hasArg) step_.arg = args_[3];
      return CallTarget();
    case StepKind::Routine: {
      if (!Count(3, 3)) return usage;
      step_.path = Arg(0);
      step_.name = Arg(1);
      step_.member = Arg(2);
      const eng::ClassInfo* cls = nullptr;
      if (auto e = Class(step_.name, cls); !e.empty()) return e;
      if (cls) {
        const eng::OpInfo* op = cls->FindOp(step_.member);
        if (!op || !op->routine) return step_.name + " has no routine '" + step_.member + "'";
      }
      return {};
    }
    case StepKind::Set:
      if (!Count(2, 2)) return usage;
      step_.name = Arg(0);
      if (auto e = Static(step_.name); !e.empty()) return e;
      if (args_[1].quoted) {
        step_.yaml = eng::Node::Scalar(args_[1].text);
      } else {
        try {
          step_.yaml = eng::ParseYamlValue(args_[1].text);
        } catch (const eng::ParseError& e) {
          return "cannot read the value '" + Arg(1) + "': " + e.what();
        }
      }
      return {};
    case StepKind::SetKey:
    case StepKind::ExpectKey:
      if (!Count(2, 2)) return usage;
      step_.name = Arg(0);
      return KeyValueAt(1);
    case StepKind::Setting:
      if (!Count(2, 2)) return usage;
      step_.name = Arg(0);
      step_.target = Arg(1);
      return {};
    case StepKind::Online:
      if (!Count(1, 1)) return usage;
      return Bool(0, "true", "false");
    case StepKind::ExpectActive:
    case StepKind::ExpectActiveSelf:
      if (!Count(2, 2)) return usage;
      step_.path = Arg(0);
      return Bool(1, "true", "false");
    case StepKind::ExpectText:
      if (!Count(2, 2)) return usage;
      step_.path = Arg(0);
      step_.target = Arg(1);
      return {};
    case StepKind::ExpectColor:
      if (!Count(4, 5)) return usage;
      step_.path = Arg(0);
      for (std::size_t i = 1; i < args_.size(); ++i)
        if (auto e = Number(i); !e.empty()) return e;
      if (step_.numbers.size() == 3) step_.numbers.push_back(1.0);
      return {};
    case StepKind::ExpectFill:
      if (!Count(2, 2)) return usage;
      step_.path = Arg(0);
      return Number(1);
    case StepKind::ExpectField: {
      if (!Count(4, 4)) return usage;
      step_.path = Arg(0);
      step_.name = Arg(1);
      step_.member = Arg(2);
      step_.arg = args_[3];
      step_.expected = ValueOf(args_[3]);
      const eng::ClassInfo* cls = nullptr;
      if (auto e = Class(step_.name, cls); !e.empty()) return e;
      if (cls && !cls->FindField(step_.member))
        return step_.name + " has no field '" + step_.member + "'";
      return {};
    }
    case StepKind::ExpectVar:
      if (!Count(2, 2)) return usage;
      step_.name = Arg(0);
      step_.arg = args_[1];
      step_.expected = ValueOf(args_[1]);
      return Static(step_.name);
    case StepKind::ExpectScene:
    case StepKind::ExpectLog:
    case StepKind::ExpectNoLog:
    case StepKind::ExpectOpened:
      if (!Count(1, 1)) return usage;
      step_.target = Arg(0);
      return {};
    case StepKind::Dump:
      if (!Count(0, 0)) return usage;
      return {};
  }
  return usage;
}

}  // namespace

ParsedScript ParseScript(std::string_view text, const std::string& label,
                         const eng::Registry* registry) {
  ParsedScript out;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    auto fail = [&](const std::string& message) {
      out.steps.clear();
      out.error = label + ":" + std::to_string(lineNo) + ": " + message;
      return out;
    };
    std::vector<Token> tokens;
    if (std::string e = Tokenize(line, tokens); !e.empty()) return fail(e);
    if (tokens.empty()) continue;
    if (tokens[0].quoted) return fail("a step starts with its name, not a quoted text");

    const Syntax* syntax = nullptr;
    std::size_t skip = 1;
    if (tokens[0].text == "expect") {
      if (tokens.size() < 2) return fail("'expect' needs what to check, such as 'expect text'");
      auto it = Expectations().find(tokens[1].text);
      if (it == Expectations().end()) return fail("unknown expectation '" + tokens[1].text + "'");
      syntax = &it->second;
      skip = 2;
    } else {
      auto it = Steps().find(tokens[0].text);
      if (it == Steps().end()) return fail("unknown step '" + tokens[0].text + "'");
      syntax = &it->second;
    }
    Step step;
    step.kind = syntax->kind;
    step.line = lineNo;
    step.source = std::string(Trim(line));
    std::vector<Token> args(tokens.begin() + static_cast<std::ptrdiff_t>(skip), tokens.end());
    if (std::string e = LineParser(std::move(args), *syntax, registry, step).Parse(); !e.empty())
      return fail(e);
    out.steps.push_back(std::move(step));
  }
  return out;
}

}  // namespace runner
