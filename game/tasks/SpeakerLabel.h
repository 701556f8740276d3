// Keeps its label naming who speaks the open conversation's current line (the `Speaker` on that
// line's character), and empty when no conversation is open or the character carries none.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SpeakerLabel : public eng::Component {
 public:
  void OnUpdate() override;
};

}  // namespace game
