// One conversation of a level: lines shown in the hub's dialog panel, advanced by its next button.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Conversation_Handler : public eng::Component {
 public:
  // The handler that woke last; the hub's next button acts on it.
  static eng::Handle<Conversation_Handler> instance;

  std::vector<std::string> Dialogs;
  int n = 0;  // index of the line on screen

  void OnWake() override;

  // Advances to the next line, or closes the conversation after the last one.
  void next_dialog();
};

}  // namespace game
