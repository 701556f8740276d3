// A parsed value of a data file (a scene, the settings, a value written in a script): null, a
// scalar text, a list or a mapping, each with the line it was written on. Codecs read field
// values from it; engine/scene makes it from YAML text, so nothing else sees the parser.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Node {
 public:
  enum class Kind : std::uint8_t { Null, Scalar, Sequence, Map };

  Node() noexcept : kind_(Kind::Null) { new (&text_) std::string(); }
  explicit Node(Kind kind, int line = 0) : kind_(kind), line_(line) {
    if (IsCollection())
      new (&items_) std::vector<Node>();
    else
      new (&text_) std::string();
  }
  static Node Scalar(std::string text, int line = 0) {
    Node n(Kind::Scalar, line);
    n.text_ = std::move(text);
    return n;
  }
  Node(const Node& other) : kind_(other.kind_), line_(other.line_) {
    if (IsCollection())
      new (&items_) std::vector<Node>(other.items_);
    else
      new (&text_) std::string(other.text_);
  }
  Node(Node&& other) noexcept : kind_(other.kind_), line_(other.line_) {
    if (IsCollection())
      new (&items_) std::vector<Node>(std::move(other.items_));
    else
      new (&text_) std::string(std::move(other.text_));
  }
  Node& operator=(const Node& other) {
    if (this != &other) *this = Node(other);
    return *this;
  }
  Node& operator=(Node&& other) noexcept {
    if (this == &other) return *this;
    Destroy();
    kind_ = other.kind_;
    line_ = other.line_;
    if (IsCollection())
      new (&items_) std::vector<Node>(std::move(other.items_));
    else
      new (&text_) std::string(std::move(other.text_));
    return *this;
  }
  ~Node() { Destroy(); }

  // A null node without a line, for keys that are left out.
  static const Node& Missing();

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsScalar() const { return kind_ == Kind::Scalar; }
  bool IsSequence() const { return kind_ == Kind::Sequence; }
  bool IsMap() const { return kind_ == Kind::Map; }
  // 1-based; 0 when the node was made in code.
  int line() const { return line_; }
  void SetLine(int line) { line_ = line; }

  // The scalar's text as written (unquoted); for null, what was written ("", "~", "null"); empty
  // for lists and mappings.
  const std::string& text() const { return IsCollection() ? EmptyText() : text_; }
  // For scalars and null.
  void SetText(std::string text) {
    if (!IsCollection()) text_ = std::move(text);
  }

  // Entries of a list or a mapping; 0 for scalars and null.
  std::size_t size() const {
    if (!IsCollection()) return 0;
    return IsMap() ? items_.size() / 2 : items_.size();
  }
  const Node& operator[](std::size_t i) const { return items_[i]; }
  const Node& key(std::size_t i) const { return items_[2 * i]; }
  const Node& value(std::size_t i) const { return items_[2 * i + 1]; }
  Node& value(std::size_t i) { return items_[2 * i + 1]; }
  // The value under a scalar key of a mapping, or null when absent (or not a mapping).
  const Node* Find(std::string_view key) const;
  // Mappings: replaces the value under key, or adds the entry at the end.
  void Set(const std::string& key, Node value);

  // Lists: the items; mappings: key, value, key, value, ... (only for lists and mappings).
  std::vector<Node>& items() { return items_; }
  const std::vector<Node>& items() const { return IsCollection() ? items_ : EmptyItems(); }

  // This node and everything below it.
  std::size_t Count() const;

 private:
  bool IsCollection() const { return kind_ == Kind::Sequence || kind_ == Kind::Map; }
  void Destroy() {
    if (IsCollection())
      items_.~vector();
    else
      text_.~basic_string();
  }
  static const std::string& EmptyText();
  static const std::vector<Node>& EmptyItems();

  // A scene holds millions of these: a node is either a text or a list, never both.
  union {
    std::string text_;
    std::vector<Node> items_;
  };
  Kind kind_;
  int line_ = 0;
};

}  // namespace eng
