/*
 * Switches between the panels of an overlay by activating and deactivating objects. Waking shows
 * the splash panel, and OnStart connects the three buttons to their handlers.
 */
#include "game/services/_CheckForList.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/state/Activation.h"

namespace game {

void _CheckForList::OnWake() {
  SetActive(splashPanel, true);
}

void _CheckForList::OnStart() {
  auto self = HandleAs<_CheckForList>();
  auto listen = [&](const eng::Handle<eng::Button>& button, void (_CheckForList::*op)()) {
    // An unassigned button is skipped, so the others still work.
    if (button)
      button->onClick.AddListener([self, op] {
        if (self) (self.get()->*op)();
      });
  };
  listen(yes, &_CheckForList::OnYesBtnClick);
  listen(no, &_CheckForList::OnNoBtnClick);
  listen(okay, &_CheckForList::OnOkayBtnClick);
}

void _CheckForList::OnYesBtnClick() {
  SetActive(AskingPanel, false);
  SetActive(checkForListPanel, true);
}

void _CheckForList::OnNoBtnClick() {
  SetActive(AskingPanel, false);
  SetActive(checkForListPanel, false);
  // ParentPanel is switched off as well, which the yes path leaves alone.
  SetActive(ParentPanel, false);
  SetActive(splashPanel, true);
}

void _CheckForList::OnOkayBtnClick() {
  OnNoBtnClick();
}

}  // namespace game
