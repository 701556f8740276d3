/*
 * Supplies the parts that the shared selection screen leaves to the player characters: showing a
 * model, building a shop from this screen's own fields, and the buttons that lead onward or back.
 * The chosen index sits in the static character_no, which the game scene reads when it wakes, so
 * the choice outlasts the screen object.
 */
#include "game/frontend/Player_Selection.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/MenuHelpers.h"
#include "game/frontend/SelectionShop.h"
#include "game/state/StoredKeys.h"

namespace game {

eng::Handle<Player_Selection> Player_Selection::instance;
int Player_Selection::character_no = 0;

void Player_Selection::OnStart() {
  SelectionScreen::OnStart();
  if (eng::Button* b = backBtn.get()) {
    // The button may outlive the screen; the handle reads empty then.
    eng::Handle<Player_Selection> self = HandleAs<Player_Selection>();
    b->onClick.AddListener([self] {
      if (Player_Selection* s = self.get()) s->OnClickBacktoMain();
    });
  }
}

void Player_Selection::ShowItem(int index, bool shown) {
  SetActive(At(Character_Model, index), shown);
}

// The index is ignored because the priced range given to the shop runs from 1 to 1, so one key is
// enough.
const std::string& Player_Selection::OwnershipKey(int) {
  return StoredKeys::PizzaGirl;
}

SelectionShop Player_Selection::Shop() const {
  return SelectionShop(
      {"Player_Selection", "character", Price, kPricedCharacter, kPricedCharacter, &OwnershipKey},
      {BuyBtn, Selectbtn, LockImage, CashRequired}, log());
}

void Player_Selection::HideAll() {
  for (const eng::ObjectHandle& m : Character_Model) SetActive(m, false);
}

void Player_Selection::Characters_Selected() {
  SetActive(CharactersPrefebs, true);
  CharacterCheck();
}

// Refreshes only the lock, price and select controls; the models are not switched here. An index
// outside the list is logged and leaves the selection unchanged: with two models, 2 and -1 are
// both refused.
void Player_Selection::Select_Character(int index) {
  if (index < 0 || index >= static_cast<int>(Character_Model.size())) {
    log().Info("Player_Selection: no character " + std::to_string(index) + " on this screen");
    return;
  }
  character_no = index;
  CharacterCheck();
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
