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
#include "tests/support/GameWorld.h"

namespace frontend_test {

inline const std::string kDir = std::string(FD_SOURCE_DIR) + "/tests/game/frontend/";
using support::kFrame;

class FrontendWorld : public support::GameWorld {
 public:
  FrontendWorld() { MakeWorld(nullptr); }

  // A new world on the given store (in memory when null), as after a restart of the game.
  void MakeWorld(std::unique_ptr<eng::KeyValueStore> store) {
    Fresh(std::move(store));
    world->SetBuildList({{"Splash", kDir + "Splash.yaml"},
                         {"MainMenu", kDir + "MainMenu.yaml"},
                         {"GamePlay", kDir + "Stub.yaml"}});
  }

  // Loads the menu and runs its first frame (the starts).
  void LoadMenu() {
    ASSERT_TRUE(world->LoadSceneNow("MainMenu"));
    Frames(1);
  }

  bool Active(std::string_view path) { return Obj(path).activeInHierarchy(); }
  bool ActiveSelf(std::string_view path) { return Obj(path).activeSelf(); }
};

using support::TempDir;

}  // namespace frontend_test
