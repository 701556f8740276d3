// Small steps the kitchen and trigger behaviours share.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/state/Activation.h"

namespace eng {
class Label;
class MeshRenderer;
class SceneObject;
}  // namespace eng

namespace game {

// Shows the objective panel (the label's parent) with this text.
void ShowObjective(const eng::Handle<eng::Label>& label, const std::string& text);
// Sets the weight of the carrying layer on the hub player's animation controller.
void SetCarryWeight(float weight);
// Flips a renderer on and off.
void Blink(eng::MeshRenderer* renderer);

}  // namespace game
