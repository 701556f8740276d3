// Every behaviour the game registers is placed in some scene of the game: a class that no scene
// file names is content nobody meets.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/classes/EngineClasses.h"
#include "engine/core/Registry.h"
#include "engine/core/Yaml.h"
#include "game/registration.h"

namespace {

namespace fs = std::filesystem;

// Every value of a `type` key, wherever it stands: objects, templates and their children.
void CollectTypes(const eng::Node& node, std::set<std::string>& out) {
  if (node.IsMap()) {
    for (std::size_t i = 0; i < node.size(); ++i) {
      if (node.key(i).text() == "type" && node.value(i).IsScalar())
        out.insert(node.value(i).text());
      CollectTypes(node.value(i), out);
    }
  } else if (node.IsSequence()) {
    for (const eng::Node& item : node.items()) CollectTypes(item, out);
  }
}

std::set<std::string> SceneTypes() {
  std::set<std::string> types;
  const fs::path dir = fs::path(FD_SOURCE_DIR) / "scenes";
  for (const auto& file : fs::recursive_directory_iterator(dir))  // templates/ included
    if (file.path().extension() == ".yaml") {
      eng::Node root;
      const std::string error = eng::LoadYamlFile(file.path().string(), eng::YamlLimits{}, root);
      EXPECT_EQ(error, "");
      CollectTypes(root, types);
    }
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
