// Event: what a button click, a slider change or an animation event calls. Scene files bind it
// to named operations with an argument; code adds listeners. Bindings run first, in file order,
// then listeners in the order added. An event that calls itself (a button clicking itself, a
// slider setting its own value back and forth) is stopped at a fixed depth: the call that would
// go deeper is refused with one log line, and the invocations under way run no further bindings.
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
  // How deep an event may run inside itself before the next call is refused.
  static constexpr int kMaxDepth = 8;

  // Calls every binding whose target still exists, then every listener. `owner` and `name`
  // (the component holding the event and the event's field name) go into the refusal's log
  // line. Returns false when the call was refused or cut short by a refusal.
  bool Invoke(const Component& owner, const char* name) const;

 private:
  std::vector<Binding> bindings_;
  std::vector<std::function<void()>> listeners_;
  // Invocations under way, and whether one of them hit the limit: then every one still under
  // way stops, so a chain that calls itself twice per level cannot multiply its calls.
  mutable int depth_ = 0;
  mutable bool refused_ = false;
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
