#include "game/frontend/Character_Selection.h"

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/MenuHelpers.h"
#include "game/frontend/SelectionShop.h"
#include "game/services/ZantivAds.h"
#include "game/state/Wallet.h"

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
  return Wallet::Balance();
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

SelectionShop Character_Selection::Shop() const {
  return SelectionShop({"Character_Selection", "vehicle", Price, 1, kLastVehicle, &OwnershipKey},
                       {BuyBtn, Selectbtn, LockImage, CashRequired}, log());
}

void Character_Selection::CharacterCheck() {
  Shop().ShowState(character_no);
}

void Character_Selection::Characters_Selected() {
  SetActive(CharactersPrefebs, true);
  CharacterCheck();
  if (ZantivAds* ads = ZantivAds::_instance.get()) ads->PanelAds();
}

void Character_Selection::NextModleBtn() {
  if (eng::SceneObject* p = PurchasePanel.get(); p && p->activeInHierarchy()) p->SetActive(false);
  if (SelectionShop::CanStepForward(character_no, static_cast<int>(Character_Model.size()))) {
    StartRoutine(NextCharacter(), "NextCharacter");
  } else {
    SelectionShop::WrapTo(
        character_no, 0, [this] { HideAll(); }, ShowFn());
    Shop().ShowSelectable();
  }
  PlayClick(clickSound);
}

void Character_Selection::PreviousModleBtn() {
  if (eng::SceneObject* p = PurchasePanel.get(); p && p->activeInHierarchy()) p->SetActive(false);
  if (character_no <= 0) {
    SelectionShop::WrapTo(
        character_no, kLastVehicle, [this] { HideAll(); }, ShowFn());
    CharacterCheck();
  } else {
    StartRoutine(PreviousCharacter(), "PreviousCharacter");
  }
  PlayClick(clickSound);
}

// Two presses within the wait start two steps; the shop checks the bounds again after the wait.
eng::Routine Character_Selection::NextCharacter() {
  co_await eng::WaitSeconds{0.001};
  if (SelectionShop::StepForward(character_no, static_cast<int>(Character_Model.size()), ShowFn()))
    CharacterCheck();
}

eng::Routine Character_Selection::PreviousCharacter() {
  ShowItem(character_no, false);
  co_await eng::WaitSeconds{0.001};
  if (SelectionShop::StepBack(character_no, ShowFn())) CharacterCheck();
}

SelectionShop::Show Character_Selection::ShowFn() {
  return [this](int index, bool shown) { ShowItem(index, shown); };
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
  SetActive(Shop().CanAfford(character_no) ? PurchaseAlertPanel : WatchVideopanel, true);
  PlayClick(clickSound);
}

void Character_Selection::OnClickYes() {
  if (Shop().Buy(character_no)) {
    ShowBalance();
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
