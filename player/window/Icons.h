// The UI's icon set, drawn as vector shapes into a draw list at any size: coin, cash, gold, gem,
// lock, star, sound, music, pause, play, home, restart, next, back, video, share, settings, check
// and close. The same shapes every run; a colour of 0 takes the icon's own colours.
#pragma once

#include <string>

#include "player/window/UiPainter.h"

struct ImDrawList;

namespace window {

// The icon a name stands for ("coin", "coins500" -> "coin", "star_yellow" -> "star"), or "".
std::string IconFor(const std::string& name);
// Draws the icon in the square centred in `box`; false when the name is no icon.
bool DrawIcon(ImDrawList& list, const std::string& name, Box box, unsigned color = 0);

}  // namespace window
