#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "game/frontend/SelectionScreen.h"
#include "game/frontend/SelectionShop.h"

namespace eng {
class Button;
}  // namespace eng

namespace game {

// The player-character screen: 0 the male parent (free), 1 the female parent, bought once and
// remembered under "PizzaGirl".
class Player_Selection : public SelectionScreen<Player_Selection> {
 public:
  static eng::Handle<Player_Selection> instance;
  static int character_no;

  // With the fields of every selection screen (only index 1 of Price is charged here):
  eng::ObjectHandle PurchasedSuccessfulPanel;
  eng::ObjectHandle AskingPanel;
  eng::Handle<eng::Button> backBtn;
  eng::ObjectHandle MainPanel;

  static constexpr int kPricedCharacter = 1;  // also where previous from 0 goes

  void OnStart() override;

  void Characters_Selected();
  void Select_Character(int index);
  void OnClickSelect();
  void OnClickBacktoMain();

 private:
  friend class SelectionScreen<Player_Selection>;
  static constexpr int kPreviousFromFirst = kPricedCharacter;
  void ShowItem(int index, bool shown);
  void HideAll();
  // Character 1 alone can be bought, remembered under "PizzaGirl".
  static const std::string& OwnershipKey(int index);
  SelectionShop Shop() const;
  eng::ObjectHandle& ConfirmPanel() { return AskingPanel; }
  eng::ObjectHandle& BoughtPanel() { return PurchasedSuccessfulPanel; }
};

}  // namespace game
