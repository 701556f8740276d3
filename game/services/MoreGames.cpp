#include "game/services/MoreGames.h"

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"

namespace game {

void MoreGames::OnStart() {
  auto* button = GetComponent<eng::Button>();
  if (!button) {
    log().Info("MoreGames on '" + object().path() + "' has no Button to listen to");
    return;
  }
  button->onClick.AddListener([self = HandleAs<MoreGames>()] {
    if (self) self->More_Games();
  });
}

void MoreGames::More_Games() {
  world().app().OpenURL(
      world().settings().Get("links.developerPage", "https://familydays.example/games"));
}

}  // namespace game
