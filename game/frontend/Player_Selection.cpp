#include "game/frontend/Player_Selection.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "game/frontend/MenuHelpers.h"
#include "game/state/GameConfiguration.h"
#include "game/state/StoredKeys.h"
#include "game/state/Wallet.h"

namespace game {

eng::Handle<Player_Selection> Player_Selection::instance;
int Player_Selection::character_no = 0;

void Player_Selection::OnWake() {
  if (!instance) instance = HandleAs<Player_Selection>();
}

void Player_Selection::OnEnable() {
  SetActive(CharactersPrefebs, true);
}
void Player_Selection::OnDisable() {
  SetActive(CharactersPrefebs, false);
}

void Player_Selection::OnStart() {
  SetActive(CharactersPrefebs, true);
  ShowBalance();
  ShowModel(character_no, true);
  if (eng::Button* b = backBtn.get()) {
    // The button may outlive the screen; the handle reads empty then.
    eng::Handle<Player_Selection> self = HandleAs<Player_Selection>();
    b->onClick.AddListener([self] {
      if (Player_Selection* s = self.get()) s->OnClickBacktoMain();
    });
  }
}

void Player_Selection::OnUpdate() {
  ShowBalance();
}

int Player_Selection::Balance() const {
  return Wallet::Balance();
}

void Player_Selection::ShowBalance() {
  if (eng::Label* l = cash.get()) l->SetText(std::to_string(Balance()));
}

void Player_Selection::ShowModel(int index, bool shown) {
  SetActive(At(Character_Model, index), shown);
}

void Player_Selection::ShowSelectable() {
  SetActive(BuyBtn, false);
  SetActive(Selectbtn, true);
  SetActive(LockImage, false);
  if (eng::Label* l = CashRequired.get()) l->SetText("");
}

void Player_Selection::ShowLocked(int price) {
  SetActive(BuyBtn, true);
  SetActive(Selectbtn, false);
  SetActive(LockImage, true);
  if (eng::Label* l = CashRequired.get()) l->SetText(FormatPrice(price));
}

bool Player_Selection::Buyable(int& price) const {
  if (character_no != kPricedCharacter) return false;
  if (static_cast<int>(Price.size()) <= kPricedCharacter) {
    log().Info("Player_Selection: character 1 has no price");
    return false;
  }
  price = Price[kPricedCharacter];
  return true;
}

void Player_Selection::CharacterCheck() {
  if (character_no == 0 || GameConfiguration::GetIntegerKeyValue(StoredKeys::PizzaGirl) == 1) {
    ShowSelectable();
    return;
  }
  int price = 0;
  if (character_no >= 0 && character_no < static_cast<int>(Price.size()))
    price = Price[static_cast<std::size_t>(character_no)];
  ShowLocked(price);
}

void Player_Selection::Characters_Selected() {
  SetActive(CharactersPrefebs, true);
  CharacterCheck();
}

void Player_Selection::NextModleBtn() {
  if (eng::SceneObject* p = PurchasedSuccessfulPanel.get(); p && p->activeInHierarchy())
    p->SetActive(false);
  if (character_no < static_cast<int>(Character_Model.size()) - 1) {
    StartRoutine(NextCharacter(), "NextCharacter");
  } else {
    for (const eng::ObjectHandle& m : Character_Model) SetActive(m, false);
    ShowModel(0, true);
    character_no = 0;
    ShowSelectable();
  }
  PlayClick(clickSound);
}

void Player_Selection::PreviousModleBtn() {
  if (eng::SceneObject* p = PurchasedSuccessfulPanel.get(); p && p->activeInHierarchy())
    p->SetActive(false);
  if (character_no <= 0) {
    for (const eng::ObjectHandle& m : Character_Model) SetActive(m, false);
    ShowModel(kPricedCharacter, true);
    character_no = kPricedCharacter;
    CharacterCheck();
  } else {
    StartRoutine(PreviousCharacter(), "PreviousCharacter");
  }
  PlayClick(clickSound);
}

// Bounds are checked again after the wait: a second press within it must not step past an end.
eng::Routine Player_Selection::NextCharacter() {
  co_await eng::WaitSeconds{0.001};
  if (character_no >= static_cast<int>(Character_Model.size()) - 1) co_return;
  ShowModel(character_no, false);
  ++character_no;
  ShowModel(character_no, true);
  CharacterCheck();
}

eng::Routine Player_Selection::PreviousCharacter() {
  ShowModel(character_no, false);
  co_await eng::WaitSeconds{0.001};
  if (character_no <= 0) co_return;
  ShowModel(character_no, false);
  --character_no;
  ShowModel(character_no, true);
  CharacterCheck();
}

void Player_Selection::Select_Character(int index) {
  if (index < 0 || index >= static_cast<int>(Character_Model.size())) {
    log().Info("Player_Selection: no character " + std::to_string(index) + " on this screen");
    return;
  }
  character_no = index;
  CharacterCheck();
}

void Player_Selection::OnClickBuy() {
  int price = 0;
  if (Buyable(price) && Balance() >= price)
    SetActive(AskingPanel, true);
  else
    SetActive(WatchVideopanel, true);
  PlayClick(clickSound);
}

void Player_Selection::OnClickYes() {
  int price = 0;
  if (Buyable(price) && Wallet::Spend(price, StoredKeys::PizzaGirl)) {
    ShowBalance();
    ShowSelectable();
    SetActive(PurchasedSuccessfulPanel, true);
    SetActive(AskingPanel, false);
  } else {
    SetActive(WatchVideopanel, true);
  }
  PlayClick(clickSound);
}

void Player_Selection::OnClickSelect() {
  object().SetActive(false);
  SetActive(levelSelectionPanel, true);
  PlayClick(clickSound);
}

void Player_Selection::OnClickBacktoMain() {
  SetActive(MainPanel, true);
  object().SetActive(false);
  PlayClick(clickSound);
}

}  // namespace game
