// Who a conversation's lines belong to, as the dialog box names them: on a character that
// speaks, its `name`, or for the player the entry of `byCharacter` chosen on the player screen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class Speaker : public eng::Component {
 public:
  std::string name;
  std::vector<std::string> byCharacter;  // by Player_Selection.character_no

  std::string Name() const;
};

}  // namespace game
