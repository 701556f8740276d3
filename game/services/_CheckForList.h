#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Button;
}

namespace game {

// The pre-release checklist overlay: asks whether to see the checklist, shows it, goes back to
// the splash panel.
class _CheckForList : public eng::Component {
 public:
  eng::ObjectHandle splashPanel;
  eng::ObjectHandle ParentPanel;
  eng::ObjectHandle AskingPanel;
  eng::Handle<eng::Button> yes;
  eng::Handle<eng::Button> no;
  eng::ObjectHandle checkForListPanel;
  eng::Handle<eng::Button> okay;

  void OnWake() override;
  void OnStart() override;

  void OnYesBtnClick();
  void OnNoBtnClick();
  void OnOkayBtnClick();
};

}  // namespace game
