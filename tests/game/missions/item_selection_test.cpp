/*
 * Drives the item carousel of the main menu by clicking its buttons, then checks which item is on
 * show, which keys are stored and which panels are up. Opening the panel reads the stored
 * selection, so a key meant to affect the opening has to be set before it. Prices, ownership and
 * the selection live in the same key store, which lets a test arrange a purchase and read its
 * outcome without looking into the manager.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/frontend/ItemSelectionManager.h"
#include "tests/game/missions/MissionsFixture.h"

namespace {

using game::ItemSelectionManager;
using missions_test::MissionsWorld;

class ItemCarousel : public MissionsWorld {
 public:
  ItemSelectionManager& Open() {
    Load("MainMenu");
    Comp<game::MainMenuController>("Menu").ShowItemSelectionPanel(true);
    Frames(1);
    return Comp<ItemSelectionManager>("Canvas/Items");
  }
  // Looks at all three items, so a second item left showing fails as well as a wrong one.
  void ExpectShown(int index) {
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Obj("ItemRoot/Item" + std::to_string(i)).activeSelf(), i == index) << i;
  }
  std::string Name() { return Comp<eng::Label>("Canvas/Items/Name").text; }
};

TEST_F(ItemCarousel, StartsAtTheStoredItemAndWrapsBothWays) {
  SetKey("SelectedItem", 2);
  auto& items = Open();
  EXPECT_TRUE(Logged("this is default set Item Index : 2"));
  ExpectShown(2);
  EXPECT_EQ(Name(), "Saw");
  ASSERT_TRUE(Click("Canvas/Items/Next"));
  EXPECT_EQ(items.counter, 0);
  ExpectShown(0);
  EXPECT_EQ(Name(), "Hammer");
  // From 0, Prev wraps to 2, and the second Prev steps down to 1, the axe.
  ASSERT_TRUE(Click("Canvas/Items/Prev"));
  EXPECT_EQ(items.counter, 2);
  ASSERT_TRUE(Click("Canvas/Items/Prev"));
  ExpectShown(1);
  EXPECT_EQ(Name(), "Axe");
  EXPECT_EQ(Comp<eng::Label>("Canvas/Items/Stat0/Name").text, "Power");
  EXPECT_FLOAT_EQ(Comp<eng::Image>("Canvas/Items/Stat1/Bar").fillAmount, 0.3f);
}

TEST_F(ItemCarousel, AFreeItemIsBoughtAndSelectedAndAStatOf50FillsHalf) {
  SetKey("Coins", 900);
  auto& items = Open();
  ExpectShown(0);
  EXPECT_FLOAT_EQ(Comp<eng::Image>("Canvas/Items/Stat0/Bar").fillAmount, 0.5f);
  EXPECT_TRUE(Active("Canvas/Items/Buy"));
  EXPECT_FALSE(Active("Canvas/Items/Select"));
  // Moves the stored selection away from 0 after opening. Otherwise a key that was never written,
  // which reads as 0, would pass for the one the purchase stores.
  SetKey("SelectedItem", 2);
  ASSERT_TRUE(Click("Canvas/Items/Buy"));
  EXPECT_TRUE(Logged("Item purchased"));
  EXPECT_EQ(Key("Hammer"), 1);
  EXPECT_EQ(Key("SelectedItem"), 0);
  EXPECT_EQ(Key("Cash") + Key("Gold") + Key("Gems"), 0);
  EXPECT_FALSE(Active("Canvas/Items/Buy"));
  EXPECT_TRUE(Active("Canvas/Items/Select"));
  EXPECT_EQ(Key("Coins"), 900);
  Frames(1);
  EXPECT_EQ(Comp<eng::Label>("Canvas/Items/Coins").text, "900");

  ASSERT_TRUE(Click("Canvas/Items/Select"));
  EXPECT_TRUE(Logged("Item Selected"));
  EXPECT_FALSE(Active("ItemView"));
  EXPECT_FALSE(Active("ItemRoot"));
  EXPECT_EQ(items.selectedItemNum, 0);
}

TEST_F(ItemCarousel, APriceShortInOneCurrencyChargesNothing) {
  SetKey("Cash", 100);
  SetKey("Gold", 20);
  // Cash and gold match the price exactly and gems are one short, so charging currency by currency
  // before checking them all would show up as cash 0.
  SetKey("Gems", 4);  // the axe costs 100, 20 and 5
  Open();
  ASSERT_TRUE(Click("Canvas/Items/Next"));
  ASSERT_TRUE(Click("Canvas/Items/Buy"));
  EXPECT_TRUE(Active("Canvas/Items/Sorry"));
  EXPECT_FALSE(Active("ItemView"));
  EXPECT_EQ(Key("Cash"), 100);
  EXPECT_EQ(Key("Gold"), 20);
  EXPECT_EQ(Key("Gems"), 4);
  EXPECT_EQ(Key("Axe"), 0);
  ASSERT_TRUE(Click("Canvas/Items/Sorry/Close"));
  EXPECT_FALSE(Active("Canvas/Items/Sorry"));
  EXPECT_TRUE(Active("ItemView"));

  SetKey("Gems", 5);
  ASSERT_TRUE(Click("Canvas/Items/Buy"));
  EXPECT_EQ(Key("Cash") + Key("Gold") + Key("Gems"), 0);
  EXPECT_EQ(Key("Axe"), 1);
  EXPECT_EQ(Key("SelectedItem"), 1);
}

TEST_F(ItemCarousel, AStoredSelectionOutsideTheListStartsAtTheFirstItem) {
  // 3 is the first index past the three items and -1 lies below the list. Fresh keeps the hammer
  // bought in the first pass out of the second.
  for (int stored : {3, -1}) {
    SCOPED_TRACE(stored);
    Fresh();
    SetKey("SelectedItem", stored);
    auto& items = Open();
    EXPECT_EQ(items.counter, 0);
    ExpectShown(0);
    ASSERT_TRUE(Click("Canvas/Items/Buy"));
    EXPECT_EQ(Key("Hammer"), 1);
  }
}

TEST_F(ItemCarousel, SelectAndBackWithoutTheStoryMenu) {
  Open();
  // Not owned: select stores nothing but still hides the display.
  ASSERT_TRUE(Click("Canvas/Items/Next"));
  ASSERT_TRUE(Click("Canvas/Items/Buy"));  // short: sorry panel
  ASSERT_TRUE(Click("Canvas/Items/Sorry/Close"));
  Comp<ItemSelectionManager>("Canvas/Items").OnSelectBtnClick();
  EXPECT_FALSE(Logged("Item Selected"));
  EXPECT_FALSE(Active("ItemRoot"));
  // The select has just hidden the root, so it is shown again to reveal whether Back touches it.
  Obj("ItemRoot").SetActive(true);
  ASSERT_TRUE(Click("Canvas/Items/Back"));
  EXPECT_TRUE(Active("ItemRoot"));  // no story menu: back does nothing
}

}  // namespace
