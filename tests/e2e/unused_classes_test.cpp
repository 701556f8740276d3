// Every behaviour the game registers is placed in some scene of the game: a class that no scene
// file names is content nobody meets.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/EngineClasses.h"
#include "engine/core/Registry.h"
#include "game/registration.h"

namespace {

namespace fs = std::filesystem;

// Every value of a `type` key, wherever it stands: objects, templates and their children.
void CollectTypes(const YAML::Node& node, std::set<std::string>& out) {
  if (node.IsMap()) {
    for (const auto& entry : node) {
      if (entry.first.IsScalar() && entry.first.Scalar() == "type" && entry.second.IsScalar())
        out.insert(entry.second.Scalar());
      CollectTypes(entry.second, out);
    }
  } else if (node.IsSequence()) {
    for (const auto& item : node) CollectTypes(item, out);
  }
}

std::set<std::string> SceneTypes() {
  std::set<std::string> types;
  const fs::path dir = fs::path(FD_SOURCE_DIR) / "scenes";
  for (const auto& file : fs::directory_iterator(dir))
    if (file.path().extension() == ".yaml")
      CollectTypes(YAML::LoadFile(file.path().string()), types);
  return types;
}

// The game's own behaviours: what the game adds to a registry that holds the runtime's, less the
// holders of class-level state only (no fields, operations or hooks), which no scene places.
std::set<std::string> GameClasses() {
  eng::Registry runtime;
  eng::RegisterEngineClasses(runtime);
  std::set<std::string> engineNames;
  for (const auto& c : runtime.classes()) engineNames.insert(c->name);

  eng::Registry all;
  eng::RegisterEngineClasses(all);
  game::RegisterGameClasses(all);
  std::set<std::string> names;
  for (const auto& c : all.classes())
    if (c->create && !engineNames.count(c->name) &&
        !(c->fields.empty() && c->ops.empty() && c->hooks == 0))
      names.insert(c->name);
  return names;
}

TEST(UnusedClasses, EveryGameClassAppearsInSomeScene) {
  const std::set<std::string> placed = SceneTypes();
  const std::set<std::string> classes = GameClasses();
  ASSERT_FALSE(classes.empty());

  std::string unused;
  for (const auto& name : classes)
    if (!placed.count(name)) unused += (unused.empty() ? "" : ", ") + name;
  EXPECT_TRUE(unused.empty()) << "classes in no scene file: " << unused;
}

}  // namespace
