// A world with the gameplay fixture scene loaded, and helpers to step it and look objects up.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/classes/EngineClasses.h"
#include "engine/core/Registry.h"
#include "engine/kits/Kits.h"
#include "engine/kits/NavigationMarkerSystem.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/Character_Selection.h"
#include "game/frontend/LevelSelectionHandler.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Player_Selection.h"
#include "game/gameplay/Game_Controller.h"
#include "game/gameplay/Timer.h"
#include "game/registration.h"
#include "game/state/GameConfiguration.h"
#include "game/tasks/Conversation_Handler.h"
#include "game/tasks/Door_Action.h"
#include "tests/support/GameWorld.h"

namespace hubtest {

inline std::string FixtureFile(const std::string& name) {
  return std::string(FD_SOURCE_DIR) + "/tests/game/gameplay/" + name;
}

class HubTest : public support::GameWorld {
 protected:
  void SetUp() override {
    world->SetBuildList(
        {{"MainMenu", FixtureFile("HubMenu.yaml")}, {"GamePlay", FixtureFile("GamePlay.yaml")}});
  }

  // Loads the gameplay fixture with these carry-over choices; wakes run, starts are pending.
  void Load(int level, int vehicle = 0, int character = 0) {
    game::LevelSelectionHandler::Level_No = level;
    game::Character_Selection::character_no = vehicle;
    game::Player_Selection::character_no = character;
    ASSERT_TRUE(world->LoadSceneNow("GamePlay")) << LastError();
  }
  // Loads, runs the start-up frame, skips the cutscene and starts the level.
  void Play(int level, int vehicle = 0, int character = 0) {
    Load(level, vehicle, character);
    Frames(1);
    hub().skip();
    hub().Game_Start();
  }

  // Loads a scene written out from text, for cases the fixture does not hold.
  void LoadText(const std::string& text, const std::string& fileName) {
    ASSERT_TRUE(world->LoadSceneNow(dir.Write(fileName, text))) << LastError();
  }

  game::Game_Controller& hub() {
    auto* h = game::Game_Controller::instance.get();
    EXPECT_NE(h, nullptr);
    return *h;
  }
  bool Active(const std::string& path) { return Obj(path).activeSelf(); }
  bool Shown(const std::string& path) { return Obj(path).activeInHierarchy(); }
};

inline bool Near(glm::vec3 a, glm::vec3 b) {
  return glm::length(a - b) < 1e-3f;
}
inline bool SameRotation(glm::quat a, glm::quat b) {
  return std::abs(glm::dot(a, b)) > 1.0f - 1e-4f;
}

}  // namespace hubtest
