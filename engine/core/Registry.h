// The class registry: which component classes exist, their fields (for scene files, dumps and
// scripts), their named operations (for bindings, timed calls and scripts) and the class-level
// variables that scripts may read and set. One registry is made at start-up and handed to the
// world; nothing here is global.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Codec.h"
#include "engine/core/Component.h"
#include "engine/core/FieldSchema.h"

namespace eng {

// Argument of an operation called by name.
enum class ArgKind { None, Bool, Int, Float, String, Object };
using Arg = std::variant<std::monostate, bool, int, float, std::string, ObjectHandle>;
const char* ArgKindName(ArgKind kind);
// Reads an argument of the given kind; throws ParseError.
Arg ParseArg(ArgKind kind, const Node& node, CodecContext& ctx);

// What a scene must hold in a field, declared where the class is registered and checked by the
// scene loader before anything of the scene starts.
struct FieldRule {
  bool required = false;  // a reference must name an object; a list or text must not be empty
  int minCount = 0;       // a list holds at least this many entries
  bool hasRange = false;  // a number lies within [low, high]
  double low = 0.0, high = 0.0;
  std::string indexInto;  // an index (or list of indexes) into the named list field of the class
};

// A built field as the rule checks see it (engine/scene/FieldRules.h): filled in by a small
// reader made for the field's type at registration.
struct FieldValue {
  enum class Kind { Other, Reference, List, Text, Number } kind = Kind::Other;
  bool empty = false;              // a reference naming nothing, an empty list or text
  std::size_t count = 0;           // list entries
  std::vector<std::size_t> unset;  // list entries that are references naming nothing
  std::vector<double> numbers;     // the number, or the list's numbers
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Node&, CodecContext&)> parse;
  std::function<std::string(const Component&)> format;
  FieldRule rule;
  std::function<FieldValue(const Component&)> read = nullptr;
  FieldValue::Kind kind = FieldValue::Kind::Other;  // what `read` reports, known at registration
  std::string (*schema)() = nullptr;                // the JSON Schema of the value (`--schema`)
  bool computed = false;      // worked out by the component; a scene cannot set it
  bool shownWhenSet = false;  // dumps leave it out while it reads empty
};

namespace detail {
template <class F>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class F>
struct IsList : std::false_type {};
template <class E>
struct IsList<std::vector<E>> : std::true_type {};

template <class F>
constexpr FieldValue::Kind KindOfField() {
  if constexpr (IsHandle<F>::value)
    return FieldValue::Kind::Reference;
  else if constexpr (std::is_same_v<F, std::string>)
    return FieldValue::Kind::Text;
  else if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>)
    return FieldValue::Kind::Number;
  else if constexpr (IsList<F>::value)
    return FieldValue::Kind::List;
  else
    return FieldValue::Kind::Other;
}

template <class F>
FieldValue ReadFieldValue(const F& v) {
  FieldValue out;
  if constexpr (IsHandle<F>::value) {
    out.kind = FieldValue::Kind::Reference;
    out.empty = !v;
  } else if constexpr (std::is_same_v<F, std::string>) {
    out.kind = FieldValue::Kind::Text;
    out.empty = v.empty();
  } else if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) {
    out.kind = FieldValue::Kind::Number;
    out.numbers.push_back(static_cast<double>(v));
  } else if constexpr (IsList<F>::value) {
    using E = typename F::value_type;
    out.kind = FieldValue::Kind::List;
    out.count = v.size();
    out.empty = v.empty();
    for (std::size_t i = 0; i < v.size(); ++i) {
      if constexpr (IsHandle<E>::value) {
        if (!v[i]) out.unset.push_back(i);
      } else if constexpr (std::is_arithmetic_v<E> && !std::is_same_v<E, bool>) {
        out.numbers.push_back(static_cast<double>(v[i]));
      }
    }
  } else if constexpr (std::is_same_v<F, bool>) {
    out.empty = !v;
  } else if constexpr (requires { v.empty(); }) {
    out.empty = v.empty();  // a wrapped text (a checked path)
  }
  return out;
}
}  // namespace detail

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  bool routine = false;  // starts the routine of this name
  std::function<void(Component&, const Arg&)> call;
  // Operations that answer: the value formatted as a field would be (scripts check it).
  std::function<std::string(Component&, const Arg&)> result = nullptr;
};

struct StaticInfo {
  std::string name;  // "Class.variable"
  std::function<void(const Node&, CodecContext&)> parse;
  std::function<std::string()> format;
  // The object a reference variable names (null when it names none); empty for other kinds.
  std::function<SceneObject*()> object = nullptr;
};

// A class-level operation scripts may call: "Class.operation", the kinds of its arguments, and
// a call that returns the result formatted as a field would be (empty when it returns nothing).
struct ClassOpInfo {
  std::string name;
  std::vector<ArgKind> args;
  std::function<std::string(const std::vector<Arg>&)> call;
};

struct ClassInfo {
  std::string name;
  const ClassInfo* base = nullptr;
  std::type_index type = typeid(void);
  std::function<ComponentPtr(Pool&)> create;  // empty for abstract classes
  std::uint8_t hooks = 0;
  std::function<bool(const Component&)> isInstance;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  const FieldInfo* FindField(const std::string& name) const;
  // Every field, the class's own first, then its bases' not hidden by them (as FindField sees
  // them); computed ones included.
  std::vector<const FieldInfo*> AllFields() const;
  const OpInfo* FindOp(const std::string& name) const;
  bool IsA(const ClassInfo& other) const;
};

class Registry;
class World;

template <class T>
class ClassBuilder {
 public:
  ClassBuilder(Registry& registry, ClassInfo& info) : registry_(registry), info_(info) {}

  template <class F, class C>
  ClassBuilder& Field(const std::string& name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    info_.fields.push_back(FieldInfo{
        name,
        [member](Component& c, const Node& n, CodecContext& ctx) {
          Codec<F>::Parse(n, static_cast<T&>(c).*member, ctx);
        },
        [member](const Component& c) { return Codec<F>::Format(static_cast<const T&>(c).*member); },
        {}});
    info_.fields.back().read = [member](const Component& c) {
      return detail::ReadFieldValue<F>(static_cast<const T&>(c).*member);
    };
    info_.fields.back().kind = detail::KindOfField<F>();
    info_.fields.back().schema = &schema::Of<F>;
    return *this;
  }

  // A value the component works out (state, not configuration): dumps and `expect field` read
  // it, a scene may not set it, and dumps leave it out while it is empty.
  template <class F>
  ClassBuilder& Computed(const std::string& name, F (T::*getter)() const) {
    info_.fields.push_back(FieldInfo{
        name,
        [name](Component&, const Node&, CodecContext&) {
          throw ParseError("'" + name + "' is worked out by the component; a scene cannot set it");
        },
        [getter](const Component& c) {
          return Codec<F>::Format((static_cast<const T&>(c).*getter)());
        },
        {}});
    info_.fields.back().read = [getter](const Component& c) {
      return detail::ReadFieldValue<F>((static_cast<const T&>(c).*getter)());
    };
    info_.fields.back().kind = detail::KindOfField<F>();
    info_.fields.back().computed = true;
    info_.fields.back().shownWhenSet = true;
    return *this;
  }
  // Dumps leave the field registered last out while it is empty (a reference naming nothing, an
  // empty list or text, false), so adding it changes no dump of a scene that does not use it.
  ClassBuilder& ShownWhenSet() {
    info_.fields.back().shownWhenSet = true;
    return *this;
  }

  // Rules for the field registered last: `.Field("Levels", &T::Levels).MinCount(1)`.
  // A rule the field's type cannot hold is a mistake in the registration, not in a scene.
  ClassBuilder& Required() {
    RuleFits("Required",
             {FieldValue::Kind::Reference, FieldValue::Kind::List, FieldValue::Kind::Text});
    LastField().rule.required = true;
    return *this;
  }
  ClassBuilder& MinCount(int count) {
    RuleFits("MinCount", {FieldValue::Kind::List});
    LastField().rule.minCount = count;
    return *this;
  }
  ClassBuilder& Range(double low, double high) {
    RuleFits("Range", {FieldValue::Kind::Number, FieldValue::Kind::List});
    FieldRule& r = LastField().rule;
    r.hasRange = true;
    r.low = low;
    r.high = high;
    return *this;
  }
  ClassBuilder& IndexInto(const std::string& listField) {
    RuleFits("IndexInto", {FieldValue::Kind::Number, FieldValue::Kind::List});
    LastField().rule.indexInto = listField;
    return *this;
  }

  template <class C>
  ClassBuilder& Op(const std::string& name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.ops.push_back(OpInfo{name, ArgKind::None, false,
                               [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

  template <class C, class A>
  ClassBuilder& Op(const std::string& name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using D = std::decay_t<A>;
    OpInfo op{name, KindOf<D>(), false, nullptr};
    op.call = [fn](Component& c, const Arg& a) {
      if constexpr (std::is_same_v<D, ObjectHandle>) {
        (static_cast<T&>(c).*fn)(std::holds_alternative<ObjectHandle>(a) ? std::get<ObjectHandle>(a)
                                                                         : ObjectHandle());
      } else {
        (static_cast<T&>(c).*fn)(std::holds_alternative<D>(a) ? std::get<D>(a) : D{});
      }
    };
    info_.ops.push_back(std::move(op));
    return *this;
  }

  // An operation that answers with a value, read without an argument: bindings may call it
  // like any other, scripts check what it returns.
  template <class R, class C>
  ClassBuilder& Query(const std::string& name, R (C::*fn)() const) {
    static_assert(std::is_base_of_v<C, T> && !std::is_void_v<R>);
    OpInfo op{name, ArgKind::None, false,
              [fn](Component& c, const Arg&) { (void)(static_cast<T&>(c).*fn)(); }};
    op.result = [fn](Component& c, const Arg&) {
      return Codec<std::decay_t<R>>::Format((static_cast<T&>(c).*fn)());
    };
    info_.ops.push_back(std::move(op));
    return *this;
  }

  // A routine started by its name (so it can be stopped by name).
  template <class C>
  ClassBuilder& Routine(const std::string& name, eng::Routine (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.ops.push_back(OpInfo{name, ArgKind::None, true, [fn, name](Component& c, const Arg&) {
                                 c.StartRoutine((static_cast<T&>(c).*fn)(), name);
                               }});
    return *this;
  }

  template <class V>
  ClassBuilder& Static(const std::string& name, V* variable);

  template <class R, class... A>
  ClassBuilder& ClassOp(const std::string& name, R (*fn)(A...));

 private:
  template <class D>
  static D ArgAs(const Arg& a) {
    return std::holds_alternative<D>(a) ? std::get<D>(a) : D{};
  }
  template <class R, class... A, std::size_t... I>
  static std::string CallWith(R (*fn)(A...), const std::vector<Arg>& args,
                              std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      fn(ArgAs<std::decay_t<A>>(args[I])...);
      return {};
    } else {
      return Codec<std::decay_t<R>>::Format(fn(ArgAs<std::decay_t<A>>(args[I])...));
    }
  }

  FieldInfo& LastField() {
    if (info_.fields.empty())
      throw std::logic_error(info_.name + ": a rule needs a field before it");
    return info_.fields.back();
  }
  void RuleFits(const char* rule, std::initializer_list<FieldValue::Kind> kinds) {
    const FieldInfo& f = LastField();
    for (FieldValue::Kind k : kinds)
      if (f.kind == k) return;
    throw std::logic_error(info_.name + "." + f.name + ": " + rule +
                           " does not apply to a field of this type");
  }

  template <class D>
  static constexpr ArgKind KindOf() {
    if constexpr (std::is_same_v<D, bool>)
      return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>)
      return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
      return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
      return ArgKind::String;
    else {
      static_assert(std::is_same_v<D, ObjectHandle>, "operation argument type not supported");
      return ArgKind::Object;
    }
  }

  Registry& registry_;
  ClassInfo& info_;
};

class Registry {
 public:
  Registry();

  // Registers T under a name; Base must already be registered. "Component", the root of every
  // class, is registered by the constructor with the operation SetEnabled(bool).
  template <class T, class Base = Component>
  ClassBuilder<T> Class(const std::string& name) {
    static_assert(std::is_base_of_v<Base, T>);
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = typeid(T);
    info->base = std::is_same_v<T, Component> ? nullptr : Find(typeid(Base));
    if (!std::is_same_v<T, Component> && !info->base)
      throw std::logic_error("base class of " + name + " is not registered");
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T> &&
                  !std::is_same_v<T, Component>)
      info->create = [](Pool& pool) {
        return ComponentPtr(new (pool.Allocate(sizeof(T))) T(),
                            PoolDelete<Component>{&pool, sizeof(T)});
      };
    info->hooks = HooksOf<T>();
    info->isInstance = [](const Component& c) {
      if constexpr (std::is_same_v<T, Component>) {
        return true;
      } else {
        return dynamic_cast<const T*>(&c) != nullptr;
      }
    };
    ClassInfo& ref = Add(std::move(info));
    return ClassBuilder<T>(*this, ref);
  }

  const ClassInfo* Find(const std::string& name) const;
  const ClassInfo* Find(std::type_index type) const;
  const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }

  void AddStatic(StaticInfo info);
  const StaticInfo* FindStatic(const std::string& qualifiedName) const;
  std::vector<std::string> StaticNames() const;

  // Class-level state. Each variable registered with Static keeps the value it had then (its
  // launch value); every world puts them all back when it is made, and the last world alive when
  // it goes, so each run starts as a fresh process would.
  template <class V>
  void RecordLaunchValue(V* variable) {
    if constexpr (!std::is_const_v<V>)
      resets_.push_back([variable, launch = *variable] { *variable = launch; });
  }
  void ResetClassState() const;
  // Game-wide services bound to each world as it is made and unbound before it goes.
  void OnWorld(std::function<void(World&)> made, std::function<void(World&)> gone);
  void WorldMade(World& world);
  void WorldGone(World& world);
  void AddClassOp(ClassOpInfo info);
  const ClassOpInfo* FindClassOp(const std::string& qualifiedName) const;

 private:
  ClassInfo& Add(std::unique_ptr<ClassInfo> info);

  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::map<std::string, ClassInfo*> byName_;
  std::map<std::type_index, ClassInfo*> byType_;
  std::map<std::string, StaticInfo> statics_;
  std::vector<std::function<void()>> resets_;
  int liveWorlds_ = 0;
  std::vector<std::pair<std::function<void(World&)>, std::function<void(World&)>>> worldHooks_;
  std::map<std::string, ClassOpInfo> classOps_;
};

template <class T>
template <class V>
ClassBuilder<T>& ClassBuilder<T>::Static(const std::string& name, V* variable) {
  using Plain = std::remove_const_t<V>;
  StaticInfo info{info_.name + "." + name,
                  [variable](const Node& n, CodecContext& ctx) {
                    if constexpr (std::is_const_v<V>) {
                      (void)n;
                      (void)ctx;
                      (void)variable;
                      throw ParseError("read-only");
                    } else {
                      Codec<Plain>::Parse(n, *variable, ctx);
                    }
                  },
                  [variable] { return Codec<Plain>::Format(*variable); }};
  if constexpr (detail::IsHandle<Plain>::value) {
    info.object = [variable]() -> SceneObject* {
      if constexpr (std::is_same_v<Plain, ObjectHandle>) {
        return variable->get();
      } else {
        return *variable ? &(*variable)->object() : nullptr;
      }
    };
  }
  registry_.AddStatic(std::move(info));
  registry_.RecordLaunchValue(variable);
  return *this;
}

template <class T>
template <class R, class... A>
ClassBuilder<T>& ClassBuilder<T>::ClassOp(const std::string& name, R (*fn)(A...)) {
  ClassOpInfo op{info_.name + "." + name, {KindOf<std::decay_t<A>>()...}, nullptr};
  op.call = [fn](const std::vector<Arg>& args) {
    if (args.size() != sizeof...(A)) throw ParseError("wrong number of arguments");
    return CallWith(fn, args, std::index_sequence_for<A...>{});
  };
  registry_.AddClassOp(std::move(op));
  return *this;
}

}  // namespace eng
