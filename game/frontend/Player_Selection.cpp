#include "game/frontend/Player_Selection.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/MenuHelpers.h"
#include "game/frontend/SelectionShop.h"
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

const std::string& Player_Selection::OwnershipKey(int) {
  return StoredKeys::PizzaGirl;
}

SelectionShop Player_Selection::Shop() const {
  return SelectionShop(
      {"Player_Selection", "character", Price, kPricedCharacter, kPricedCharacter, &OwnershipKey},
      {BuyBtn, Selectbtn, LockImage, CashRequired}, log());
}

SelectionShop::Show Player_Selection::ShowFn() {
  return [this](int index, bool shown) { ShowModel(index, shown); };
}

void Player_Selection::HideAll() {
  for (const eng::ObjectHandle& m : Character_Model) SetActive(m, false);
}

void Player_Selection::CharacterCheck() {
  Shop().ShowState(character_no);
}

void Player_Selection::Characters_Selected() {
  SetActive(CharactersPrefebs, true);
  CharacterCheck();
}

void Player_Selection::NextModleBtn() {
  if (eng::SceneObject* p = PurchasedSuccessfulPanel.get(); p && p->activeInHierarchy())
    p->SetActive(false);
  if (SelectionShop::CanStepForward(character_no, static_cast<int>(Character_Model.size()))) {
    StartRoutine(NextCharacter(), "NextCharacter");
  } else {
    SelectionShop::WrapTo(
        character_no, 0, [this] { HideAll(); }, ShowFn());
    Shop().ShowSelectable();
  }
  PlayClick(clickSound);
}

void Player_Selection::PreviousModleBtn() {
  if (eng::SceneObject* p = PurchasedSuccessfulPanel.get(); p && p->activeInHierarchy())
    p->SetActive(false);
  if (character_no <= 0) {
    SelectionShop::WrapTo(
        character_no, kPricedCharacter, [this] { HideAll(); }, ShowFn());
    CharacterCheck();
  } else {
    StartRoutine(PreviousCharacter(), "PreviousCharacter");
  }
  PlayClick(clickSound);
}

// Two presses within the wait start two steps; the shop checks the bounds again after the wait.
eng::Routine Player_Selection::NextCharacter() {
  co_await eng::WaitSeconds{0.001};
  if (SelectionShop::StepForward(character_no, static_cast<int>(Character_Model.size()), ShowFn()))
    CharacterCheck();
}

eng::Routine Player_Selection::PreviousCharacter() {
  ShowModel(character_no, false);
  co_await eng::WaitSeconds{0.001};
  if (SelectionShop::StepBack(character_no, ShowFn())) CharacterCheck();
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
  SetActive(Shop().CanAfford(character_no) ? AskingPanel : WatchVideopanel, true);
  PlayClick(clickSound);
}

void Player_Selection::OnClickYes() {
  if (Shop().Buy(character_no)) {
    ShowBalance();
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
