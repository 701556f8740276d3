// Class-level state belongs to a run: every world starts from the values the process started
// with, and the game's store accessors use the store of the world being run.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/frontend/LevelSelectionHandler.h"
#include "game/frontend/MainMenu.h"
#include "game/gameplay/Game_Controller.h"
#include "game/missions/GlobalScripts.h"
#include "game/services/RewardedVideo.h"
#include "game/services/ZantivAds.h"
#include "game/state/GameConfiguration.h"
#include "game/tasks/Door_Action.h"
#include "game/tasks/Walk_Handler.h"
#include "tests/support/Support.h"

namespace {

std::map<std::string, std::string> ClassState(const eng::Registry& reg) {
  std::map<std::string, std::string> out;
  for (const std::string& name : reg.StaticNames()) out[name] = reg.FindStatic(name)->format();
  return out;
}

TEST(ClassState, TwoWorldsOneAfterTheOtherStartFromTheSameState) {
  eng::Registry reg;
  support::RegisterClasses(reg);
  auto world = support::MakeWorld(reg);
  const auto atLaunch = ClassState(reg);

  // A run that changes a variable of every game folder, and publishes instances.
  auto& obj = world->CreateObject("Door");
  auto& door = obj.AddComponent<game::Door_Action>();
  auto& video = obj.AddComponent<game::RewardedVideo>();
  game::Door_Action::instance = door.HandleAs<game::Door_Action>();
  game::RewardedVideo::instance = video.HandleAs<game::RewardedVideo>();
  game::LevelSelectionHandler::Level_No = 3;                // frontend
  game::MainMenu::IsSoundOff = true;                        // frontend
  game::Game_Controller::isfailed = true;                   // gameplay
  game::Walk_Handler::IsMove = true;                        // tasks
  game::GlobalScripts::CurrLevelIndex = 4;                  // missions
  game::ZantivAds::FBIns_Loaded = true;                     // services
  game::GameConfiguration::SetIntegerKeyValue("Coins", 7);  // state: the first world's store
  EXPECT_EQ(world->store().GetInt("Coins", 0), 7);
  EXPECT_NE(ClassState(reg), atLaunch);

  auto gone = std::move(world);
  gone.reset();
  auto second = support::MakeWorld(reg);
  EXPECT_EQ(ClassState(reg), atLaunch);
  EXPECT_EQ(game::LevelSelectionHandler::Level_No, 0);
  EXPECT_FALSE(game::Game_Controller::isfailed);
  EXPECT_FALSE(game::Walk_Handler::IsMove);
  EXPECT_EQ(game::GlobalScripts::CurrLevelIndex, 0);
  EXPECT_FALSE(game::ZantivAds::FBIns_Loaded);
  EXPECT_FALSE(game::Door_Action::instance);
  EXPECT_EQ(game::GameConfiguration::GetIntegerKeyValue("Coins"), 0);
  game::GameConfiguration::SetIntegerKeyValue("Coins", 2);
  EXPECT_EQ(second->store().GetInt("Coins", 0), 2);
}

// A world made while another is alive takes the store over; the first one going neither unbinds
// the second's store nor resets the state the second is running with.
TEST(ClassState, TheStoreAndStateStayWithTheNewestWorld) {
  eng::Registry reg;
  support::RegisterClasses(reg);
  auto first = support::MakeWorld(reg);
  auto second = support::MakeWorld(reg);
  game::LevelSelectionHandler::Level_No = 2;
  first.reset();
  EXPECT_EQ(game::LevelSelectionHandler::Level_No, 2);
  game::GameConfiguration::SetIntegerKeyValue("Gems", 5);
  EXPECT_EQ(second->store().GetInt("Gems", 0), 5);
  second.reset();
  EXPECT_EQ(game::GameConfiguration::GetIntegerKeyValue("Gems"), 0);  // nothing bound
}

}  // namespace
