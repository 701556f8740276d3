#include "game/services/PrivacyPolicy.h"

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"

namespace game {

void PrivacyPolicy::OnStart() {
  auto* button = GetComponent<eng::Button>();
  if (!button) {
    log().Info("PrivacyPolicy on '" + object().path() + "' has no Button to listen to");
    return;
  }
  button->onClick.AddListener([self = HandleAs<PrivacyPolicy>()] {
    if (self) self->Privacy_Policy();
  });
}

void PrivacyPolicy::Privacy_Policy() {
  world().app().OpenURL(
      world().settings().Get("links.privacyPolicy", "https://familydays.example/privacy"));
}

}  // namespace game
