#include "engine/core/Node.h"

namespace eng {

const Node& Node::Missing() {
  static const Node missing;
  return missing;
}

const Node* Node::Find(std::string_view key) const {
  if (!IsMap()) return nullptr;
  for (std::size_t i = 0; i + 1 < items_.size(); i += 2)
    if (items_[i].IsScalar() && items_[i].text_ == key) return &items_[i + 1];
  return nullptr;
}

void Node::Set(const std::string& key, Node value) {
  for (std::size_t i = 0; i + 1 < items_.size(); i += 2)
    if (items_[i].IsScalar() && items_[i].text_ == key) {
      items_[i + 1] = std::move(value);
      return;
    }
  items_.push_back(Scalar(key, value.line()));
  items_.push_back(std::move(value));
}

std::size_t Node::Count() const {
  std::size_t n = 1;
  for (const Node& c : items_) n += c.Count();
  return n;
}

}  // namespace eng
