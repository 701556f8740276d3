/*
 * Runs a carousel of items that can be browsed, bought and selected. OnWake connects the buttons,
 * OnStart turns the stored selection into counter, and the next and previous handlers move counter
 * and redraw through InitItem. Purchase and select act on whatever counter points at, through
 * Shown. Ownership is not cached: it is read from GameConfiguration under the item's name whenever
 * it is needed.
 */
#include "game/frontend/ItemSelectionManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MainMenuController.h"
#include "game/frontend/MenuHelpers.h"
#include "game/state/GameConfiguration.h"
#include "game/state/Wallet.h"

namespace game {

eng::Handle<ItemSelectionManager> ItemSelectionManager::instance;

// The listener holds a handle instead of this, so a click that arrives after the component is gone
// does nothing. A button that is not set is skipped.
void ItemSelectionManager::Wire(const eng::Handle<eng::Button>& button,
                                void (ItemSelectionManager::*handler)()) {
  if (eng::Button* b = button.get())
    b->onClick.AddListener([self = HandleAs<ItemSelectionManager>(), handler] {
      if (ItemSelectionManager* items = self.get()) (items->*handler)();
    });
}

void ItemSelectionManager::OnWake() {
  instance = HandleAs<ItemSelectionManager>();
  Wire(nextItemBtn, &ItemSelectionManager::OnNextItemClick);
  Wire(prevItemBtn, &ItemSelectionManager::OnPrevItemClick);
  Wire(closeSorryPanelBtn, &ItemSelectionManager::CloseSorryPanel);
  Wire(selectBtn, &ItemSelectionManager::OnSelectBtnClick);
  Wire(purchaseBtn, &ItemSelectionManager::OnPurchaseBtnClick);
  Wire(backBtn, &ItemSelectionManager::OnBackBtnCLick);
  const std::string where = Where() + ": ";
  if (itemsList.empty()) log().Info(where + "field 'itemsList' is empty");
  // Nameless entries are only reported, not removed, because removing one would shift the
  // positions that stored selections refer to.
  for (std::size_t i = 0; i < itemsList.size(); ++i)
    if (itemsList[i].itemName.empty())
      log().Info(where + "field 'itemsList' entry " + std::to_string(i) +
                 " has no itemName; it cannot be bought");
}

void ItemSelectionManager::OnEnable() {
  SetActive(itemViewCamera, true);
  SetActive(ItemParent, true);
}

void ItemSelectionManager::OnStart() {
  selectedItemNum = GameConfiguration::GetIntegerKeyValue(GameConfiguration::SelectedItemKey);
  log().Info("this is default set Item Index : " + std::to_string(selectedItemNum));
  counter = selectedItemNum;
  // A stored selection outside the list starts the carousel at its first item.
  if (counter < 0 || counter >= static_cast<int>(itemsList.size())) {
    // An empty list was already reported by OnWake, so only a real list logs here. With four items
    // a stored 7 is logged and becomes 0; selectedItemNum keeps the 7.
    if (!itemsList.empty())
      log().Info(Where() + ": \"SelectedItem\" " + std::to_string(counter) +
                 " is not a position of field 'itemsList'; showing 0");
    counter = 0;
  }
  InitItem();
}

// The balance is read every frame, so the label follows any change to it without being told.
void ItemSelectionManager::OnUpdate() {
  if (eng::Label* l = coinsText.get()) l->SetText(std::to_string(Wallet::Balance()));
}

// Null when counter is outside the list, which includes an empty list, where 0 is already too
// large. The pointer goes into itemsList and must not be kept across a change to that list.
ItemAttributes* ItemSelectionManager::Shown() {
  if (counter < 0 || counter >= static_cast<int>(itemsList.size())) return nullptr;
  return &itemsList[static_cast<std::size_t>(counter)];
}

// Redraws the whole carousel from counter, hiding the other items in the same pass. Call it after
// any change to counter or to ownership.
void ItemSelectionManager::InitItem() {
  for (std::size_t i = 0; i < itemsList.size(); ++i) {
    ItemAttributes& item = itemsList[i];
    if (static_cast<int>(i) != counter) {
      SetActive(item.itemObject, false);
      continue;
    }
    SetActive(item.itemObject, true);
    if (eng::Label* l = itemNameTxt.get()) l->SetText(item.itemName);
    item.Init();
    // Only a stored 1 counts as owned. A nameless item has no key to look up, so it shows the
    // purchase button, and OnPurchaseBtnClick then turns it away.
    const bool owned =
        !item.itemName.empty() && GameConfiguration::GetIntegerKeyValue(item.itemName) == 1;
    if (eng::Button* b = selectBtn.get()) b->object().SetActive(owned);
    if (eng::Button* b = purchaseBtn.get()) b->object().SetActive(!owned);
  }
}

void ItemSelectionManager::OnNextItemClick() {
  if (itemsList.empty()) return;
  ++counter;
  playBtnSound();
  // Wraps past the end: with four items, 3 becomes 4 and then 0.
  if (counter >= static_cast<int>(itemsList.size())) counter = 0;
  InitItem();
}

void ItemSelectionManager::OnPrevItemClick() {
  if (itemsList.empty()) return;
  --counter;
  playBtnSound();
  // Wraps the other way: with four items, 0 becomes -1 and then 3.
  if (counter < 0) counter = static_cast<int>(itemsList.size()) - 1;
  InitItem();
}

void ItemSelectionManager::OnPurchaseBtnClick() {
  playBtnSound();
  ItemAttributes* item = Shown();
  if (!item || item->itemName.empty()) return;
  const PriceAttributes& price = item->itemPrice;
  // Every currency is charged and the item granted together, or nothing at all.
  const bool paid =
      Wallet::Spend({{GameConfiguration::CashKey, price.cashValue},
                     {GameConfiguration::GoldKey, price.goldValue},
                     {GameConfiguration::GemsKey, price.gemsValue}},
                    {{item->itemName, 1}, {GameConfiguration::SelectedItemKey, item->itemIndex}});
  if (!paid) {
    ShowSorryPanel();
    return;
  }
  log().Info("Item purchased");
  // The item's key now reads 1, so the redraw swaps the purchase button for the select button.
  InitItem();
}

// The item camera stays off while the panel is up; CloseSorryPanel turns it back on.
void ItemSelectionManager::ShowSorryPanel() {
  SetActive(itemViewCamera, false);
  SetActive(SorryPanel, true);
}

void ItemSelectionManager::CloseSorryPanel() {
  playBtnSound();
  SetActive(SorryPanel, false);
  SetActive(itemViewCamera, true);
}

void ItemSelectionManager::OnSelectBtnClick() {
  playBtnSound();
  if (ItemAttributes* item = Shown(); item && !item->itemName.empty() &&
                                      GameConfiguration::GetIntegerKeyValue(item->itemName) == 1) {
    log().Info("Item Selected");
    // OnStart reads this number back as a list position, so itemIndex has to match the item's
    // place in itemsList.
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::SelectedItemKey, item->itemIndex);
  }
  SetActive(itemViewCamera, false);
  SetActive(ItemParent, false);
  if (MainMenu* menu = MainMenu::_instance.get()) {
    SetActive(menu->VehiclesSelectionPanel, true);
    SetActive(menu->playerSelectionPanel, false);
  }
}

void ItemSelectionManager::OnBackBtnCLick() {
  MainMenu* menu = MainMenu::_instance.get();
  // Without a main menu there is no panel to return to, so the carousel stays up.
  if (!menu) return;
  SetActive(menu->playerSelectionPanel, false);
  SetActive(menu->MainPanel, true);
  SetActive(ItemParent, false);
}

void ItemSelectionManager::playBtnSound() {
  if (MainMenuController* menu = MainMenuController::instance.get()) menu->OnButtonClickSound();
}

}  // namespace game
