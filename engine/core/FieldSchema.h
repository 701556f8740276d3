// The JSON Schema of one field type, as scene files write it, for editors (`--schema`). A codec
// may say its own with `static std::string Schema()`; otherwise the type decides. The loader
// stays the judge: a schema is as strict as it can be without refusing what the loader takes.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Codec.h"

namespace eng {

// `text` as a JSON string literal.
std::string JsonQuote(std::string_view text);

namespace schema {

template <class F, class = void>
struct HasCodecSchema : std::false_type {};
template <class F>
struct HasCodecSchema<F, std::void_t<decltype(Codec<F>::Schema())>> : std::true_type {};

template <class F>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};
template <class F>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};

inline std::string NumberList(int n) {
  const std::string count = std::to_string(n);
  return R"({"type": "array", "items": {"type": "number"}, "minItems": )" + count +
         R"(, "maxItems": )" + count + "}";
}

template <class F>
std::string Of();

// Any value, or any text inside it, may be a setting reference ("${setting:KEY}"), read when the
// scene loads.
inline std::string OrSettingRef(const std::string& schema) {
  return R"({"anyOf": [)" + schema + R"(, {"$ref": "#/$defs/settingRef"}]})";
}

template <class R>
std::string RecordOf() {
  std::string props;
  std::apply(
      [&](const auto&... f) {
        ((props += (props.empty() ? "" : ", ") + JsonQuote(f.name) + ": " +
                   Of<std::remove_cv_t<
                       std::remove_reference_t<decltype(std::declval<R&>().*(f.member))>>>()),
         ...);
      },
      RecordFields<R>::fields);
  return R"({"type": "object", "additionalProperties": false, "properties": {)" + props + "}}";
}

template <class F>
std::string Plain() {
  if constexpr (HasCodecSchema<F>::value) {
    return Codec<F>::Schema();
  } else if constexpr (std::is_same_v<F, bool>) {
    // The loader also takes yes/no and on/off, which YAML readers see as texts.
    return R"({"type": ["boolean", "string"]})";
  } else if constexpr (std::is_integral_v<F>) {
    return R"({"type": "integer"})";
  } else if constexpr (std::is_floating_point_v<F>) {
    return R"({"type": "number"})";
  } else if constexpr (std::is_same_v<F, std::string>) {
    // Any scalar is a text to the loader; null is the empty text.
    return R"({"type": ["string", "number", "boolean", "null"]})";
  } else if constexpr (std::is_same_v<F, glm::vec2>) {
    return NumberList(2);
  } else if constexpr (std::is_same_v<F, glm::vec3> || std::is_same_v<F, glm::quat>) {
    return NumberList(3);  // rotations are Euler angles
  } else if constexpr (std::is_same_v<F, glm::vec4>) {
    return NumberList(4);
  } else if constexpr (IsHandle<F>::value) {
    return R"({"$ref": "#/$defs/path"})";
  } else if constexpr (IsVector<F>::value) {
    return R"({"type": ["array", "null"], "items": )" + Of<typename F::value_type>() + "}";
  } else if constexpr (std::is_enum_v<F>) {
    std::string names;
    for (const auto& n : EnumNames<F>::names) names += (names.empty() ? "" : ", ") + JsonQuote(n);
    return R"({"anyOf": [{"enum": [)" + names +
           R"(]}, {"type": "integer", "minimum": 0, "maximum": )" +
           std::to_string(std::size(EnumNames<F>::names) - 1) + "}]}";
  } else if constexpr (HasRecordFields<F>::value) {
    return RecordOf<F>();
  } else {
    return "{}";
  }
}

template <class F>
std::string Of() {
  if constexpr (std::is_same_v<F, std::string> || IsHandle<F>::value)
    return Plain<F>();  // texts already
  else
    return OrSettingRef(Plain<F>());
}

}  // namespace schema
}  // namespace eng
