// Codecs read field values from scene-file nodes and format them for dumps and expectations.
// References are written as object paths from the scene root and resolved through the context.
#pragma once

#include <array>
#include <cmath>
#include <cstdio>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Node.h"

namespace eng {

class Registry;
class SceneObject;

struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Finds objects by path while a scene is built or a script runs.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  virtual SceneObject* FindObject(const std::string& path) = 0;
  // The path as messages name it: from the scene root, also for a path written relative to
  // something; empty for one that climbs above the root.
  virtual std::string AbsolutePath(const std::string& path) { return path; }
};

struct CodecContext {
  const Registry* registry = nullptr;
  RefResolver* resolver = nullptr;
  // The project's assets folder while a scene loads, for fields that name files in it.
  const std::string* assetsFolder = nullptr;
  // Problems that do not refuse the scene (a file it names is not there yet); the loader reports
  // each at the field's line.
  std::vector<std::string>* notes = nullptr;
};

std::string FormatFloat(double v);
// `text` in double quotes, with quotes, backslashes, newlines and tabs escaped. Json escapes the
// other control characters as \u00XX; Message (text for people) writes \r, and the other control
// characters and DEL as \xXX.
enum class QuoteStyle { Json, Message };
std::string QuoteText(std::string_view text, QuoteStyle style);
std::string PathOf(const SceneObject* o);
SceneObject* ResolvePath(const Node& n, CodecContext& ctx);  // null node -> nullptr
Component* FindComponentOn(SceneObject& o, bool (*match)(const Component&));

// Names of an enumeration's values, for scene files; specialise with a static `names` array.
template <class E>
struct EnumNames;

template <class T, class = void>
struct Codec;

// Scalar readers; each refuses what is not wholly its kind, and numbers that do not fit.
bool ReadBool(std::string_view text, bool& v);
bool ReadInt(std::string_view text, int& v);
bool ReadNumber(std::string_view text, double& v);  // may be infinite: callers refuse that
bool IsValidUtf8(std::string_view text);
// Reads one UTF-8 sequence at text[i] and steps past it; false for anything malformed (overlong,
// surrogate, beyond U+10FFFF, cut short).
bool NextCodePoint(std::string_view text, std::size_t& i, char32_t& cp);
bool LooksIntegral(std::string_view text);  // digits with an optional sign, of any length
// "expected <what>", with the scalar as written when there is one.
ParseError Expected(const Node& n, const std::string& what);

template <>
struct Codec<bool> {
  static void Parse(const Node& n, bool& v, CodecContext&) {
    if (!n.IsScalar() || !ReadBool(n.text(), v)) throw Expected(n, "true or false");
  }
  static std::string Format(bool v) { return v ? "true" : "false"; }
};
template <>
struct Codec<int> {
  static void Parse(const Node& n, int& v, CodecContext&) {
    if (!n.IsScalar() || !ReadInt(n.text(), v))
      throw Expected(
          n, LooksIntegral(n.text()) ? "an integer from -2147483648 to 2147483647" : "an integer");
  }
  static std::string Format(int v) { return std::to_string(v); }
};
template <>
struct Codec<float> {
  static void Parse(const Node& n, float& v, CodecContext&) {
    double d = 0;
    if (!n.IsScalar() || !ReadNumber(n.text(), d)) throw Expected(n, "a number");
    if (!std::isfinite(d) || std::fabs(d) > 3.4028234663852886e38)
      throw Expected(n, "a finite number within the range of a float");
    v = static_cast<float>(d);
  }
  static std::string Format(float v) { return FormatFloat(v); }
};
template <>
struct Codec<double> {
  static void Parse(const Node& n, double& v, CodecContext&) {
    if (!n.IsScalar() || !ReadNumber(n.text(), v)) throw Expected(n, "a number");
    if (!std::isfinite(v)) throw Expected(n, "a finite number");
  }
  static std::string Format(double v) { return FormatFloat(v); }
};
template <>
struct Codec<std::string> {
  static void Parse(const Node& n, std::string& v, CodecContext&) {
    if (n.IsNull()) {
      v.clear();
      return;
    }
    if (!n.IsScalar()) throw Expected(n, "a text");
    if (!IsValidUtf8(n.text())) throw ParseError("a text that is not valid UTF-8");
    v = n.text();
  }
  static std::string Format(const std::string& v) { return "\"" + v + "\""; }
};

template <int N>
struct VecCodec {
  template <class V>
  static void Parse(const Node& n, V& v, CodecContext& ctx) {
    if (!n.IsSequence() || n.size() != N)
      throw ParseError("expected a list of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) Codec<float>::Parse(n[i], v[i], ctx);
  }
  template <class V>
  static std::string Format(const V& v) {
    std::string s = "[";
    for (int i = 0; i < N; ++i) s += (i ? ", " : "") + FormatFloat(v[i]);
    return s + "]";
  }
};
template <>
struct Codec<glm::vec2> : VecCodec<2> {};
template <>
struct Codec<glm::vec3> : VecCodec<3> {};
template <>
struct Codec<glm::vec4> : VecCodec<4> {};

// Rotations are written as Euler angles in degrees.
template <>
struct Codec<glm::quat> {
  static void Parse(const Node& n, glm::quat& q, CodecContext& ctx);
  static std::string Format(const glm::quat& q);
};

template <>
struct Codec<ObjectHandle> {
  static void Parse(const Node& n, ObjectHandle& h, CodecContext& ctx);
  static std::string Format(const ObjectHandle& h) { return h ? PathOf(h.get()) : "null"; }
};

// A reference to a component: the path of its object; the object must carry one of that type.
template <class T>
struct Codec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Parse(const Node& n, Handle<T>& h, CodecContext& ctx) {
    SceneObject* o = ResolvePath(n, ctx);
    if (!o) {
      h = Handle<T>();
      return;
    }
    Component* c = FindComponentOn(
        *o, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    if (!c) throw ParseError("object '" + n.text() + "' has no component of the referenced type");
    h = static_cast<T*>(c)->template HandleAs<T>();
  }
  static std::string Format(const Handle<T>& h) { return h ? PathOf(&h->object()) : "null"; }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Parse(const Node& n, std::vector<T>& v, CodecContext& ctx) {
    if (n.IsNull()) {
      v.clear();
      return;
    }
    if (!n.IsSequence()) throw ParseError("expected a list");
    std::vector<T> out(n.size());
    for (std::size_t i = 0; i < n.size(); ++i) {
      try {
        Codec<T>::Parse(n[i], out[i], ctx);
      } catch (const ParseError& e) {
        throw ParseError("entry " + std::to_string(i) + ": " + e.what());
      }
    }
    v = std::move(out);
  }
  static std::string Format(const std::vector<T>& v) {
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Codec<T>::Format(v[i]);
    return s + "]";
  }
};

// Enumerations: by name (with EnumNames<E>) or by number.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Parse(const Node& n, E& v, CodecContext&) {
    if (!n.IsScalar()) throw ParseError("expected an enumeration value");
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < std::size(names); ++i)
      if (n.text() == names[i]) {
        v = static_cast<E>(i);
        return;
      }
    int i = 0;
    if (!ReadInt(n.text(), i)) throw ParseError("unknown value '" + n.text() + "'");
    if (i < 0 || i >= static_cast<int>(std::size(names)))
      throw ParseError("value " + std::to_string(i) + " out of range");
    v = static_cast<E>(i);
  }
  static std::string Format(E v) {
    const auto& names = EnumNames<E>::names;
    auto i = static_cast<std::size_t>(v);
    return i < std::size(names) ? std::string(names[i]) : std::to_string(i);
  }
};

// Plain records (a struct of fields) in scene files, written as mappings. Specialise
// RecordFields<R> with `static constexpr auto fields = std::make_tuple(RecordField("a", &R::a),
// ...);`
template <class R, class F>
struct RecordField {
  // A constructor, not only aggregate initialisation, so `RecordField("a", &R::a)` works on
  // every supported compiler.
  constexpr RecordField(const char* n, F R::*m) : name(n), member(m) {}
  const char* name;
  F R::*member;
};
template <class R, class F>
RecordField(const char*, F R::*) -> RecordField<R, F>;

template <class R>
struct RecordFields;
template <class R, class = void>
struct HasRecordFields : std::false_type {};
template <class R>
struct HasRecordFields<R, std::void_t<decltype(RecordFields<R>::fields)>> : std::true_type {};

template <class R>
struct Codec<R, std::enable_if_t<HasRecordFields<R>::value>> {
  static void Parse(const Node& n, R& r, CodecContext& ctx) {
    if (!n.IsMap()) throw ParseError("expected a mapping of fields");
    R out{};
    for (std::size_t e = 0; e < n.size(); ++e) {
      const std::string& key = n.key(e).text();
      bool found = false;
      std::apply(
          [&](const auto&... f) {
            (([&] {
               if (!found && key == f.name) {
                 found = true;
                 try {
                   Codec<std::remove_cv_t<std::remove_reference_t<decltype(out.*(f.member))>>>::
                       Parse(n.value(e), out.*(f.member), ctx);
                 } catch (const ParseError& e) {
                   throw ParseError(key + ": " + e.what());
                 }
               }
             }()),
             ...);
          },
          RecordFields<R>::fields);
      if (!found) throw ParseError("unknown field '" + key + "'");
    }
    r = std::move(out);
  }
  static std::string Format(const R& r) {
    std::string s = "{";
    bool first = true;
    std::apply(
        [&](const auto&... f) {
          ((s += (first ? "" : ", ") + std::string(f.name) + ": " +
                 Codec<std::remove_cv_t<std::remove_reference_t<decltype(r.*(f.member))>>>::Format(
                     r.*(f.member)),
            first = false),
           ...);
        },
        RecordFields<R>::fields);
    return s + "}";
  }
};

}  // namespace eng
