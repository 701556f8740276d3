/*
 * Runs the vehicle screen, where one vehicle at a time is picked and shown with its specification.
 * The chosen index lives in the static character_no, so it outlasts any one screen object.
 * OnClickSelect turns that index into the three vehicle flags and opens level selection, while
 * buying goes through the SelectionShop that Shop describes.
 */
#include "game/frontend/Character_Selection.h"

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/MenuHelpers.h"
#include "game/frontend/SelectionShop.h"
#include "game/services/ZantivAds.h"

namespace game {

eng::Handle<Character_Selection> Character_Selection::instance;
int Character_Selection::character_no = 0;
bool Character_Selection::bike_Selected = false;
bool Character_Selection::Van_Selected = false;
bool Character_Selection::Heli_Selected = false;

void Character_Selection::ShowItem(int index, bool shown) {
  SetActive(At(Character_Model, index), shown);
  SetActive(At(Character_Specification, index), shown);
}

void Character_Selection::HideAll() {
  for (const eng::ObjectHandle& m : Character_Model) SetActive(m, false);
  for (const eng::ObjectHandle& s : Character_Specification) SetActive(s, false);
}

// Built anew on each call from the fields as they stand, so no shop state is kept here between
// calls.
SelectionShop Character_Selection::Shop() const {
  return SelectionShop({"Character_Selection", "vehicle", Price, 1, kLastVehicle, &OwnershipKey},
                       {BuyBtn, Selectbtn, LockImage, CashRequired}, log());
}

void Character_Selection::Characters_Selected() {
  SetActive(CharactersPrefebs, true);
  CharacterCheck();
  if (ZantivAds* ads = ZantivAds::_instance.get()) ads->PanelAds();
}

void Character_Selection::Select_Character(int index) {
  // With five models, index 5 or -1 is logged and the earlier choice stays.
  if (index < 0 || index >= static_cast<int>(Character_Model.size())) {
    log().Info("Character_Selection: no vehicle " + std::to_string(index) + " on this screen");
    return;
  }
  // CharacterCheck takes no index, so the choice must be stored before it runs.
  character_no = index;
  for (const eng::ObjectHandle& s : Character_Specification) SetActive(s, false);
  CharacterCheck();
  SetActive(At(Character_Specification, index), true);
}

void Character_Selection::OnClickSelect() {
  object().SetActive(false);
  SetActive(levelSelectionPanel, true);
  // At most one flag ends up true: index 3 sets only Van_Selected, index 1 only bike_Selected.
  bike_Selected = character_no != vehicle::kVan && character_no != vehicle::kHelicopter;
  Van_Selected = character_no == vehicle::kVan;
  Heli_Selected = character_no == vehicle::kHelicopter;
  PlayClick(clickSound);
}

}  // namespace game
