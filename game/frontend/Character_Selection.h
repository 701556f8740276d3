#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/frontend/SelectionScreen.h"
#include "game/frontend/SelectionShop.h"
#include "game/state/StoredKeys.h"
#include "game/state/Vehicles.h"

namespace game {

// The vehicle screen. Vehicle index: 0 and 1 the scooters, 2 the heavy bike, 3 the van,
// 4 the helicopter. Vehicles 1 to 4 are bought once and remembered under "Character<index>".
class Character_Selection : public SelectionScreen<Character_Selection> {
 public:
  static eng::Handle<Character_Selection> instance;
  static int character_no;
  static bool bike_Selected;
  static bool Van_Selected;
  static bool Heli_Selected;

  // With the fields of every selection screen (index 0 of Price is never charged here):
  std::vector<eng::ObjectHandle> Character_Specification;
  eng::ObjectHandle PurchasePanel;
  eng::ObjectHandle PurchaseAlertPanel;

  static constexpr int kLastVehicle = vehicle::kLast;  // previous from vehicle 0 goes here

  void Characters_Selected();
  void Select_Character(int index);
  void OnClickSelect();

  static const std::string& OwnershipKey(int index) { return StoredKeys::Vehicle(index); }

 private:
  friend class SelectionScreen<Character_Selection>;
  static constexpr int kPreviousFromFirst = kLastVehicle;
  void ShowItem(int index, bool shown);
  void HideAll();
  // Vehicles 1 to 4 can be bought, at the scene's prices.
  SelectionShop Shop() const;
  eng::ObjectHandle& ConfirmPanel() { return PurchaseAlertPanel; }
  eng::ObjectHandle& BoughtPanel() { return PurchasePanel; }
};

}  // namespace game
