/*
 * Loads the active scene's file into the running world a second time and returns an error text or
 * nothing. The places of the player and the cameras are noted by path before the load and written
 * back only after it succeeds, so a path that no longer exists is skipped.
 */
#include "player/runner/Reload.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/world/World.h"

namespace runner {

namespace {

struct Kept {
  std::string path;
  glm::vec3 position;
  glm::quat rotation;
};

// What the designer is looking from and at: the player and every camera.
bool Keeps(const eng::SceneObject& o) {
  if (o.tag() == "Player" || o.tag() == "MainCamera") return true;
  for (const auto& c : o.components())
    if (dynamic_cast<const eng::Camera*>(c.get())) return true;
  return false;
}

}  // namespace

std::string ReloadActiveScene(eng::World& world) {
  const std::string file = world.activeSceneFile();
  if (file.empty()) return "no scene is loaded";
  std::vector<Kept> kept;
  world.ForEachActive([&](eng::SceneObject& o) {
    if (Keeps(o)) kept.push_back({o.path(), o.transform().position(), o.transform().rotation()});
  });
  const std::size_t before = world.log().lines().size();
  if (!world.LoadSceneNow(file)) {
    const auto& lines = world.log().lines();
    // Looks only at lines added by this load, newest first: with 10 lines before and 13 now,
    // entries 12, 11 and 10 are tried.
    for (std::size_t i = lines.size(); i > before; --i)
      if (lines[i - 1].kind == eng::Log::Kind::Error) return lines[i - 1].text;
    return file + ": the scene did not load";
  }
  for (const Kept& k : kept)
    if (eng::SceneObject* o = world.FindPath(k.path)) {
      o->transform().SetPosition(k.position);
      o->transform().SetRotation(k.rotation);
    }
  return {};
}

}  // namespace runner
