/*
 * Builds a script line and proves it before handing it out: the line is tokenized again, its step
 * looked up with FindStep and its words compared with those given, so a mistake throws here and
 * doesn't reach a script.
 */
#include "player/runner/StepLine.h"

#include <cstdio>
#include <stdexcept>

#include "player/runner/Script.h"
#include "player/runner/Steps.h"

namespace runner {

std::string ScriptWord(const std::string& word) {
  bool plain = !word.empty();
  for (char c : word)
    if (c == ' ' || c == '\t' || c == '"' || c == '\\' || c == '#' || c == '[' || c == '{')
      plain = false;
  if (plain) return word;
  std::string q = "\"";
  for (char c : word) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

std::string StepLine(std::string_view name, const std::vector<std::string>& words) {
  std::string line(name);
  for (const std::string& w : words) line += " " + ScriptWord(w);
  std::vector<Token> tokens;
  std::size_t used = 0;
  const StepDef* def = nullptr;
  if (Tokenize(line, tokens).empty()) def = FindStep(tokens, used);
  // A name with a stray word, such as "load x", still finds `load`, so the whole name is compared
  // too.
  if (!def || def->name != name)
    throw std::logic_error("no step '" + std::string(name) + "' in the step table");
  bool same = tokens.size() == used + words.size();
  for (std::size_t i = 0; same && i < words.size(); ++i) same = tokens[used + i].text == words[i];
  if (!same) throw std::logic_error("'" + line + "' does not read back as written");
  return line;
}

std::string ExactNumber(float v) {
  char buf[32];
  // Nine significant digits tell any two floats apart: 0.1f becomes 0.100000001.
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

}  // namespace runner
