/*
 * Drives the level screen's handler directly, as its buttons would, and judges the outcome by the
 * stored keys, the active flags of scene objects and the static Level_No. Each test goes through
 * OpenLevelScreen(), which has to write the keys before the menu loads so that the starts find
 * them. A purchase needs a selection before it, because buying acts on the level selected last.
 * Loops over cases reload the menu in one world, so the store carries over and each case writes
 * its keys again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Ui.h"
#include "tests/game/frontend/FrontendFixture.h"

namespace {

using frontend_test::FrontendWorld;
using game::LevelSelectionHandler;

// Fixture prices by level: 0, 500, 1000, 1500, 2000.
class LevelScreen : public FrontendWorld {
 protected:
  // The menu with the level screen shown, as after the vehicle screen's select button.
  void OpenLevelScreen(int unlockedKey, int coins) {
    // Without this key the menu's first-launch grant would replace the given coins with 200.
    SetKey("FirstTimePlayed", 1);
    SetKey("Unlocked", unlockedKey);
    SetKey("Coins", coins);
    LoadMenu();
    Obj("Canvas/LevelPanel").SetActive(true);
    // The panel is shown after the menu's first frame, so its start needs a frame of its own.
    Frames(1);
  }
  LevelSelectionHandler& Screen() { return Comp<LevelSelectionHandler>("Canvas/LevelPanel"); }
  std::string Level(int i) { return "Canvas/LevelPanel/List/Level" + std::to_string(i); }
  // Both objects are checked, so a button that shows its lock and its open mark together, or
  // neither of them, counts as neither open nor locked.
  bool Open(int i) { return !ActiveSelf(Level(i) + "/Lock") && ActiveSelf(Level(i) + "/Open"); }
  bool Locked(int i) { return ActiveSelf(Level(i) + "/Lock") && !ActiveSelf(Level(i) + "/Open"); }
  bool Highlighted(int i) { return ActiveSelf(Level(i) + "/Highlight"); }
};

TEST_F(LevelScreen, StartOpensLevelsUpToUnlockedAndHighlightsTheHighest) {
  struct Case {
    int unlocked;
    int lastOpen;
    int highlighted;  // -1: none
    float scroll;
  };
  // A stored value beyond the scene's buttons opens them all rather than failing.
  const Case cases[] = {{0, 0, 0, 0.0f}, {2, 2, 2, 0.0f}, {4, 4, 4, 1.0f}, {9, 4, -1, 1.0f}};
  // With 9 stored, all five buttons open but none is highlighted, since no button has that index.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlocked);
    OpenLevelScreen(c.unlocked, 0);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Open(i), i <= c.lastOpen) << i;
      EXPECT_EQ(Locked(i), i > c.lastOpen) << i;
      EXPECT_EQ(Highlighted(i), i == c.highlighted) << i;
    }
    EXPECT_EQ(Comp<eng::Scrollbar>("Canvas/LevelPanel/Scroll").value, c.scroll);
    EXPECT_EQ(LevelSelectionHandler::Level_No, 0);  // the start does not choose a level
  }
}

TEST_F(LevelScreen, SelectingShowsPlayOnlyForOpenLevelsAndOffersLockedOnesByBalance) {
  struct Case {
    const char* name;
    int level;
    int coins;
    bool play, pricePanel, alert;
  };
  const Case cases[] = {
      {"open", 1, 0, true, false, false},
      {"locked, one short", 3, 1499, false, true, false},
      {"locked, exactly the price", 3, 1500, false, false, true},
      {"locked, more than the price", 2, 5000, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenLevelScreen(1, c.coins);
    Screen().Select_Level(4);  // the play button goes even when it was shown
    EXPECT_FALSE(ActiveSelf("Canvas/LevelPanel/Play"));
    // Selecting level 4 (price 2000) has left one of these open: the alert with 5000 coins, the
    // price panel with fewer. Both are closed so that the checks below see the second selection
    // alone.
    Obj("Canvas/LevelPanel/PricePanel").SetActive(false);
    Obj("Canvas/LevelPanel/UnlockAlert").SetActive(false);

    Screen().Select_Level(c.level);
    EXPECT_EQ(LevelSelectionHandler::Level_No, c.level);
    EXPECT_EQ(Screen().lockedlevel, c.level);
    EXPECT_EQ(ActiveSelf("Canvas/LevelPanel/Play"), c.play);
    EXPECT_EQ(ActiveSelf("Canvas/LevelPanel/PricePanel"), c.pricePanel);
    EXPECT_EQ(ActiveSelf("Canvas/LevelPanel/UnlockAlert"), c.alert);
    // The highlight follows the selection even onto a locked level.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Highlighted(i), i == c.level) << i;
    EXPECT_EQ(Key("Coins"), c.coins);  // selecting never charges
    if (c.pricePanel) {
      EXPECT_EQ(Comp<eng::Label>("Canvas/LevelPanel/PricePanel/Text").text,
                "You need 1500 coins to unlock this level, you can watch video to earn coins.");
    }
  }
}

// The key holds the highest open level, so going from 1 to 3 opens level 2 as well, while the
// charge is level 3's price alone: 1600 - 1500 = 100.
TEST_F(LevelScreen, BuyingLevelThreeFromOneChargesItsPriceAndOpensTheLevelsBetween) {
  OpenLevelScreen(1, 1600);
  Screen().Select_Level(3);
  ASSERT_TRUE(ActiveSelf("Canvas/LevelPanel/UnlockAlert"));
  Screen().buy_Level();
  EXPECT_EQ(Key("Coins"), 100);
  EXPECT_EQ(Key("Unlocked"), 3);
  EXPECT_EQ(Screen().unlocked, 3);
  EXPECT_TRUE(Open(3));
  EXPECT_TRUE(ActiveSelf("Canvas/LevelPanel/Play"));
  EXPECT_FALSE(ActiveSelf("Canvas/LevelPanel/UnlockAlert"));
  EXPECT_EQ(Comp<eng::Label>("Canvas/LevelPanel/Coins").text, "100");
  Frames(1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Open(i), i <= 3) << i;

  Screen().buy_Level();  // already open: no second charge
  EXPECT_EQ(Key("Coins"), 100);
}

TEST_F(LevelScreen, BuyingDoesNothingWhenTheBalanceOrTheSelectionChanged) {
  for (bool selectionChanged : {false, true}) {
    SCOPED_TRACE(selectionChanged);
    OpenLevelScreen(0, 1000);
    Screen().Select_Level(2);
    // Writing the static directly leaves lockedlevel at 2, so the two disagree. The purchase must
    // then be refused although 1000 coins would pay for either level. The other case keeps the
    // selection and falls one coin short.
    if (selectionChanged)
      LevelSelectionHandler::Level_No = 1;
    else
      SetKey("Coins", 999);
    const int coins = Key("Coins");
    Screen().buy_Level();
    EXPECT_EQ(Key("Coins"), coins);
    EXPECT_EQ(Key("Unlocked"), 0);
    EXPECT_TRUE(Locked(2));
  }
}

// The buttons have indexes 0 to 4, so 5 is the first one past the end.
TEST_F(LevelScreen, UnknownLevelIsRefusedWithoutChangingTheChoice) {
  OpenLevelScreen(0, 0);
  Screen().Select_Level(0);
  for (int bad : {-1, 5, 40}) {
    SCOPED_TRACE(bad);
    Screen().Select_Level(bad);
    EXPECT_EQ(LevelSelectionHandler::Level_No, 0);
    EXPECT_TRUE(Highlighted(0));
  }
}

TEST_F(LevelScreen, GameplayActivatesNoSoonerThanTenSecondsAfterGameStart) {
  OpenLevelScreen(0, 0);
  Screen().Select_Level(0);
  Screen().GameStart();
  EXPECT_TRUE(ActiveSelf("Canvas/LevelPanel/Loading"));
  EXPECT_TRUE(Screen().IsLoading);
  ASSERT_TRUE(Screen().asyncOperation);
  EXPECT_FALSE(Screen().asyncOperation->allowActivation);
  // Seconds() rounds up to whole frames: 300 + 297 gives 597, just short of the 600 frames in ten
  // seconds, and six more make 603.
  Seconds(5);
  EXPECT_NEAR(Comp<eng::Image>("Canvas/LevelPanel/Loading/Bar").fillAmount, 0.5f, 1e-3);
  Seconds(4.95);
  EXPECT_EQ(world->activeSceneName(), "MainMenu");
  Seconds(0.1);
  EXPECT_EQ(world->activeSceneName(), "GamePlay");
  // The menu scene is gone by now, so the choice is read from the static, which outlives it.
  EXPECT_EQ(LevelSelectionHandler::Level_No, 0);
}

TEST_F(LevelScreen, BackReturnsToTheVehicleScreen) {
  OpenLevelScreen(0, 0);
  Screen().OnClickBack();
  EXPECT_FALSE(ActiveSelf("Canvas/LevelPanel"));
  EXPECT_TRUE(ActiveSelf("Canvas/VehiclePanel"));
}

}  // namespace
