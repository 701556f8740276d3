/*
 * With `byCharacter` empty, or the chosen number outside it, the result falls back to `name`.
 */
#include "game/tasks/Speaker.h"

#include "game/frontend/Player_Selection.h"

namespace game {

std::string Speaker::Name() const {
  const int who = Player_Selection::character_no;
  if (who >= 0 && who < static_cast<int>(byCharacter.size()))
    return byCharacter[static_cast<std::size_t>(who)];
  return name;
}

}  // namespace game
