// A world with the game's classes and the mission framework's fixture scenes in its build list:
// "MainMenu" is the framework menu, "GamePlay" its five-level gameplay scene, "Objectives" the
// objective display.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/app/Settings.h"
#include "engine/classes/EngineClasses.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/ItemSelectionManager.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MainMenuController.h"
#include "game/missions/GameManager.h"
#include "game/missions/GlobalScripts.h"
#include "game/missions/ObjectiveHandler_SG4.h"
#include "game/missions/SoundManager.h"
#include "game/missions/UiController.h"
#include "game/registration.h"
#include "game/services/RewardedVideo.h"
#include "game/services/ShareGame.h"
#include "game/services/ZantivAds.h"
#include "game/state/GameConfiguration.h"
#include "tests/support/GameWorld.h"

namespace missions_test {

inline const std::string kDir = std::string(FD_SOURCE_DIR) + "/tests/game/missions/";
using support::kFrame;

class MissionsWorld : public support::GameWorld {
 public:
  MissionsWorld() { Fresh(); }

  // A new world and store, every class-level variable at its default (for table cases).
  void Fresh() {
    GameWorld::Fresh();
    world->SetBuildList({{"MainMenu", kDir + "FrameworkMenu.yaml"},
                         {"GamePlay", kDir + "FrameworkLevels.yaml"},
                         {"Objectives", kDir + "Objectives.yaml"}});
  }

  // Loads a scene and runs its first frame (the starts).
  void Load(const std::string& name) {
    ASSERT_TRUE(world->LoadSceneNow(name));
    Frames(1);
  }
  // A scene written here, loaded and started.
  void LoadText(const std::string& yaml) {
    ASSERT_TRUE(world->LoadSceneNow(dir.Write("scene.yaml", yaml))) << LastLog();
    Frames(1);
  }

  // Bad scene data is refused by the loader with the field named, or loads and is reported in
  // the log by the class itself; either way nothing crashes. Returns whether it loaded.
  bool LoadBad(const std::string& yaml, const std::string& report) {
    const std::size_t before = world->log().lines().size();
    if (!world->LoadSceneNow(dir.Write("scene.yaml", yaml))) {
      bool named = false;
      for (std::size_t i = before; i < world->log().lines().size(); ++i)
        named = named || world->log().lines()[i].text.find(report) != std::string::npos;
      EXPECT_TRUE(named) << "refused without naming " << report << ": " << LastLog();
      return false;
    }
    Frames(1);
    EXPECT_TRUE(Logged(report)) << LastLog();
    return true;
  }

  bool Exists(std::string_view path) { return world->FindPath(path) != nullptr; }
  bool Active(std::string_view path) { return Obj(path).activeInHierarchy(); }
  bool Click(std::string_view path) { return Comp<eng::Button>(path).Click(); }
};

}  // namespace missions_test
