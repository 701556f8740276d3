// The stored keys the story screens use under their literal names; GameConfiguration holds the
// rest. Each name is written here once, so no screen spells a key of its own.
#pragma once

#include <string>

namespace game {

struct StoredKeys {
  static inline const std::string Unlocked = "Unlocked";    // highest open story level, 0 to 4
  static inline const std::string Graphics = "Graphics";    // chosen quality 1 to 3; 0 never chosen
  static inline const std::string PizzaGirl = "PizzaGirl";  // player character 1 bought
  static constexpr int kVehicles = 5;                       // vehicles 1 to 4 can be bought

  // "Character1" to "Character4": vehicle index bought. Index 0 has no key (always owned).
  static const std::string& Vehicle(int index) {
    static const std::string names[kVehicles] = {"", "Character1", "Character2", "Character3",
                                                 "Character4"};
    return names[index >= 0 && index < kVehicles ? index : 0];
  }
};

}  // namespace game
