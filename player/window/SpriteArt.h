// Pictures for sprites, made from their names: the game ships no image files, so each sprite
// name gets a small picture of its own, the same on every run and every machine. A few words in
// the name choose the kind of picture (water or splash, foot or step, star, coin, circle or sun,
// cartoon); colour words (red, white, ...) choose the colour; every other name gets a badge whose
// colours and emblem come from a hash of the name, so two sprites never look alike by accident.
#pragma once

#include <string>
#include <vector>

namespace window {

struct SpriteImage {
  int size = 0;                     // square, size x size pixels
  std::vector<unsigned char> rgba;  // 8 bits a channel, rows from the top, alpha not premultiplied
};

SpriteImage MakeSpriteArt(const std::string& name, int size = 64);

}  // namespace window
