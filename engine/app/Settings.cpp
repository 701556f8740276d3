#include "engine/app/Settings.h"

#include <yaml-cpp/yaml.h>

#include <functional>

namespace eng {

Settings::Settings() {
  values_["app.productName"] = "Family Days";
  values_["app.packageId"] = "org.familydays.game";
}

std::string Settings::Get(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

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
    return used == it->second.size() ? d : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

std::string Settings::LoadFile(const std::string& path) {
  YAML::Node root;
  try {
    root = YAML::LoadFile(path);
  } catch (const YAML::Exception& e) {
    return path + ": " + e.what();
  }
  if (!root.IsMap()) return path + ": expected a mapping of settings";
  std::map<std::string, std::string> read;
  std::string error;
  std::function<void(const YAML::Node&, const std::string&, int)> walk =
      [&](const YAML::Node& n, const std::string& prefix, int depth) {
        if (depth > 16) {
          error = path + ": settings nested too deeply";
          return;
        }
        for (auto it = n.begin(); it != n.end() && error.empty(); ++it) {
          std::string key = prefix + it->first.as<std::string>();
          if (it->second.IsMap()) {
            walk(it->second, key + ".", depth + 1);
          } else if (it->second.IsScalar()) {
            read[key] = it->second.Scalar();
          } else {
            error = path + ":" + std::to_string(it->second.Mark().line + 1) + ": setting '" + key +
                    "' must be a single value";
          }
        }
      };
  walk(root, "", 0);
  if (!error.empty()) return error;
  for (auto& [k, v] : read) values_[k] = v;
  return {};
}

}  // namespace eng
