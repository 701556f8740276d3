// Event: what a button click, a slider change or an animation event calls. Scene files bind it
// to named operations with an argument; code adds listeners. Bindings run first, in file order,
// then listeners in the order added.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Codec.h"
#include "engine/core/Registry.h"

namespace eng {

struct Binding {
  Handle<Component> target;  // empty for object operations
  ObjectHandle object;       // the target object
  const OpInfo* op = nullptr;
  std::string opName;  // "SetActive" for the object operation
  Arg arg;
  std::string Describe() const;
};

class Event {
 public:
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void AddBinding(Binding b) { bindings_.push_back(std::move(b)); }
  const std::vector<Binding>& bindings() const { return bindings_; }
  std::size_t listenerCount() const { return listeners_.size(); }
  // Calls every binding whose target still exists, then every listener.
  void Invoke() const;

 private:
  std::vector<Binding> bindings_;
  std::vector<std::function<void()>> listeners_;
};

// Invokes one operation by name on a component, checking the argument kind. Returns an error
// text, empty on success.
std::string CallOperation(Component& target, const std::string& op, const Arg& arg);

// Events in scene files: a list of {target: path, component: Class, op: name, arg: value}.
// `component` may be left out when one component of the target has the operation, or be
// "SceneObject" for the object's own SetActive(bool).
template <>
struct Codec<Event> {
  static void Parse(const Node& n, Event& e, CodecContext& ctx);
  static std::string Format(const Event& e);
  static std::string Schema() { return R"({"$ref": "#/$defs/bindings"})"; }
};

}  // namespace eng
