/*
 * Exercises the vehicle and character screens: browsing, prices, purchases and the step on to the
 * next screen. Both screens follow one pattern: a static character_no names the current item, the
 * store holds coins and one ownership key per item, and the panel's objects show the result. The
 * helpers turn that display into short strings, so a single comparison covers a whole row of
 * models or the state of the buttons. Choosing by index updates the panel but not the 3D models,
 * whereas the next and previous buttons move both after a frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "game/frontend/DummyCharactor.h"
#include "game/frontend/MenuHelpers.h"
#include "tests/game/frontend/FrontendFixture.h"

namespace {

using frontend_test::FrontendWorld;
using game::Character_Selection;
using game::Player_Selection;

// Fixture prices: vehicles 0, 300, 800, 1500, 2500; characters 0, 1500.
class Selection : public FrontendWorld {
 protected:
  // Opens both screens at once, which lets one test use either. The keys come first:
  // FirstTimePlayed prevents the 200 coin grant from replacing the balance.
  void OpenScreens(int coins) {
    SetKey("FirstTimePlayed", 1);
    SetKey("Coins", coins);
    LoadMenu();
    Obj("Canvas/PlayerPanel").SetActive(true);
    Obj("Canvas/VehiclePanel").SetActive(true);
    Frames(1);
  }
  // Looked up on every call, because LoadMenu() and MakeWorld() replace the scene's objects and a
  // kept reference would dangle.
  Character_Selection& Vehicles() { return Comp<Character_Selection>("Canvas/VehiclePanel"); }
  Player_Selection& Players() { return Comp<Player_Selection>("Canvas/PlayerPanel"); }

  // Which models are shown, as a string of 0/1 by index.
  std::string Shown(const std::string& display, const std::string& prefix, int count) {
    // Reads each model's own flag, not that of its parents, so the result holds even while the
    // display is hidden. The third of five vehicles alone gives 00100.
    std::string out;
    for (int i = 0; i < count; ++i)
      out += ActiveSelf(display + "/" + prefix + std::to_string(i)) ? '1' : '0';
    return out;
  }
  std::string Vehicles3D() { return Shown("VehicleDisplay", "Vehicle", 5); }
  std::string Specs() { return Shown("Canvas/VehiclePanel/Specs", "Spec", 5); }
  std::string Players3D() { return Shown("PlayerDisplay", "Player", 2); }

  // "selectable" or the shown price of a locked item.
  std::string State(const std::string& panel) {
    // The buy button decides which state is reported; the select button, the lock and the price
    // text must then agree with it. These checks are EXPECT because gtest's ASSERT macros cannot
    // be used in a function that returns a value.
    bool locked = ActiveSelf(panel + "/Buy");
    EXPECT_EQ(ActiveSelf(panel + "/Select"), !locked);
    EXPECT_EQ(ActiveSelf(panel + "/Lock"), locked);
    std::string price = Comp<eng::Label>(panel + "/Price").text;
    if (!locked) {
      EXPECT_EQ(price, "");
      return "selectable";
    }
    return "locked " + price;
  }
};

TEST(PriceText, GroupsThousandsAndShowsZeroAsEmpty) {
  // The last two rows are the limits of int. The lowest is written as a subtraction because
  // 2147483648 does not fit in an int literal, and it has no positive int counterpart, so a plain
  // sign flip would overflow.
  const std::pair<int, const char*> cases[] = {{0, ""},
                                               {5, "5"},
                                               {999, "999"},
                                               {1000, "1,000"},
                                               {1500, "1,500"},
                                               {25000, "25,000"},
                                               {100000, "100,000"},
                                               {1234567, "1,234,567"},
                                               {-1500, "-1,500"},
                                               {2147483647, "2,147,483,647"},
                                               {-2147483647 - 1, "-2,147,483,648"}};
  for (auto [price, text] : cases) EXPECT_EQ(game::FormatPrice(price), text) << price;
}

TEST_F(Selection, FreshInstallShowsTheFirstItemsSelectableAndTheOthersLocked) {
  OpenScreens(200);
  EXPECT_EQ(Vehicles3D(), "10000");
  EXPECT_EQ(Specs(), "10000");
  EXPECT_EQ(Players3D(), "10");
  EXPECT_TRUE(Active("VehicleDisplay"));
  EXPECT_EQ(Comp<eng::Label>("Canvas/VehiclePanel/Cash").text, "200");

  Vehicles().Characters_Selected();  // no interstitial broker here: only the display refreshes
  EXPECT_EQ(State("Canvas/VehiclePanel"), "selectable");
  const char* prices[] = {"locked 300", "locked 800", "locked 1,500", "locked 2,500"};
  // With nothing owned, each item past the first shows its own price, grouped in thousands from
  // 1,000 up.
  for (int i = 1; i <= 4; ++i) {
    Vehicles().Select_Character(i);
    EXPECT_EQ(State("Canvas/VehiclePanel"), prices[i - 1]) << i;
  }
  EXPECT_EQ(Vehicles3D(), "10000");  // choosing by index leaves the models alone
  // The specs do follow the index, so they stand at 4, the last one chosen in the loop.
  EXPECT_EQ(Specs(), "00001");
  Players().Select_Character(1);
  EXPECT_EQ(State("Canvas/PlayerPanel"), "locked 1,500");

  // A price of 0 in the scene shows as an empty text.
  Vehicles().Price[2] = 0;
  Vehicles().Select_Character(2);
  EXPECT_EQ(Comp<eng::Label>("Canvas/VehiclePanel/Price").text, "");
}

TEST_F(Selection, BrowsingStepsAfterAFrameAndWrapsAtBothEnds) {
  OpenScreens(0);
  struct Step {
    bool next;
    int index;
    const char* models;
    const char* state;
  };
  // The steps form one walk from vehicle 0, through 4, 0, 1, 2, 1 and back to 0, so each row
  // depends on the one before it.
  const Step vehicleSteps[] = {
      {false, 4, "00001", "locked 2,500"},  // previous from 0 wraps to 4 at once
      {true, 0, "10000", "selectable"},     // next from the last wraps to 0 at once
      {true, 1, "01000", "locked 300"},    {true, 2, "00100", "locked 800"},
      {false, 1, "01000", "locked 300"},   {false, 0, "10000", "selectable"},
  };
  for (const Step& s : vehicleSteps) {
    SCOPED_TRACE(s.index);
    s.next ? Vehicles().NextModleBtn() : Vehicles().PreviousModleBtn();
    // The button only begins the step; the index and the models are checked once a frame has
    // passed.
    Frames(1);
    EXPECT_EQ(Character_Selection::character_no, s.index);
    EXPECT_EQ(Vehicles3D(), s.models);
    // Specs and models share the expected string, which also proves that the item left behind was
    // hidden.
    EXPECT_EQ(Specs(), s.models);
    EXPECT_EQ(State("Canvas/VehiclePanel"), s.state);
  }
  const Step playerSteps[] = {
      {false, 1, "01", "locked 1,500"},  // previous from 0 wraps to 1
      {true, 0, "10", "selectable"},
      {true, 1, "01", "locked 1,500"},
      {false, 0, "10", "selectable"},
  };
  for (const Step& s : playerSteps) {
    SCOPED_TRACE(s.index);
    s.next ? Players().NextModleBtn() : Players().PreviousModleBtn();
    Frames(1);
    EXPECT_EQ(Player_Selection::character_no, s.index);
    EXPECT_EQ(Players3D(), s.models);
    EXPECT_EQ(State("Canvas/PlayerPanel"), s.state);
  }
}

TEST_F(Selection, TwoPressesWithinOneFrameNeverStepPastTheEnds) {
  OpenScreens(0);
  Vehicles().Select_Character(3);
  // Choosing by index does not move the models, so they are set by hand to match vehicle 3 before
  // the presses.
  Obj("VehicleDisplay/Vehicle0").SetActive(false);
  Obj("VehicleDisplay/Vehicle3").SetActive(true);
  // Both presses come before any frame. Counted separately they would take 3 to 5, past the last
  // index 4; the pair must stop at 4 and not wrap to 0 either.
  Vehicles().NextModleBtn();
  Vehicles().NextModleBtn();
  Frames(2);
  EXPECT_EQ(Character_Selection::character_no, 4);
  EXPECT_EQ(Vehicles3D(), "00001");

  Vehicles().Select_Character(1);
  // The first half left vehicle 4 on display, so that model is swapped for vehicle 1. Two steps
  // down would give -1; the result must be 0.
  Obj("VehicleDisplay/Vehicle4").SetActive(false);
  Obj("VehicleDisplay/Vehicle1").SetActive(true);
  Vehicles().PreviousModleBtn();
  Vehicles().PreviousModleBtn();
  Frames(2);
  EXPECT_EQ(Character_Selection::character_no, 0);
  EXPECT_EQ(Vehicles3D(), "10000");
}

TEST_F(Selection, APurchaseAtExactlyTheBalanceBuysAndOneCoinShortOffersAVideo) {
  struct Case {
    const char* name;
    bool vehicle;
    int coins;
    bool bought;
  };
  const Case cases[] = {
      {"vehicle, exact", true, 1500, true},
      {"vehicle, one short", true, 1499, false},
      {"character, exact", false, 1500, true},
      {"character, one short", false, 1499, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the purchase made in an exact case would still be stored when the one-short
    // case for the same item runs.
    MakeWorld(nullptr);  // a fresh store: nothing owned
    OpenScreens(c.coins);
    const std::string panel = c.vehicle ? "Canvas/VehiclePanel" : "Canvas/PlayerPanel";
    const std::string ask = panel + (c.vehicle ? "/Alert" : "/Asking");
    // The ownership keys differ in form: vehicles use their index, while the second character has
    // a name of its own.
    const std::string key = c.vehicle ? "Character3" : "PizzaGirl";
    if (c.vehicle) {
      Vehicles().Select_Character(3);
      Vehicles().OnClickBuy();
    } else {
      Players().Select_Character(1);
      Players().OnClickBuy();
    }
    EXPECT_EQ(ActiveSelf(ask), c.bought);
    EXPECT_EQ(ActiveSelf(panel + "/WatchVideo"), !c.bought);
    // Called even when the confirmation was not offered: the purchase checks the balance itself,
    // so 1499 coins stay untouched and the item stays locked.
    c.vehicle ? Vehicles().OnClickYes() : Players().OnClickYes();
    EXPECT_EQ(Key("Coins"), c.bought ? 0 : c.coins);
    EXPECT_EQ(Key(key), c.bought ? 1 : 0);
    EXPECT_EQ(ActiveSelf(panel + "/Purchased"), c.bought);
    // Closed in both cases: confirmed after a purchase, never opened when a coin was missing.
    EXPECT_FALSE(ActiveSelf(ask));
    EXPECT_EQ(State(panel), c.bought ? "selectable" : "locked 1,500");
    EXPECT_EQ(Comp<eng::Label>(panel + "/Cash").text, c.bought ? "0" : std::to_string(c.coins));
  }
}

// Both screens stand at item 0, whose price is 0. Confirming takes nothing from the 5000 coins and
// ends at the video offer, just as a short balance does.
TEST_F(Selection, FreeItemsCannotBeBought) {
  OpenScreens(5000);
  Vehicles().OnClickYes();
  Players().OnClickYes();
  EXPECT_EQ(Key("Coins"), 5000);
  EXPECT_TRUE(ActiveSelf("Canvas/VehiclePanel/WatchVideo"));
  EXPECT_TRUE(ActiveSelf("Canvas/PlayerPanel/WatchVideo"));
}

TEST_F(Selection, SelectingAVehicleSetsExactlyOneKindFlagAndOpensTheLevelScreen) {
  struct Case {
    int index;
    bool bike, van, heli;
  };
  // The kind depends on the index alone: 0 to 2 are bikes, 3 is the van and 4 the helicopter.
  const Case cases[] = {{0, true, false, false},
                        {1, true, false, false},
                        {2, true, false, false},
                        {3, false, true, false},
                        {4, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    OpenScreens(0);
    // All three start as true, so the test fails if a flag is merely set without the other two
    // being cleared.
    Character_Selection::bike_Selected = Character_Selection::Van_Selected =
        Character_Selection::Heli_Selected = true;
    Vehicles().Select_Character(c.index);
    Vehicles().OnClickSelect();
    EXPECT_EQ(Character_Selection::bike_Selected, c.bike);
    EXPECT_EQ(Character_Selection::Van_Selected, c.van);
    EXPECT_EQ(Character_Selection::Heli_Selected, c.heli);
    EXPECT_FALSE(ActiveSelf("Canvas/VehiclePanel"));
    EXPECT_FALSE(ActiveSelf("VehicleDisplay"));  // the display goes with its screen
    EXPECT_TRUE(ActiveSelf("Canvas/LevelPanel"));
  }
}

TEST_F(Selection, PlayerScreenButtonsLeadOnAndBack) {
  OpenScreens(0);
  // OpenScreens() has shown this panel too; it is hidden so that its appearance further down can
  // only come from the select button.
  Obj("Canvas/VehiclePanel").SetActive(false);
  // Goes through the button itself, so the wiring in the scene is tested along with the method
  // behind it.
  ASSERT_TRUE(Comp<eng::Button>("Canvas/PlayerPanel/Back").Click());
  EXPECT_TRUE(ActiveSelf("Canvas/MainPanel"));
  EXPECT_FALSE(ActiveSelf("Canvas/PlayerPanel"));
  EXPECT_FALSE(ActiveSelf("PlayerDisplay"));

  // The model display follows its panel in both directions: hidden with it above, back with it
  // here.
  Obj("Canvas/PlayerPanel").SetActive(true);
  EXPECT_TRUE(ActiveSelf("PlayerDisplay"));
  Players().OnClickSelect();
  EXPECT_FALSE(ActiveSelf("Canvas/PlayerPanel"));
  EXPECT_TRUE(ActiveSelf("Canvas/VehiclePanel"));
  EXPECT_FALSE(Character_Selection::bike_Selected);  // the character screen sets no vehicle flag
}

TEST_F(Selection, OwnershipAndChoicesSurviveARestartOfTheGame) {
  frontend_test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  MakeWorld(std::make_unique<eng::KeyValueStore>(file));
  // Exactly the price of both purchases: 800 for vehicle 2 and 1500 for character 1, which leaves
  // 0.
  OpenScreens(2300);
  Vehicles().Select_Character(2);
  Vehicles().OnClickYes();
  Players().Select_Character(1);
  Players().OnClickYes();
  ASSERT_EQ(Key("Coins"), 0);

  // Returning to the menu in the same run shows the last choices again.
  LoadMenu();
  // The panels open on the chosen items without a new selection, because the indexes are statics
  // that a scene load does not reset.
  Obj("Canvas/VehiclePanel").SetActive(true);
  Obj("Canvas/PlayerPanel").SetActive(true);
  Frames(1);
  EXPECT_EQ(Vehicles3D(), "00100");
  EXPECT_EQ(Specs(), "00100");
  EXPECT_EQ(Players3D(), "01");

  // A new process: the carry-over variables start again, the store keeps the purchases.
  MakeWorld(std::make_unique<eng::KeyValueStore>(file));
  EXPECT_EQ(Key("Character2"), 1);
  EXPECT_EQ(Key("PizzaGirl"), 1);
  LoadMenu();
  EXPECT_EQ(Key("Coins"), 0);  // no second first-launch grant
  Obj("Canvas/VehiclePanel").SetActive(true);
  Obj("Canvas/PlayerPanel").SetActive(true);
  Frames(1);
  // The index started again at 0, so the item has to be chosen before its state can be read.
  Vehicles().Select_Character(2);
  EXPECT_EQ(State("Canvas/VehiclePanel"), "selectable");
  // Ownership is kept per item: buying vehicle 2 did not open the cheaper vehicle 1.
  Vehicles().Select_Character(1);
  EXPECT_EQ(State("Canvas/VehiclePanel"), "locked 300");
  Players().Select_Character(1);
  EXPECT_EQ(State("Canvas/PlayerPanel"), "selectable");
}

TEST_F(Selection, DisplayModelMatchesTheChosenVehicle) {
  // Set before the component starts, since the start is where it picks the model.
  Character_Selection::character_no = 3;
  auto& host = world->CreateObject("Dummy");
  // Kept inactive until the lists are filled, so that the start does not run on empty ones.
  host.SetActive(false);
  auto& dummy = host.AddComponent<game::DummyCharactor>();
  auto& rider = world->CreateObject("Rider");
  auto& animator = rider.AddComponent<eng::Animator>();
  dummy.dummy_Cha = rider.handle();
  // The two lists run in parallel: index 3 selects both the model that stays active and the avatar
  // name given to the rider's animator.
  for (int i = 0; i < 5; ++i) {
    dummy.FatherModel.push_back(world->CreateObject("Model" + std::to_string(i)).handle());
    dummy.FatherAvator.push_back("avatar" + std::to_string(i));
  }
  host.SetActive(true);
  Frames(1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dummy.FatherModel[i]->activeSelf(), i == 3) << i;
  EXPECT_EQ(animator.avatar, "avatar3");
}

}  // namespace
