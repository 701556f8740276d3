/*
 * Connects the object's own button to Privacy_Policy, which looks up the address at each click,
 * with a built-in default, and opens it.
 */
#include "game/services/PrivacyPolicy.h"

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/world/World.h"
#include "game/services/OwnButton.h"

namespace game {

void PrivacyPolicy::OnStart() {
  ListenToOwnButton(*this, &PrivacyPolicy::Privacy_Policy, "PrivacyPolicy");
}

void PrivacyPolicy::Privacy_Policy() {
  world().app().OpenURL(
      world().settings().Get("links.privacyPolicy", "https://familydays.example/privacy"));
}

}  // namespace game
