/*
 * Turns a world into text and hashes that text. DumpWorld appends a block for each object it
 * visits, then the store, the time scale and the active scene; StateHash runs over the finished
 * string, so whatever alters the dump's wording or layout alters the hash too.
 */
#include "player/runner/Dump.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/world/World.h"

namespace runner {

// One line per value, whatever a text field holds.
std::string OneLine(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

namespace {

std::size_t DepthOf(const eng::SceneObject& o) {
  std::size_t depth = 0;
  for (const eng::SceneObject* p = o.parent(); p; p = p->parent()) ++depth;
  return depth;
}

void DumpObject(const eng::SceneObject& o, std::string& out) {
  // Two spaces for each ancestor, so a grandchild of a root object starts at column 4.
  const std::string indent(2 * DepthOf(o), ' ');
  const glm::vec3 p = o.transform().position();
  out += indent + o.name();
  if (o.tag() != "Untagged") out += " [" + o.tag() + "]";
  // The object's own flag, then the effective one: "true/false" is an object switched on beneath
  // an inactive ancestor.
  out += std::string(" active=") + (o.activeSelf() ? "true" : "false") + "/" +
         (o.activeInHierarchy() ? "true" : "false");
  out += " pos=(" + eng::FormatFloat(p.x) + ", " + eng::FormatFloat(p.y) + ", " +
         eng::FormatFloat(p.z) + ")\n";
  for (const auto& c : o.components()) {
    out += indent + "  - " + c->typeName() + (c->enabled() ? " (enabled)" : " (disabled)") + "\n";
    std::vector<const eng::ClassInfo*> chain;
    for (const eng::ClassInfo* info = c->classInfo(); info; info = info->base)
      chain.push_back(info);
    // The chain was gathered from the class up to its base; walking it backwards prints inherited
    // fields first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      for (const eng::FieldInfo& f : (*it)->fields)
        if (!f.shownWhenSet || !f.read(*c).empty)
          out += indent + "      " + f.name + ": " + OneLine(f.format(*c)) + "\n";
  }
}

}  // namespace

std::string DumpWorld(eng::World& world) {
  std::string out = "--- dump ---\n";
  world.ForEachObject([&](eng::SceneObject& o) { DumpObject(o, out); });
  out += "store:\n";
  for (const auto& [key, value] : world.store().Entries())
    out += "  " + key + " = " + OneLine(value) + "\n";
  out += "timescale: " + eng::FormatFloat(world.timeScale()) + "\n";
  out += "scene: " + world.activeSceneName() + "\n";
  out += "--- end dump ---\n";
  return out;
}

}  // namespace runner

namespace runner {

std::string StateHash(eng::World& world) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  // Unsigned, since a negative char would be sign-extended and flip the upper bits of h.
  for (unsigned char c : DumpWorld(world)) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // Sixteen digits and the terminating zero.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

}  // namespace runner
