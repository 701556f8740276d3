/*
 * Keeps settings as text under dotted keys and turns them into a bool or a number only when asked.
 * A load parses YAML into a node tree, which Apply flattens into a scratch map and merges into
 * values_ once the whole tree has been accepted. A merge replaces equal keys and leaves the rest,
 * so the order of loads decides which value wins.
 */
#include "engine/app/Settings.h"

#include <cstdio>
#include <functional>

#include "engine/core/Node.h"
#include "engine/core/Yaml.h"

namespace eng {

Settings::Settings() {
  values_["app.productName"] = "Family Days";
  values_["app.packageId"] = "org.familydays.game";
}

std::string Settings::Get(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

// Spellings are matched exactly, in lower case: "on" gives true, but "On" matches neither list and
// gives the fallback, just as a missing key does.
bool Settings::GetBool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string& v = it->second;
  if (v == "true" || v == "1" || v == "yes" || v == "on") return true;
  if (v == "false" || v == "0" || v == "no" || v == "off") return false;
  return fallback;
}

double Settings::GetDouble(const std::string& key, double fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  try {
    std::size_t used = 0;
    double d = std::stod(it->second, &used);
    // stod stops at the first character it cannot use, so the count must cover the whole text:
    // "1.5" is accepted, "1.5s" uses three of four characters and gives the fallback. Text without
    // a number, or out of range, throws instead.
    return used == it->second.size() ? d : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

namespace {

// A settings file is a handful of lines; anything near these limits is not one.
YamlLimits SettingsLimits() {
  YamlLimits limits;
  limits.maxBytes = 1 << 20;
  limits.maxDepth = 16;
  limits.maxNodes = 100'000;
  return limits;
}

void Quote(const std::string& s, std::string& out) {
  out += '"';
  // Taken as unsigned, since bytes of multi-byte UTF-8 characters could otherwise be negative,
  // pass the test below 0x20 and be escaped.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// A list kept as one text: YAML flow form, every text quoted, so reading it back gives the same
// values.
void Flow(const Node& n, std::string& out) {
  if (n.IsNull()) {
    // Left unquoted, so a null stays distinct from a text that consists of a tilde.
    out += "~";
  } else if (n.IsScalar()) {
    Quote(n.text(), out);
  } else if (n.IsSequence()) {
    out += '[';
    for (std::size_t i = 0; i < n.size(); ++i) {
      if (i) out += ", ";
      Flow(n[i], out);
    }
    out += ']';
  } else {
    out += '{';
    for (std::size_t i = 0; i < n.size(); ++i) {
      if (i) out += ", ";
      Quote(n.key(i).text(), out);
      out += ": ";
      Flow(n.value(i), out);
    }
    out += '}';
  }
}

}  // namespace

std::string Settings::LoadFile(const std::string& path) {
  Node root;
  if (std::string e = LoadYamlFile(path, SettingsLimits(), root); !e.empty()) return e;
  return Apply(root, path);
}

std::string Settings::LoadText(std::string_view text, const std::string& label) {
  Node root;
  if (std::string e = ParseYaml(text, label, SettingsLimits(), root); !e.empty()) return e;
  return Apply(root, label);
}

std::string Settings::Apply(const Node& root, const std::string& path) {
  if (!root.IsMap())
    return path + ":" + std::to_string(root.line()) + ": expected a mapping of settings";
  std::map<std::string, std::string> read;
  std::string error;
  std::function<void(const Node&, const std::string&)> walk = [&](const Node& n,
                                                                  const std::string& prefix) {
    // Testing error here ends the loops of all enclosing levels too, so the first problem found is
    // the one reported.
    for (std::size_t i = 0; i < n.size() && error.empty(); ++i) {
      std::string key = prefix + n.key(i).text();
      const Node& v = n.value(i);
      if (v.IsMap()) {
        // The dot is added only on the way down: a map a holding b: 1 calls walk with prefix "a."
        // and stores "a.b".
        walk(v, key + ".");
      } else if (v.IsScalar()) {
        read[key] = v.text();
      } else if (v.IsSequence()) {
        Flow(v, read[key]);
      } else {
        error = path + ":" + std::to_string(v.line()) + ": setting '" + key +
                "' must be a single value or a list";
      }
    }
  };
  walk(root, "");
  if (!error.empty()) return error;
  for (auto& [k, v] : read) values_[k] = v;
  return {};
}

}  // namespace eng
