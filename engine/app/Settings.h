// Settings: named text values the runtime and the stand-ins read (addresses, ad profiles, the
// product name). Defaults come from code, a settings file may override them, and playtest
// scripts may set them.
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
  // Reads "key: value" lines of a YAML mapping (nested maps become dotted keys). Returns an
  // error text, empty on success; on error nothing is changed.
  std::string LoadFile(const std::string& path);
  // The same for text already in memory; errors start with label.
  std::string LoadText(std::string_view text, const std::string& label);
  const std::map<std::string, std::string>& values() const { return values_; }

 private:
  std::string Apply(const Node& root, const std::string& path);

  std::map<std::string, std::string> values_;
};

}  // namespace eng
