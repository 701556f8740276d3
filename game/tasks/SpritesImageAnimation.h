// A flip-book at 10 frames per second on the game clock: copies with as many frames agree.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class SpritesImageAnimation : public eng::Component {
 public:
  std::vector<std::string> AnimatedImage;  // the frames in order
  eng::Handle<eng::SpriteRenderer> animimg;

  void OnWake() override;
  void OnUpdate() override;
};

}  // namespace game
