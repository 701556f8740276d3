/*
 * Looks up, changes and counts node trees, and holds the shared empty values that accessors return
 * by reference.
 */
#include "engine/core/Node.h"

namespace eng {

const Node& Node::Missing() {
  static const Node missing;
  return missing;
}

const std::string& Node::EmptyText() {
  static const std::string empty;
  return empty;
}

const std::vector<Node>& Node::EmptyItems() {
  static const std::vector<Node> empty;
  return empty;
}

// With duplicate keys the first one wins, here and in Set.
const Node* Node::Find(std::string_view key) const {
  if (!IsMap()) return nullptr;
  for (std::size_t i = 0; i + 1 < items_.size(); i += 2)
    if (items_[i].IsScalar() && items_[i].text_ == key) return &items_[i + 1];
  return nullptr;
}

void Node::Set(const std::string& key, Node value) {
  if (!IsMap()) return;
  for (std::size_t i = 0; i + 1 < items_.size(); i += 2)
    if (items_[i].IsScalar() && items_[i].text_ == key) {
      items_[i + 1] = std::move(value);
      return;
    }
  // Growing the list can invalidate pointers that Find returned.
  items_.push_back(Scalar(key, value.line()));
  items_.push_back(std::move(value));
}

// {a: 1} counts 3: the mapping, the key and the value.
std::size_t Node::Count() const {
  std::size_t n = 1;
  for (const Node& c : items()) n += c.Count();
  return n;
}

}  // namespace eng
