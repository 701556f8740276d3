// Settings: named text values the runtime, the stand-ins and scene files read (addresses, ad
// profiles, the product name, the game's prices and ad identifiers). Defaults come from code;
// the scenes folder's settings file, a settings file given to the player and playtest scripts
// override them, in that order.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace eng {

class Node;

class Settings {
 public:
  Settings();
  std::string Get(const std::string& key, const std::string& fallback = "") const;
  bool GetBool(const std::string& key, bool fallback = false) const;
  double GetDouble(const std::string& key, double fallback = 0.0) const;
  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  void Set(const std::string& key, const std::string& value) { values_[key] = value; }
  // Reads "key: value" lines of a YAML mapping (nested maps become dotted keys; a list is kept
  // as its YAML flow text, "[\"0\", \"300\"]"). Returns an error text, empty on success; on error
  // nothing is changed.
  std::string LoadFile(const std::string& path);
  // The same for text already in memory; errors start with label.
  std::string LoadText(std::string_view text, const std::string& label);
  const std::map<std::string, std::string>& values() const { return values_; }

 private:
  std::string Apply(const Node& root, const std::string& path);

  std::map<std::string, std::string> values_;
};

}  // namespace eng
