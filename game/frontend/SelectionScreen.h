// What the character and vehicle screens have alike: the fields every selection screen has, the
// 3D display shown while the screen is, the balance kept on show, browsing with the step
// routines, and the buy and confirm buttons. Each screen keeps its class-level variables
// (`instance`, `character_no`) and gives the base, as a friend, what differs: ShowItem(index,
// shown), HideAll(), Shop(), ConfirmPanel() (asks before buying), BoughtPanel() (says it is
// bought) and kPreviousFromFirst (where previous from item 0 goes).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/frontend/SelectionShop.h"

namespace eng {
class Label;
class AudioSource;
}  // namespace eng

namespace game {

template <class Screen>
class SelectionScreen : public eng::Component {
 public:
  eng::ObjectHandle CharactersPrefebs;  // the 3D display, active while the screen is
  std::vector<eng::ObjectHandle> Character_Model;
  std::vector<int> Price;  // by item; which items can be bought is the screen's
  eng::ObjectHandle Selectbtn;
  eng::ObjectHandle BuyBtn;
  eng::ObjectHandle LockImage;
  eng::ObjectHandle WatchVideopanel;
  eng::Handle<eng::Label> cash;
  eng::Handle<eng::Label> CashRequired;
  eng::ObjectHandle levelSelectionPanel;
  eng::Handle<eng::AudioSource> clickSound;

  void OnWake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;

  void NextModleBtn();
  void PreviousModleBtn();
  void OnClickBuy();
  void OnClickYes();

  void CharacterCheck();
  eng::Routine NextCharacter();
  eng::Routine PreviousCharacter();

 protected:
  SelectionScreen() = default;

 private:
  Screen& self() { return static_cast<Screen&>(*this); }
  SelectionShop::Show ShowFn();
  void ShowBalance();
};

}  // namespace game
