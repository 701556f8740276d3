/*
 * Works the framework's menu scene through its buttons and a few direct calls, then checks what a
 * player would notice: active panels, label texts, sounds and opened addresses. The first tests
 * cover the menu's panels, the later ones the level map. On the map, CompletedLevels decides which
 * levels open, a click on an open level stores SelectedLevel, and Rewarded marks a video reward
 * that is still to be turned into an opened level. Tests that depend on stored progress at load
 * time write the keys before loading the scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/media/Media.h"
#include "game/frontend/LevelManager.h"
#include "tests/game/missions/MissionsFixture.h"

namespace {

using game::LevelManager;
using game::MainMenuController;
using missions_test::MissionsWorld;

using FrameworkMenu = MissionsWorld;

// Each closing button sits two levels below its panel, as in SettingsPanel/Frame/Close. The panel
// itself must go off while Frame keeps its own active flag; if Frame were switched off instead,
// the panel would come up empty the next time.
TEST_F(FrameworkMenu, ClosingButtonsHideTheirGrandparentPanelOnly) {
  Load("MainMenu");
  struct Case {
    const char* open;  // empty: opened through ShowMsgPanel
    const char* panel;
    const char* close;
  };
  const Case cases[] = {
      {"Canvas/Main/Settings", "Canvas/SettingsPanel", "Canvas/SettingsPanel/Frame/Close"},
      {"Canvas/Main/Privacy", "Canvas/PrivacyPanel", "Canvas/PrivacyPanel/Frame/No"},
      {"Canvas/Main/Rate", "Canvas/RateUsPanel", "Canvas/RateUsPanel/Frame/No"},
      {"Canvas/Main/More", "Canvas/MoreGamesPanel", "Canvas/MoreGamesPanel/Frame/No"},
      {"Canvas/Main/Exit", "Canvas/ExitPanel", "Canvas/ExitPanel/Frame/No"},
      {"", "Canvas/MsgPanel", "Canvas/MsgPanel/Frame/Ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    if (*c.open)
      ASSERT_TRUE(Click(c.open));
    else
      Comp<MainMenuController>("Menu").ShowMsgPanel("Hello");
    ASSERT_TRUE(Active(c.panel));
    // Read after the panel is open, so a sound played by the opening click isn't counted and the
    // one extra play belongs to the closing button.
    const int clicks = Comp<eng::AudioSource>("Sounds/Effects").playCount;
    ASSERT_TRUE(Click(c.close));
    EXPECT_FALSE(Active(c.panel));
    EXPECT_TRUE(Obj(std::string(c.panel) + "/Frame").activeSelf());
    EXPECT_TRUE(Active("Canvas/Main"));
    EXPECT_TRUE(Active("Canvas"));
    EXPECT_EQ(Comp<eng::AudioSource>("Sounds/Effects").playCount, clicks + 1);
  }
  EXPECT_EQ(Comp<eng::Label>("Canvas/MsgPanel/Frame/Text").text, "Hello");
}

TEST_F(FrameworkMenu, ConfirmationsOpenTheirAddressesAndExitQuits) {
  Load("MainMenu");
  ASSERT_TRUE(Click("Canvas/Main/Privacy"));
  ASSERT_TRUE(Click("Canvas/PrivacyPanel/Frame/Yes"));
  ASSERT_TRUE(Click("Canvas/Main/Rate"));
  ASSERT_TRUE(Click("Canvas/RateUsPanel/Frame/Yes"));
  ASSERT_TRUE(Click("Canvas/Main/More"));
  ASSERT_TRUE(Click("Canvas/MoreGamesPanel/Frame/Yes"));
  // The addresses are recorded in the order of the clicks, so each index below matches one
  // confirmation. The market address is built from the application's own package id.
  const auto& opened = world->app().openedURLs();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], "https://example.org/privacy");
  EXPECT_EQ(opened[1], "market://details?id=" + world->app().packageId());
  EXPECT_EQ(opened[2], "https://example.org/games");
  for (const char* panel : {"Canvas/PrivacyPanel", "Canvas/RateUsPanel", "Canvas/MoreGamesPanel"})
    EXPECT_FALSE(Active(panel)) << panel;
  // Checked before the exit panel is used, to show that none of the earlier confirmations asks to
  // quit.
  EXPECT_FALSE(world->app().quitRequested());
  ASSERT_TRUE(Click("Canvas/Main/Exit"));
  ASSERT_TRUE(Click("Canvas/ExitPanel/Frame/Yes"));
  EXPECT_TRUE(world->app().quitRequested());
  EXPECT_FALSE(Active("Canvas/ExitPanel"));
}

TEST_F(FrameworkMenu, LoadingScreenShowsForTwoSecondsBeforeTheLoad) {
  Load("MainMenu");
  Comp<MainMenuController>("Menu").GamePlaySceneName = "GamePlay";
  Comp<MainMenuController>("Menu").ShowLoadingScreen();
  EXPECT_TRUE(Active("Canvas/Loading"));
  EXPECT_TRUE(world->log().Seen("loading "));
  // The wait is bracketed by a margin of two frames: just short of 2 s the menu is still the
  // active scene, and two frames later the gameplay scene has replaced it.
  Seconds(2.0 - 2 * missions_test::kFrame);
  EXPECT_EQ(world->activeSceneName(), "MainMenu");
  EXPECT_FALSE(Logged("loading SCene"));
  Frames(2);
  EXPECT_EQ(world->activeSceneName(), "GamePlay");
  EXPECT_TRUE(world->log().Seen("loading SCene"));
}

TEST_F(FrameworkMenu, ItemPanelSwitchesTheItemViewCameraWithIt) {
  Load("MainMenu");
  auto& menu = Comp<MainMenuController>("Menu");
  EXPECT_FALSE(Active("ItemView"));
  menu.ShowItemSelectionPanel(true);
  EXPECT_TRUE(Active("Canvas/Items"));
  EXPECT_TRUE(Active("ItemView"));
  // The camera object and the item root are separate from the canvas, so the panel's call has to
  // switch them along with it.
  EXPECT_TRUE(Active("ItemRoot"));
  menu.ShowItemSelectionPanel(false);
  EXPECT_FALSE(Active("Canvas/Items"));
  EXPECT_FALSE(Active("ItemView"));
}

TEST_F(FrameworkMenu, ShareAndClicksActSilentlyWithoutTheirComponents) {
  Load("MainMenu");
  world->Destroy(Obj("Sounds"));
  world->Destroy(Obj("Share"));
  Frames(1);
  ASSERT_TRUE(Click("Canvas/Main/Share"));
  ASSERT_TRUE(Click("Canvas/Main/Start"));
  EXPECT_TRUE(Active("Canvas/LevelMap"));
  // Level 1 is locked in a fresh store, so this takes the refusal path, which normally plays a
  // sound. With Sounds gone the video offer must still open.
  Comp<LevelManager>("Canvas/LevelMap").LevelClicked(1);
  EXPECT_TRUE(Active("Canvas/LevelMap/WatchVideo"));
}

class LevelMap : public MissionsWorld {
 protected:
  // Keys that the map reads while starting have to be stored before this call, since it loads the
  // scene and runs its first frame.
  LevelManager& LoadMap() {
    Load("MainMenu");
    return Comp<LevelManager>("Canvas/LevelMap");
  }
};

// A level is open when its index is not above the number of completed levels: with 2 completed,
// level 2 starts and level 3 is refused. The stored 7 is a marker that no row uses as a level, so
// finding it afterwards proves that a refused click wrote nothing.
TEST_F(LevelMap, LocksFollowCompletedLevels) {
  struct Case {
    int completed;
    int level;
    bool starts;
  };
  const Case cases[] = {{0, 0, true}, {0, 1, false}, {2, 2, true}, {2, 3, false}, {1, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "completed " << c.completed << " level " << c.level);
    // Without a new world and store, the selection and the open panels of one row would carry over
    // into the next.
    Fresh();
    SetKey("CompletedLevels", c.completed);
    SetKey("SelectedLevel", 7);
    Load("MainMenu");
    ASSERT_TRUE(Click("Canvas/Main/Start"));
    auto& map = Comp<LevelManager>("Canvas/LevelMap");
    EXPECT_EQ(map.isLevelLocked(c.level), !c.starts);
    EXPECT_EQ(map.currLevelsCompleted, c.completed + 1);
    map.LevelClicked(c.level);
    EXPECT_EQ(Key("SelectedLevel"), c.starts ? c.level : 7);
    EXPECT_EQ(Active("Canvas/Loading"), c.starts);
    EXPECT_EQ(Active("Canvas/LevelMap/WatchVideo"), !c.starts);
    if (!c.starts) {
      EXPECT_EQ(Comp<eng::Label>("Canvas/LevelMap/WatchVideo/Text").text,
                LevelManager::kLockedText);
      EXPECT_EQ(Comp<eng::AudioSource>("Sounds/Effects").clip, "scream");
    }
    // The lock pictures follow the same rule but only from level 1 on. Level 0 keeps its picture
    // although it can be played, so the picture alone doesn't tell whether a level is open.
    map.UnlockCompletedLevels();
    EXPECT_TRUE(Obj("Canvas/LevelMap/Level0/Lock").activeSelf());  // level 0 as the scene has it
    for (int i = 1; i < 3; ++i)
      EXPECT_EQ(Obj("Canvas/LevelMap/Level" + std::to_string(i) + "/Lock").activeSelf(),
                i > c.completed)
          << i;
  }
}

// A pending reward is used up as it is paid: CompletedLevels goes from 0 to 1 and Rewarded back to
// 0, so the second check finds nothing to pay.
TEST_F(LevelMap, PendingRewardOpensExactlyOneLevel) {
  SetKey("Rewarded", 1);
  auto& map = LoadMap();
  map.CheckForRewardedVideo();
  EXPECT_EQ(Key("CompletedLevels"), 1);
  EXPECT_EQ(Key("Rewarded"), 0);
  EXPECT_TRUE(Active("Canvas/MsgPanel"));
  EXPECT_EQ(Comp<eng::Label>("Canvas/MsgPanel/Frame/Text").text,
            "Congrats! You have been rewarded!");
  map.CheckForRewardedVideo();
  EXPECT_EQ(Key("CompletedLevels"), 1);

  // With every level already open the check only says the video is not loaded.
  SetKey("CompletedLevels", 3);
  SetKey("Rewarded", 1);
  Comp<eng::Button>("Canvas/LevelMap/UnlockAll").interactable = false;
  map.CheckForRewardedVideo();
  EXPECT_EQ(Key("CompletedLevels"), 3);
  EXPECT_EQ(Key("Rewarded"), 1);
  EXPECT_TRUE(Comp<eng::Button>("Canvas/LevelMap/UnlockAll").interactable);
  EXPECT_EQ(Comp<eng::Label>("Canvas/MsgPanel/Frame/Text").text, LevelManager::kNotLoadedText);
}

TEST_F(LevelMap, AWatchedUnlockVideoMarksTheRewardAndOpensTheNextLevel) {
  world->settings().Set("ads.profile", "all-ready");
  Load("MainMenu");
  Frames(2);
  ASSERT_TRUE(Click("Canvas/Main/Start"));
  auto& map = Comp<LevelManager>("Canvas/LevelMap");
  map.UnlockCompletedLevels();
  ASSERT_TRUE(Click("Canvas/LevelMap/Level1"));
  ASSERT_TRUE(Click("Canvas/LevelMap/WatchVideo/Watch"));
  EXPECT_FALSE(Active("Canvas/LevelMap/WatchVideo"));
  Frames(2);
  // Starting the video pays nothing. Progress changes only after the video is reported as
  // finished, and the frames that follow let the payout reach both the store and the map.
  EXPECT_EQ(Key("CompletedLevels"), 0);  // nothing before the payout
  Sdk().FinishVideo();
  Frames(2);
  EXPECT_EQ(Key("Coins"), 500);
  EXPECT_EQ(Key("CompletedLevels"), 1);
  EXPECT_EQ(Key("Rewarded"), 0);
  EXPECT_FALSE(Obj("Canvas/LevelMap/Level1/Lock").activeSelf());
  EXPECT_EQ(Comp<eng::Label>("Canvas/LevelMap/Coins").text, "500");
  // A later coin change is not another reward.
  map.SetCoins(10);
  Frames(2);
  EXPECT_EQ(Key("CompletedLevels"), 1);
}

TEST_F(LevelMap, FirstPlayRewardAndCoinChanges) {
  SetKey("Coins", 70);
  auto& map = LoadMap();
  map.FirstTimeRewarding();
  EXPECT_EQ(Key("Coins"), 570);
  EXPECT_EQ(Key("FirstTimePlayed"), 1);
  EXPECT_EQ(Comp<eng::Label>("Canvas/MsgPanel/Frame/Text").text,
            "Congrats! You have been awarded 500 coins for playing it first time!");
  EXPECT_EQ(Comp<eng::Label>("Canvas/LevelMap/Coins").text, "570");
  // The argument is added to the balance, which may go below zero: 570 - 600 = -30 in the store,
  // the field and the label alike.
  map.SetCoins(-600);
  EXPECT_EQ(Key("Coins"), -30);
  EXPECT_EQ(map.currentCoins, -30);
  EXPECT_EQ(Comp<eng::Label>("Canvas/LevelMap/Coins").text, "-30");
}

// The loader may refuse the scene or the map may report the empty list itself. LoadBad checks the
// message in both cases, and the calls below make sense only if the scene was loaded.
TEST_F(LevelMap, AnEmptyLevelListIsReportedAndClicksDoNotCrash) {
  if (!LoadBad(R"(
objects:
  - name: Map
    components: [{type: LevelManager}]
)",
               "'Levels'"))
    return;
  auto& map = Comp<LevelManager>("Map");
  map.UnlockCompletedLevels();
  map.LevelClicked(0);
  map.OnWatchBtnClick();
  EXPECT_EQ(Key("SelectedLevel"), 0);
}

}  // namespace
