// The item-selection carousel: one item at a time under its own view camera, with its name and
// stat bars. Items are bought with cash, gold and gems at once, remembered as owned under their
// name, and one owned item is remembered under "SelectedItem".
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/frontend/ItemAttributes.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

namespace game {

class ItemSelectionManager : public eng::Component {
 public:
  static eng::Handle<ItemSelectionManager> instance;

  eng::ObjectHandle ItemParent;
  eng::Handle<eng::Button> nextItemBtn;
  eng::Handle<eng::Button> prevItemBtn;
  eng::Handle<eng::Button> selectBtn;
  eng::Handle<eng::Button> purchaseBtn;
  eng::Handle<eng::Button> backBtn;
  int selectedItemNum = 0;
  int counter = 0;
  eng::ObjectHandle SorryPanel;
  eng::Handle<eng::Button> closeSorryPanelBtn;
  eng::ObjectHandle itemViewCamera;
  eng::Handle<eng::Label> coinsText;
  eng::Handle<eng::Label> itemNameTxt;
  std::vector<ItemAttributes> itemsList;

  void OnWake() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;

  void InitItem();
  void OnNextItemClick();
  void OnPrevItemClick();
  void OnPurchaseBtnClick();
  void ShowSorryPanel();
  void CloseSorryPanel();
  void OnSelectBtnClick();
  void OnBackBtnCLick();
  void playBtnSound();

 private:
  void Wire(const eng::Handle<eng::Button>& button, void (ItemSelectionManager::*handler)());
  ItemAttributes* Shown();
};

}  // namespace game
