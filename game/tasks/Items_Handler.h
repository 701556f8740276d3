// A kitchen item in the scene: blinks until the hand touches it, then shows its copy in the
// player's hand and names the next step.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Label;
}

namespace game {

class Items_Handler : public eng::Component {
 public:
  std::string Item_Name;  // "MenuCard", "Knife", "Spoon", "SpiceContainer", "Pan" or "Pizza"
  std::vector<eng::ObjectHandle> nextActiveobjects;
  std::vector<eng::ObjectHandle> DeactiveObjects;
  eng::Handle<eng::Label> textPanel;
  std::string nextTask;

  void OnStart() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void blinking();
};

}  // namespace game
