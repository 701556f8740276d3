#include "game/frontend/Character_Selection.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "game/frontend/MenuHelpers.h"
#include "game/services/ZantivAds.h"
#include "game/state/GameConfiguration.h"

namespace game {

eng::Handle<Character_Selection> Character_Selection::instance;
int Character_Selection::character_no = 0;
bool Character_Selection::bike_Selected = false;
bool Character_Selection::Van_Selected = false;
bool Character_Selection::Heli_Selected = false;

void Character_Selection::OnWake() {
  if (!instance) instance = HandleAs<Character_Selection>();
}

void Character_Selection::OnEnable() {
  SetActive(CharactersPrefebs, true);
}
void Character_Selection::OnDisable() {
  SetActive(CharactersPrefebs, false);
}

void Character_Selection::OnStart() {
  SetActive(CharactersPrefebs, true);
  ShowBalance();
  ShowItem(character_no, true);
}

void Character_Selection::OnUpdate() {
  ShowBalance();
}

int Character_Selection::Balance() const {
  return world().store().GetInt(GameConfiguration::CoinsKey, 0);
}

void Character_Selection::ShowBalance() {
  if (eng::Label* l = cash.get()) l->SetText(std::to_string(Balance()));
}

void Character_Selection::ShowItem(int index, bool shown) {
  SetActive(At(Character_Model, index), shown);
  SetActive(At(Character_Specification, index), shown);
}

void Character_Selection::HideAll() {
  for (const eng::ObjectHandle& m : Character_Model) SetActive(m, false);
  for (const eng::ObjectHandle& s : Character_Specification) SetActive(s, false);
}

void Character_Selection::ShowSelectable() {
  SetActive(BuyBtn, false);
  SetActive(Selectbtn, true);
  SetActive(LockImage, false);
  if (eng::Label* l = CashRequired.get()) l->SetText("");
}

void Character_Selection::ShowLocked(int price) {
  SetActive(BuyBtn, true);
  SetActive(Selectbtn, false);
  SetActive(LockImage, true);
  if (eng::Label* l = CashRequired.get()) l->SetText(FormatPrice(price));
}

bool Character_Selection::Buyable(int index, int& price) const {
  if (index < 1 || index > kLastVehicle) return false;
  if (index >= static_cast<int>(Price.size())) {
    log().Info("Character_Selection: vehicle " + std::to_string(index) + " has no price");
    return false;
  }
  price = Price[static_cast<std::size_t>(index)];
  return true;
}

void Character_Selection::CharacterCheck() {
  const int index = character_no;
  if (index == 0 || world().store().GetInt(OwnershipKey(index), 0) == 1) {
    ShowSelectable();
    return;
  }
  int price = 0;
  if (index >= 0 && index < static_cast<int>(Price.size()))
    price = Price[static_cast<std::size_t>(index)];
  ShowLocked(price);
}

void Character_Selection::Characters_Selected() {
  SetActive(CharactersPrefebs, true);
  CharacterCheck();
  if (ZantivAds* ads = ZantivAds::_instance.get()) ads->PanelAds();
}

void Character_Selection::NextModleBtn() {
  if (eng::SceneObject* p = PurchasePanel.get(); p && p->activeInHierarchy()) p->SetActive(false);
  if (character_no < static_cast<int>(Character_Model.size()) - 1) {
    StartRoutine(NextCharacter(), "NextCharacter");
  } else {
    HideAll();
    ShowItem(0, true);
    character_no = 0;
    ShowSelectable();
  }
  PlayClick(clickSound);
}

void Character_Selection::PreviousModleBtn() {
  if (eng::SceneObject* p = PurchasePanel.get(); p && p->activeInHierarchy()) p->SetActive(false);
  if (character_no <= 0) {
    HideAll();
    ShowItem(kLastVehicle, true);
    character_no = kLastVehicle;
    CharacterCheck();
  } else {
    StartRoutine(PreviousCharacter(), "PreviousCharacter");
  }
  PlayClick(clickSound);
}

// Two presses within the wait start two steps; the bounds are checked again after the wait so
// the second cannot step past either end of the list.
eng::Routine Character_Selection::NextCharacter() {
  co_await eng::WaitSeconds{0.001};
  if (character_no >= static_cast<int>(Character_Model.size()) - 1) co_return;
  ShowItem(character_no, false);
  ++character_no;
  ShowItem(character_no, true);
  CharacterCheck();
}

eng::Routine Character_Selection::PreviousCharacter() {
  ShowItem(character_no, false);
  co_await eng::WaitSeconds{0.001};
  if (character_no <= 0) co_return;
  ShowItem(character_no, false);  // another step may have shown it during the wait
  --character_no;
  ShowItem(character_no, true);
  CharacterCheck();
}

void Character_Selection::Select_Character(int index) {
  if (index < 0 || index >= static_cast<int>(Character_Model.size())) {
    log().Info("Character_Selection: no vehicle " + std::to_string(index) + " on this screen");
    return;
  }
  character_no = index;
  for (const eng::ObjectHandle& s : Character_Specification) SetActive(s, false);
  CharacterCheck();
  SetActive(At(Character_Specification, index), true);
}

void Character_Selection::OnClickBuy() {
  int price = 0;
  if (Buyable(character_no, price) && Balance() >= price)
    SetActive(PurchaseAlertPanel, true);
  else
    SetActive(WatchVideopanel, true);
  PlayClick(clickSound);
}

void Character_Selection::OnClickYes() {
  int price = 0;
  const int balance = Balance();
  if (Buyable(character_no, price) && balance >= price) {
    world().store().SetInt(GameConfiguration::CoinsKey, balance - price);
    world().store().SetInt(OwnershipKey(character_no), 1);
    ShowBalance();
    ShowSelectable();
    SetActive(PurchasePanel, true);
    SetActive(PurchaseAlertPanel, false);
  } else {
    SetActive(WatchVideopanel, true);
  }
  PlayClick(clickSound);
}

void Character_Selection::OnClickSelect() {
  object().SetActive(false);
  SetActive(levelSelectionPanel, true);
  bike_Selected = character_no != vehicle::kVan && character_no != vehicle::kHelicopter;
  Van_Selected = character_no == vehicle::kVan;
  Heli_Selected = character_no == vehicle::kHelicopter;
  PlayClick(clickSound);
}

}  // namespace game
