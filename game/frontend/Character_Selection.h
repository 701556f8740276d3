#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/frontend/SelectionShop.h"
#include "game/state/StoredKeys.h"
#include "game/state/Vehicles.h"

namespace eng {
class Label;
class AudioSource;
}  // namespace eng

namespace game {

// The vehicle screen. Vehicle index: 0 and 1 the scooters, 2 the heavy bike, 3 the van,
// 4 the helicopter. Vehicles 1 to 4 are bought once and remembered under "Character<index>".
class Character_Selection : public eng::Component {
 public:
  static eng::Handle<Character_Selection> instance;
  static int character_no;
  static bool bike_Selected;
  static bool Van_Selected;
  static bool Heli_Selected;

  eng::ObjectHandle CharactersPrefebs;  // the 3D display, active while the screen is
  std::vector<eng::ObjectHandle> Character_Model;
  std::vector<eng::ObjectHandle> Character_Specification;
  std::vector<int> Price;  // index 0 is never charged
  eng::ObjectHandle Selectbtn;
  eng::ObjectHandle BuyBtn;
  eng::ObjectHandle PurchasePanel;
  eng::ObjectHandle PurchaseAlertPanel;
  eng::ObjectHandle LockImage;
  eng::ObjectHandle WatchVideopanel;
  eng::Handle<eng::Label> cash;
  eng::Handle<eng::Label> CashRequired;
  eng::ObjectHandle levelSelectionPanel;
  eng::Handle<eng::AudioSource> clickSound;

  static constexpr int kLastVehicle = vehicle::kLast;  // previous from vehicle 0 goes here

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

  void CharacterCheck();
  eng::Routine NextCharacter();
  eng::Routine PreviousCharacter();

  static const std::string& OwnershipKey(int index) { return StoredKeys::Vehicle(index); }

 private:
  void ShowItem(int index, bool shown);
  void HideAll();
  // Vehicles 1 to 4 can be bought, at the scene's prices.
  SelectionShop Shop() const;
  SelectionShop::Show ShowFn();
  int Balance() const;
  void ShowBalance();
};

}  // namespace game
