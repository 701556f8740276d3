// Scene field values taken from settings: a text "${setting:KEY}" in a component's field value
// reads the setting KEY when the scene is loaded, so a value the game shares between scenes (a
// price list, an ad identifier, an address) is written once, in the scenes' settings file.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

class Settings;

class SettingRefs {
 public:
  // maxBytes and maxValues bound the text and the values (every list item and mapping entry,
  // empty ones too) that all references of one scene bring in, each use counted at its size.
  SettingRefs(const Settings& settings, std::size_t maxBytes, std::size_t maxValues)
      : settings_(settings), maxBytes_(maxBytes), maxValues_(maxValues) {}

  // Whether any text in n refers to a setting.
  static bool In(const Node& n);

  // A copy of n with every reference replaced. A text that is a reference and nothing else takes
  // the setting's value: a list or mapping when the setting's text is one in YAML flow form
  // ("[0, 300]"), else the text itself; a key that holds no value but heads others
  // ("prices.gear.1" of "prices.gear.1.cashValue") gives a mapping of them. A reference inside a
  // longer text is replaced by the setting's text. The keys read are added to `keys`. Throws
  // ParseError naming the setting when it is not set or cannot stand where it is written.
  Node Resolve(const Node& n, std::vector<std::string>& keys);

 private:
  const Node& ValueOf(const std::string& key);
  void Charge(const Node& value);

  const Settings& settings_;
  std::size_t maxBytes_;
  std::size_t maxValues_;
  std::size_t bytes_ = 0;
  std::size_t values_ = 0;
  std::map<std::string, Node> cache_;  // a template repeated many times reads a key once
};

}  // namespace eng
