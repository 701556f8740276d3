// Small pieces shared by the menu screens.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/state/Activation.h"

namespace eng {
class SceneObject;
class AudioSource;
}  // namespace eng

namespace game {

// Coin prices on the selection screens: thousands grouped with commas, no decimals, and an
// empty text for 0.
std::string FormatPrice(int price);

// The entry at `index`, or an empty handle when the list is shorter.
eng::ObjectHandle At(const std::vector<eng::ObjectHandle>& list, int index);
// Child `index` of the object, or null.
eng::SceneObject* ChildAt(const eng::ObjectHandle& object, int index);
void SetChildActive(const eng::ObjectHandle& object, int index, bool active);
void PlayClick(const eng::Handle<eng::AudioSource>& source);

}  // namespace game
