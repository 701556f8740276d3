// A world with the game's classes and the front-end fixture scenes in its build list.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/classes/EngineClasses.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/world/World.h"
#include "game/frontend/Character_Selection.h"
#include "game/frontend/LevelSelectionHandler.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Player_Selection.h"
#include "game/registration.h"
#include "game/state/GameConfiguration.h"
#include "tests/support/Support.h"

namespace frontend_test {

inline const std::string kDir = std::string(FD_SOURCE_DIR) + "/tests/game/frontend/";
constexpr double kFrame = 1.0 / 60;

class FrontendWorld : public testing::Test {
 public:
  FrontendWorld() {
    support::RegisterClasses(reg);
    MakeWorld(nullptr);
  }

  // A new world on the given store (in memory when null), as after a restart of the game.
  void MakeWorld(std::unique_ptr<eng::KeyValueStore> store) {
    world.reset();
    world = support::MakeWorld(reg, std::move(store));
    world->SetBuildList({{"Splash", kDir + "Splash.yaml"},
                         {"MainMenu", kDir + "MainMenu.yaml"},
                         {"GamePlay", kDir + "Stub.yaml"}});
  }

  // Loads the menu and runs its first frame (the starts).
  void LoadMenu() {
    ASSERT_TRUE(world->LoadSceneNow("MainMenu"));
    Frames(1);
  }

  void Frames(int n) { support::RunFrames(*world, n, kFrame); }
  void Seconds(double s) { support::RunSeconds(*world, s, kFrame); }

  // Objects by path from a root, inactive ones included.
  eng::SceneObject& Obj(std::string_view path) {
    std::string_view root = path.substr(0, path.find('/'));
    for (auto& r : world->roots())
      if (r->name() == root) {
        if (root.size() == path.size()) return *r;
        if (eng::SceneObject* o = r->FindChild(path.substr(root.size() + 1))) return *o;
      }
    throw std::runtime_error("no object " + std::string(path));
  }
  template <class T>
  T& Comp(std::string_view path) {
    T* c = Obj(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + std::string(path));
    return *c;
  }
  bool Active(std::string_view path) { return Obj(path).activeInHierarchy(); }
  bool ActiveSelf(std::string_view path) { return Obj(path).activeSelf(); }

  int Key(const std::string& key) { return world->store().GetInt(key, 0); }
  void SetKey(const std::string& key, int v) { world->store().SetInt(key, v); }

  eng::Registry reg;
  std::unique_ptr<eng::World> world;
};

using support::TempDir;

}  // namespace frontend_test
