// The named sounds of the mission framework's sound manager. BG_sound plays on the music
// channel, every other member on the effects channel.
#pragma once

#include "engine/core/Codec.h"

namespace game {

enum class SoundType : int {
  BG_sound = 0,
  trap = 1,
  door = 2,
  main_door = 3,
  child_laughing = 4,
  player_hurt = 5,
  player_health = 6,
  witch_laughing = 7,
  AI_hurt = 8,
  AI_attack = 9,
  scream = 10,
  btn_click = 11,
  gameOver = 12,
  gameComplete = 13,
  GhostWhispering = 14,
  Code = 15,
};

inline constexpr int kSoundTypeCount = 16;

}  // namespace game

template <>
struct eng::EnumNames<game::SoundType> {
  static constexpr const char* names[] = {
      "BG_sound",    "trap",          "door",           "main_door",    "child_laughing",
      "player_hurt", "player_health", "witch_laughing", "AI_hurt",      "AI_attack",
      "scream",      "btn_click",     "gameOver",       "gameComplete", "GhostWhispering",
      "Code"};
};
