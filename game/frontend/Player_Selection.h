#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/frontend/SelectionShop.h"

namespace eng {
class Label;
class AudioSource;
class Button;
}  // namespace eng

namespace game {

// The player-character screen: 0 the male parent (free), 1 the female parent, bought once and
// remembered under "PizzaGirl".
class Player_Selection : public eng::Component {
 public:
  static eng::Handle<Player_Selection> instance;
  static int character_no;

  eng::ObjectHandle CharactersPrefebs;
  std::vector<eng::ObjectHandle> Character_Model;
  std::vector<int> Price;  // only index 1 is charged
  eng::ObjectHandle Selectbtn;
  eng::ObjectHandle BuyBtn;
  eng::ObjectHandle PurchasedSuccessfulPanel;
  eng::ObjectHandle AskingPanel;
  eng::ObjectHandle LockImage;
  eng::ObjectHandle WatchVideopanel;
  eng::Handle<eng::Label> cash;
  eng::Handle<eng::Label> CashRequired;
  eng::ObjectHandle levelSelectionPanel;
  eng::Handle<eng::AudioSource> clickSound;
  eng::Handle<eng::Button> backBtn;
  eng::ObjectHandle MainPanel;

  static constexpr int kPricedCharacter = 1;  // also where previous from 0 goes

  void OnWake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;

  void Characters_Selected();
  void NextModleBtn();
  void PreviousModleBtn();
  void Select_Character(int index);
  void OnClickBuy();
  void OnClickYes();
  void OnClickSelect();
  void OnClickBacktoMain();

  void CharacterCheck();
  eng::Routine NextCharacter();
  eng::Routine PreviousCharacter();

 private:
  void ShowModel(int index, bool shown);
  void HideAll();
  // Character 1 alone can be bought, remembered under "PizzaGirl".
  static const std::string& OwnershipKey(int index);
  SelectionShop Shop() const;
  SelectionShop::Show ShowFn();
  int Balance() const;
  void ShowBalance();
};

}  // namespace game
