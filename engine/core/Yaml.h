// YAML text to a Node tree, with limits, so a hostile file is refused with an error instead of
// exhausting the stack, memory or time. One document per text; duplicate keys and keys that are
// not plain scalars are errors. Aliases are expanded and count at their full size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Node.h"

namespace eng {

struct YamlLimits {
  std::size_t maxBytes = std::size_t{32} << 20;      // of the text
  int maxDepth = 64;                                 // lists and mappings inside one another
  std::size_t maxNodes = 4'000'000;                  // every value, aliases at their expanded size
  std::size_t maxTextBytes = std::size_t{64} << 20;  // of every text, aliases at their full size
};

// Parses text into out. Returns an error "label:line: what", empty on success (out untouched
// on error). An empty text is a null document.
std::string ParseYaml(std::string_view text, const std::string& label, const YamlLimits& limits,
                      Node& out);

// Reads the file (a regular file within limits.maxBytes) and parses it. Errors start with path.
std::string LoadYamlFile(const std::string& path, const YamlLimits& limits, Node& out);

// A single value written inline (a script's `set` value, a test's field value). Throws
// ParseError with the parser's message.
Node ParseYamlValue(std::string_view text);

}  // namespace eng
