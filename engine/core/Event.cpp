/*
 * Turns scene-file binding lists into resolved calls and runs them. Parse looks up each target
 * object, component and operation once, at load, and stores them as handles plus an OpInfo
 * pointer, so Invoke does no name lookup and just skips targets that have died since.
 * CallOperation is the by-name route for a single call and checks the argument kind itself. Nested
 * Invoke calls on one event share depth_ and refused_, which together stop runaway recursion.
 */
#include "engine/core/Event.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng {

namespace {
bool ArgMatches(ArgKind kind, const Arg& a) {
  switch (kind) {
    case ArgKind::None:
      return std::holds_alternative<std::monostate>(a);
    case ArgKind::Bool:
      return std::holds_alternative<bool>(a);
    case ArgKind::Int:
      return std::holds_alternative<int>(a);
    case ArgKind::Float:
      return std::holds_alternative<float>(a) || std::holds_alternative<int>(a);
    case ArgKind::String:
      return std::holds_alternative<std::string>(a);
    case ArgKind::Object:
      return std::holds_alternative<ObjectHandle>(a);
  }
  return false;
}
}  // namespace

std::string Binding::Describe() const {
  std::string who = object ? object->path() : "<destroyed>";
  return who + "." + (target ? target->typeName() + "." : std::string()) + opName;
}

bool Event::Invoke(const Component& owner, const char* name) const {
  if (refused_) return false;
  // Eight nested calls raise depth_ to 8; the ninth stops here and logs. Later calls return at the
  // check above without another line until the outermost call ends.
  if (depth_ >= kMaxDepth) {
    refused_ = true;
    owner.log().Error(owner.typeName() + " '" + owner.object().path() + "' " + name +
                      " calls itself more than " + std::to_string(kMaxDepth) +
                      " levels deep; the call is refused");
    return false;
  }
  struct Depth {
    const Event& e;
    explicit Depth(const Event& event) : e(event) { ++e.depth_; }
    ~Depth() {
      // Cleared only by the outermost call, so every level still unwinding sees the refusal. As a
      // destructor it also runs on early returns.
      if (--e.depth_ == 0) e.refused_ = false;
    }
  } depth(*this);
  // Copies: a handler may change this event (a button rebinding itself).
  auto bindings = bindings_;
  auto listeners = listeners_;
  for (const Binding& b : bindings) {
    if (refused_) return false;
    // Tested just before the call, because an earlier handler may have destroyed this object.
    if (!b.object) continue;
    // A null op marks the object's own SetActive; an argument that is not a bool deactivates.
    if (!b.op) {
      b.object->SetActive(std::holds_alternative<bool>(b.arg) && std::get<bool>(b.arg));
    } else if (b.target) {
      b.op->call(*b.target, b.arg);
    }
  }
  for (auto& l : listeners) {
    if (refused_) return false;
    l();
  }
  // Read before the Depth destructor resets the flag, so the outermost caller also learns of a
  // refusal.
  return !refused_;
}

std::string CallOperation(Component& target, const std::string& opName, const Arg& arg) {
  const OpInfo* op = target.classInfo() ? target.classInfo()->FindOp(opName) : nullptr;
  if (!op) return "no operation '" + opName + "' on " + target.typeName();
  Arg a = arg;
  // An int is widened for a float operation, so 3 arrives as 3.0f and the operation finds the kind
  // it declares.
  if (op->arg == ArgKind::Float && std::holds_alternative<int>(a))
    a = static_cast<float>(std::get<int>(a));
  if (!ArgMatches(op->arg, a))
    return "operation '" + opName + "' of " + target.typeName() + " takes " + ArgKindName(op->arg);
  op->call(target, a);
  return {};
}

void Codec<Event>::Parse(const Node& n, Event& e, CodecContext& ctx) {
  // Old bindings and listeners are dropped even for null. If binding 2 fails, 0 and 1 are already
  // in the event.
  e = Event();
  if (n.IsNull()) return;
  if (!n.IsSequence()) throw ParseError("expected a list of bindings");
  for (std::size_t i = 0; i < n.size(); ++i) {
    const Node& b = n[i];
    // Always throws, so the code after a failed check can rely on what was checked.
    auto fail = [&](const std::string& what) {
      throw ParseError("binding " + std::to_string(i) + ": " + what);
    };
    if (!b.IsMap()) fail("expected {target, component, op, arg}");
    for (std::size_t k_ = 0; k_ < b.size(); ++k_) {
      const std::string& k = b.key(k_).text();
      if (k != "target" && k != "component" && k != "op" && k != "arg")
        fail("unknown key '" + k + "'");
    }
    const Node* targetNode = b.Find("target");
    const Node* opNode = b.Find("op");
    const Node* clsNode = b.Find("component");
    const Node* argNode = b.Find("arg");
    const Node& arg = argNode ? *argNode : Node::Missing();
    if (!targetNode || !opNode) fail("needs 'target' and 'op'");
    if (!opNode->IsScalar() || (clsNode && !clsNode->IsScalar()))
      fail("'op' and 'component' are names");
    SceneObject* target = nullptr;
    try {
      target = ResolvePath(*targetNode, ctx);
    } catch (const ParseError& err) {
      fail(err.what());
    }
    if (!target) fail("target is empty");
    std::string opName = opNode->text();
    std::string cls = clsNode ? clsNode->text() : std::string();
    Binding out;
    out.object = target->handle();
    out.opName = opName;
    // Without a component name, SetActive always means the object, even if a component has an
    // operation of that name; naming the class reaches that one.
    if (cls == "SceneObject" || (cls.empty() && opName == "SetActive")) {
      if (opName != "SetActive") fail("objects have only the operation 'SetActive'");
      try {
        out.arg = ParseArg(ArgKind::Bool, arg, ctx);
      } catch (const ParseError& err) {
        fail(std::string("SetActive: ") + err.what());
      }
      e.AddBinding(std::move(out));
      continue;
    }
    Component* comp = nullptr;
    const OpInfo* op = nullptr;
    // The first component that fits both class and operation wins; one of the right class without
    // the operation is passed over.
    for (auto& c : target->components()) {
      const ClassInfo* info = c->classInfo();
      if (!info) continue;
      if (!cls.empty() && info->name != cls) {
        bool derived = false;
        // A base class name also matches, so a binding may name the base of the component actually
        // attached.
        for (const ClassInfo* p = info->base; p; p = p->base) derived |= p->name == cls;
        if (!derived) continue;
      }
      if (const OpInfo* o = info->FindOp(opName)) {
        comp = c.get();
        op = o;
        break;
      }
    }
    if (!comp) {
      fail(cls.empty()
               ? "no component of '" + target->path() + "' has the operation '" + opName + "'"
               : "'" + target->path() + "' has no " + cls + " with the operation '" + opName + "'");
    }
    try {
      out.arg = ParseArg(op->arg, arg, ctx);
    } catch (const ParseError& err) {
      fail(opName + ": " + err.what());
    }
    out.target = comp->handle();
    // Borrowed, not owned: the class's OpInfo must outlive the binding.
    out.op = op;
    e.AddBinding(std::move(out));
  }
}

// Leaves out arguments and listeners, giving text such as "[<destroyed>.SetActive]" that Parse
// would not accept.
std::string Codec<Event>::Format(const Event& e) {
  std::string s = "[";
  for (std::size_t i = 0; i < e.bindings().size(); ++i)
    s += (i ? ", " : "") + e.bindings()[i].Describe();
  return s + "]";
}

}  // namespace eng
