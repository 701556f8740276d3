/*
 * Replaces setting references in a tree of nodes. Resolve copies the tree and, for each reference
 * in a text, gets the value from ValueOf, counts it with Charge, then puts it in place of the text
 * or splices it in. The cache and the two running totals last as long as the SettingRefs object,
 * so the limits cover all its Resolve calls together.
 */
#include "engine/scene/SettingRefs.h"

#include <algorithm>
#include <string_view>

#include "engine/app/Settings.h"
#include "engine/core/Codec.h"
#include "engine/core/Yaml.h"

namespace eng {

namespace {

constexpr std::string_view kOpen = "${setting:";

// Containers and mapping keys count as values too: [0, 300] is three values, and so is {a: 1}.
void Measure(const Node& n, std::size_t& bytes, std::size_t& values) {
  bytes += n.text().size();
  ++values;
  for (const Node& c : n.items()) Measure(c, bytes, values);
}

// Gives a copied setting value the line of the reference, so a line read from it leads to the
// place in the scene.
void Reline(Node& n, int line) {
  n.SetLine(line);
  if (n.IsSequence() || n.IsMap())
    for (Node& c : n.items()) Reline(c, line);
}

// The entry of a mapping under key, added as an empty mapping when missing.
Node* Entry(Node& map, const std::string& key) {
  for (std::size_t i = 0; i < map.size(); ++i)
    if (map.key(i).text() == key) return &map.value(i);
  map.Set(key, Node(Node::Kind::Map));
  return &map.value(map.size() - 1);
}

}  // namespace

bool SettingRefs::In(const Node& n) {
  if (n.IsScalar()) return n.text().find(kOpen) != std::string::npos;
  for (const Node& c : n.items())
    if (In(c)) return true;
  return false;
}

// Runs for each use, cached or not, and before Resolve copies the value. With a limit of 5 values,
// a second use of [0, 300] brings the total to 6 and throws; reaching the limit exactly is
// allowed.
void SettingRefs::Charge(const Node& value) {
  Measure(value, bytes_, values_);
  if (bytes_ > maxBytes_)
    throw ParseError("settings bring more than " + std::to_string(maxBytes_) +
                     " bytes of text into this scene");
  if (values_ > maxValues_)
    throw ParseError("settings bring more than " + std::to_string(maxValues_) +
                     " values into this scene (each reference counts at its full size)");
}

const Node& SettingRefs::ValueOf(const std::string& key) {
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  Node value;
  if (settings_.Has(key)) {
    std::string text = settings_.Get(key);
    if (!text.empty() && (text.front() == '[' || text.front() == '{')) {
      try {
        Node parsed = ParseYamlValue(text);
        if (parsed.IsSequence() || parsed.IsMap()) value = std::move(parsed);
      } catch (const ParseError&) {
        // Not flow YAML after all: the text stands as written.
      }
    }
    // Still null when the text was not in flow form, failed to parse or parsed to something else.
    if (value.IsNull()) value = Node::Scalar(std::move(text));
  } else {
    // A group: every key under "key." as a mapping, nested at each further dot.
    const std::string prefix = key + ".";
    const auto& all = settings_.values();
    value = Node(Node::Kind::Map);
    // Keys are sorted, so those sharing the prefix stand together. For "prices", the key
    // "prices.gear.1" set to 5 becomes {gear: {1: 5}}.
    for (auto it = all.lower_bound(prefix);
         it != all.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
      Node* at = &value;
      std::string rest = it->first.substr(prefix.size());
      for (std::size_t dot; (dot = rest.find('.')) != std::string::npos;) {
        at = Entry(*at, rest.substr(0, dot));
        if (!at->IsMap())
          throw ParseError("setting '" + key + "' holds '" + it->first +
                           "' under a key that has a value of its own");
        rest.erase(0, dot + 1);
      }
      Node entry = ValueOf(it->first);  // a set key: a list held in a group is a list here too
      Node* slot = Entry(*at, rest);
      // A slot that Entry has just added is an empty mapping; anything else is already filled.
      // With "g.a" set to "{b: 1}", a further key "g.a.b" finds b taken and throws.
      if (!slot->IsMap() || slot->size() != 0)
        throw ParseError("setting '" + it->first + "' is both a value and a group");
      *slot = std::move(entry);
    }
    if (value.size() == 0) throw ParseError("setting '" + key + "' is not set");
  }
  // A std::map keeps its elements in place as others are added, so the returned reference outlasts
  // later calls.
  return cache_.emplace(key, std::move(value)).first->second;
}

Node SettingRefs::Resolve(const Node& n, std::vector<std::string>& keys) {
  if (n.IsNull()) return n;
  if (!n.IsScalar()) {
    Node out(n.kind(), n.line());
    out.items().reserve(n.items().size());
    const bool map = n.IsMap();
    for (std::size_t i = 0; i < n.items().size(); ++i)
      out.items().push_back(map && i % 2 == 0 ? n.items()[i] : Resolve(n.items()[i], keys));
    return out;
  }
  const std::string& text = n.text();
  std::size_t at = text.find(kOpen);
  if (at == std::string::npos) return n;
  std::string out;
  std::size_t from = 0;
  for (; at != std::string::npos; at = text.find(kOpen, from)) {
    const std::size_t begin = at + kOpen.size();
    const std::size_t close = text.find('}', begin);
    if (close == std::string::npos)
      throw ParseError("'" + text.substr(at) + "': a setting reference needs a closing '}'");
    const std::string key = text.substr(begin, close - begin);
    if (key.empty()) throw ParseError("'${setting:}' names no setting");
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    const Node& value = ValueOf(key);
    Charge(value);
    // A reference that fills the whole text keeps its list or mapping; otherwise the result is
    // text, as "x${setting:a}y" with a set to 5 gives "x5y".
    if (at == 0 && close + 1 == text.size()) {
      Node whole = value;
      Reline(whole, n.line());
      return whole;
    }
    if (!value.IsScalar())
      throw ParseError("setting '" + key + "' is a " + (value.IsMap() ? "group" : "list") +
                       " and cannot stand inside a text");
    out.append(text, from, at - from);
    out += value.text();
    // The search resumes after the reference in the original text, so references inside a
    // setting's own text are not expanded.
    from = close + 1;
  }
  out.append(text, from, std::string::npos);
  return Node::Scalar(std::move(out), n.line());
}

}  // namespace eng
