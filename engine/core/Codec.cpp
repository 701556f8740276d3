#include "engine/core/Codec.h"

#include <charconv>

#include "engine/core/Compat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace eng {

std::string FormatFloat(double v) {
  // Shortest text that reads back as the same float, and integral values without a fraction,
  // so dumps are stable and readable.
  if (v == 0) return "0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
  return std::string(buf, r.ptr);
}

std::string PathOf(const SceneObject* o) {
  return o ? o->path() : "null";
}

SceneObject* ResolvePath(const YAML::Node& n, CodecContext& ctx) {
  if (!n || n.IsNull()) return nullptr;
  if (!n.IsScalar()) throw ParseError("expected an object path");
  const std::string& path = n.Scalar();
  if (path.empty() || path == "null") return nullptr;
  SceneObject* o = ctx.resolver ? ctx.resolver->FindObject(path) : nullptr;
  if (!o) throw ParseError("no object at path '" + path + "'");
  return o;
}

Component* FindComponentOn(SceneObject& o, bool (*match)(const Component&)) {
  for (auto& c : o.components())
    if (match(*c)) return c.get();
  return nullptr;
}

void Codec<glm::quat>::Parse(const YAML::Node& n, glm::quat& q, CodecContext& ctx) {
  glm::vec3 e;
  Codec<glm::vec3>::Parse(n, e, ctx);
  q = Transform::FromEuler(e);
}

std::string Codec<glm::quat>::Format(const glm::quat& q) {
  return Codec<glm::vec3>::Format(Transform::ToEuler(q));
}

void Codec<ObjectHandle>::Parse(const YAML::Node& n, ObjectHandle& h, CodecContext& ctx) {
  SceneObject* o = ResolvePath(n, ctx);
  h = o ? o->handle() : ObjectHandle();
}

}  // namespace eng
