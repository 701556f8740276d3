// Small steps the home errands and characters share.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/state/Activation.h"

namespace eng {
class Component;
}

namespace game {

// Activates the hub's empty panel, when there is a hub.
void ShowEmptyPanel();
// Logs "<Class> on '<object>': <what>" as an error.
void ReportField(const eng::Component& c, const std::string& what);

}  // namespace game

namespace game {

// One frame of a scripted walk: face the target, set "Walk" on the walker's own animation
// controller, step at most `speed` towards the target, then apply the two object lists.
void WalkStep(eng::Component& walker, const eng::ObjectHandle& target, float speed,
              const std::vector<eng::ObjectHandle>& activate,
              const std::vector<eng::ObjectHandle>& deactivate);

}  // namespace game
