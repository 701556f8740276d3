// The story's fixed counts and the vehicle indexes shared by the vehicle screen and the gameplay
// hub: vehicles 0 to 2 are bikes, 3 the van, 4 the helicopter.
#pragma once

namespace game {

inline constexpr int kStoryLevels = 5;
inline constexpr int kPlayerCharacters = 2;

namespace vehicle {
inline constexpr int kFirstBike = 0;
inline constexpr int kBikes = 3;
inline constexpr int kVan = 3;
inline constexpr int kHelicopter = 4;
inline constexpr int kLast = kHelicopter;

inline constexpr bool IsBike(int v) {
  return v >= kFirstBike && v < kFirstBike + kBikes;
}
}  // namespace vehicle

}  // namespace game
