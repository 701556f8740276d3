// Built on libyaml's event parser: it keeps its own explicit stacks (no recursion), and the tree
// is made here one event at a time, so every limit is checked before the memory is spent.
#include "engine/core/Yaml.h"

#include <yaml.h>

#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/BoundedFile.h"
#include "engine/core/Codec.h"

namespace eng {

namespace {

// Thrown from anywhere in the builder and caught in ParseYaml, which puts the label and this
// 1-based line in front of `what`.
struct Failure {
  std::size_t line;
  std::string what;
};

// Applied only to untagged plain scalars, so a quoted "null" or "~" stays text.
bool IsNullText(std::string_view s) {
  return s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL";
}

// Finished nodes of all open collections share scratch_, and each Open remembers where its own
// begin. For [a, [b, c]] the outer list starts at 0 and the inner at 1; the inner end takes b and
// c off the tail, then the inner list itself is pushed at 1, beside a.
class TreeBuilder {
 public:
  explicit TreeBuilder(const YamlLimits& limits) : limits_(limits) {}

  // Throws Failure.
  Node Run(yaml_parser_t& parser) {
    bool document = false;
    for (;;) {
      yaml_event_t ev;
      if (!yaml_parser_parse(&parser, &ev)) {
        std::string what = parser.problem ? parser.problem : "cannot read the text";
        if (parser.context) what = std::string(parser.context) + ": " + what;
        std::size_t line = parser.problem_mark.line + 1;
        // A reader error comes with a byte offset rather than a mark, so the line is counted from
        // the input.
        if (parser.error == YAML_READER_ERROR) line = LineAtOffset(parser, parser.problem_offset);
        throw Failure{line, what};
      }
      Event e(ev);
      const std::size_t line = ev.start_mark.line + 1;
      switch (ev.type) {
        case YAML_STREAM_END_EVENT:
          return std::move(root_);
        case YAML_DOCUMENT_START_EVENT:
          if (document) throw Failure{line, "a second document (one per file)"};
          document = true;
          break;
        case YAML_ALIAS_EVENT: {
          // A collection's anchor is registered only when it closes, so an alias to a collection
          // from inside itself finds no such entry, and the tree stays finite.
          auto it = anchors_.find(reinterpret_cast<const char*>(ev.data.alias.anchor));
          if (it == anchors_.end())
            throw Failure{line, std::string("unknown alias '") +
                                    reinterpret_cast<const char*>(ev.data.alias.anchor) + "'"};
          // Both budgets are charged before the copy is made. An anchored list of 10 plain scalars
          // costs 11 values, and each alias to it costs 11 more.
          Spend(it->second.second, line);
          SpendText(TextBytes(it->second.first), line);  // a long text aliased many times
          Node copy = it->second.first;
          // Later errors about the copy then point at the alias rather than at the anchor.
          Relines(copy, static_cast<int>(line));
          Add(std::move(copy), line);
          break;
        }
        case YAML_SCALAR_EVENT: {
          Spend(1, line);
          const auto& s = ev.data.scalar;
          SpendText(s.length, line);
          std::string text(reinterpret_cast<const char*>(s.value), s.length);
          const char* tag = reinterpret_cast<const char*>(s.tag);
          // An explicit tag decides alone: !!null makes any text null, while !!str keeps ~ as
          // text.
          bool null = tag ? std::string_view(tag) == YAML_NULL_TAG
                          : s.style == YAML_PLAIN_SCALAR_STYLE && IsNullText(text);
          Node n(null ? Node::Kind::Null : Node::Kind::Scalar, static_cast<int>(line));
          n.SetText(std::move(text));
          Anchor(s.anchor, n, 1);
          Add(std::move(n), line);
          break;
        }
        case YAML_SEQUENCE_START_EVENT:
        case YAML_MAPPING_START_EVENT: {
          if (static_cast<int>(open_.size()) >= limits_.maxDepth)
            throw Failure{line,
                          "nested more than " + std::to_string(limits_.maxDepth) + " levels deep"};
          Spend(1, line);
          const yaml_char_t* anchor = ev.type == YAML_SEQUENCE_START_EVENT
                                          ? ev.data.sequence_start.anchor
                                          : ev.data.mapping_start.anchor;
          // Spend has already counted this node, hence the minus one: the count taken at the end
          // event includes the collection itself.
          open_.push_back(Open{
              Node(ev.type == YAML_SEQUENCE_START_EVENT ? Node::Kind::Sequence : Node::Kind::Map,
                   static_cast<int>(line)),
              scratch_.size(), nodes_ - 1, anchor ? reinterpret_cast<const char*>(anchor) : ""});
          break;
        }
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT: {
          Open o = std::move(open_.back());
          open_.pop_back();
          auto first = scratch_.begin() + static_cast<std::ptrdiff_t>(o.start);
          // Inner collections have already collapsed to one node each, so the tail holds just the
          // direct children. For a map, keys and values alternate: {a: 1, b: 2} gives a, 1, b, 2.
          o.node.items().assign(std::make_move_iterator(first),
                                std::make_move_iterator(scratch_.end()));
          scratch_.erase(first, scratch_.end());
          if (o.node.IsMap()) CheckKeys(o.node);
          if (!o.anchor.empty()) {
            // Everything spent since the opening, including aliases and kept copies inside. For &s
            // [a, b] it is 3, and the kept copy brings the total to 6.
            std::size_t count = nodes_ - o.nodesBefore;
            Spend(count, line);  // the kept copy
            // Copied before the node is moved into its parent below. A reused anchor name replaces
            // the earlier entry, so later aliases get the newest.
            anchors_[o.anchor] = {o.node, count};
          }
          Add(std::move(o.node), line);
          break;
        }
        default:
          break;
      }
    }
  }

 private:
  // A collection whose end event is still to come. The anchor name is copied because the event
  // that holds it is freed before the next one is read.
  struct Open {
    Node node;
    std::size_t start;        // its entries so far are scratch_[start..]
    std::size_t nodesBefore;  // nodes_ before it opened
    std::string anchor;
  };
  // Frees the event however the loop is left.
  struct Event {
    yaml_event_t& ev;
    explicit Event(yaml_event_t& e) : ev(e) {}
    ~Event() { yaml_event_delete(&ev); }
  };

  static std::size_t LineAtOffset(const yaml_parser_t& parser, std::size_t offset) {
    std::size_t line = 1;
    const unsigned char* p = parser.input.string.start;
    const unsigned char* end = parser.input.string.end;
    for (std::size_t i = 0; p + i < end && i < offset; ++i) line += p[i] == '\n';
    return line;
  }

  void Spend(std::size_t n, std::size_t line) {
    // Compares with what is left instead of adding first, so a huge n cannot wrap the sum. With a
    // limit of 10 and 8 spent, 2 passes and 3 throws.
    if (n > limits_.maxNodes - std::min(nodes_, limits_.maxNodes))
      throw Failure{line, "more than " + std::to_string(limits_.maxNodes) +
                              " values (aliases count at their full size)"};
    nodes_ += n;
  }

  void SpendText(std::size_t bytes, std::size_t line) {
    if (bytes > limits_.maxTextBytes - std::min(textBytes_, limits_.maxTextBytes))
      throw Failure{line, "more than " + std::to_string(limits_.maxTextBytes) +
                              " bytes of text (aliases count at their full size)"};
    textBytes_ += bytes;
  }

  static std::size_t TextBytes(const Node& n) {
    std::size_t bytes = n.text().size();
    for (const Node& c : n.items()) bytes += TextBytes(c);
    return bytes;
  }

  void Anchor(const yaml_char_t* anchor, const Node& n, std::size_t count) {
    if (!anchor) return;
    Spend(count, static_cast<std::size_t>(n.line()));
    anchors_[reinterpret_cast<const char*>(anchor)] = {n, count};
  }

  static void Relines(Node& n, int line) {
    n.SetLine(line);
    if (n.IsSequence() || n.IsMap())
      for (Node& c : n.items()) Relines(c, line);
  }

  void Add(Node n, std::size_t) {
    if (open_.empty())
      root_ = std::move(n);
    else
      scratch_.push_back(std::move(n));
  }

  static void CheckKeys(const Node& map) {
    const std::size_t n = map.size();
    // Runs over all keys first, so the duplicate check below compares only scalars. It compares
    // text alone: a and "a" are the same key.
    for (std::size_t i = 0; i < n; ++i)
      if (!map.key(i).IsScalar())
        throw Failure{static_cast<std::size_t>(map.key(i).line()),
                      "keys must be plain names, not lists, mappings or null"};
    auto duplicate = [&](std::size_t i) {
      throw Failure{static_cast<std::size_t>(map.key(i).line()),
                    "duplicate key '" + map.key(i).text() + "'"};
    };
    // At most 120 comparisons for 16 keys, with no set to allocate; larger maps use hashing to
    // avoid quadratic time.
    if (n <= 16) {
      for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j)
          if (map.key(i).text() == map.key(j).text()) duplicate(i);
      return;
    }
    std::unordered_set<std::string_view> seen;
    seen.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
      if (!seen.insert(map.key(i).text()).second) duplicate(i);
  }

  // Held by reference, so the limits must outlive the builder.
  const YamlLimits& limits_;
  std::size_t nodes_ = 0;
  std::size_t textBytes_ = 0;
  Node root_;
  std::vector<Open> open_;
  std::vector<Node> scratch_;
  std::map<std::string, std::pair<Node, std::size_t>> anchors_;
};

}  // namespace

// Returns an empty string on success, otherwise the message; `out` is assigned only when the whole
// text has parsed.
std::string ParseYaml(std::string_view text, const std::string& label, const YamlLimits& limits,
                      Node& out) {
  if (text.size() > limits.maxBytes)
    return label + ": larger than the limit of " + std::to_string(limits.maxBytes) + " bytes";
  yaml_parser_t parser;
  if (!yaml_parser_initialize(&parser)) return label + ": out of memory";
  // Made only after initialisation succeeded, it frees the parser on return and on a throw alike.
  struct Guard {
    yaml_parser_t& p;
    ~Guard() { yaml_parser_delete(&p); }
  } guard{parser};
  // The parser reads the caller's bytes in place, so `text` must stay alive until Run ends.
  yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()),
                               text.size());
  try {
    TreeBuilder b(limits);
    out = b.Run(parser);
  } catch (const Failure& f) {
    return label + ":" + std::to_string(f.line) + ": " + f.what;
  }
  return {};
}

std::string LoadYamlFile(const std::string& path, const YamlLimits& limits, Node& out) {
  std::string text;
  if (std::string e = ReadBoundedFile(path, limits.maxBytes, text); !e.empty())
    return path + ": cannot read the file: " + e;
  return ParseYaml(text, path, limits, out);
}

// Unlike the two functions above, it reports errors by throwing ParseError.
Node ParseYamlValue(std::string_view text) {
  YamlLimits limits;
  limits.maxBytes = 1 << 20;
  limits.maxNodes = 100'000;
  Node n;
  std::string e = ParseYaml(text, "value", limits, n);
  // Drops the label and any line number: in "value:1: unknown alias" the first colon followed by a
  // space is the one after the 1.
  if (!e.empty()) throw ParseError(e.substr(e.find(": ") + 2));
  return n;
}

}  // namespace eng
