/*
 * Hooks More_Games to the object's own button; the address is read from the settings at each
 * click, with a built-in default.
 */
#include "game/services/MoreGames.h"

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/world/World.h"
#include "game/services/OwnButton.h"

namespace game {

void MoreGames::OnStart() {
  ListenToOwnButton(*this, &MoreGames::More_Games, "MoreGames");
}

void MoreGames::More_Games() {
  world().app().OpenURL(
      world().settings().Get("links.developerPage", "https://familydays.example/games"));
}

}  // namespace game
