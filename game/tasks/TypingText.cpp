/*
 * OnStart passes the level's message to ShowDlgBar, which resets the box and either writes the
 * text whole or starts typeText. With `istype` the OK button stays hidden until that routine has
 * finished; without it the button shows at once.
 */
#include "game/tasks/TypingText.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/LevelSelectionHandler.h"
#include "game/gameplay/Game_Controller.h"

namespace game {

std::string TypingText::LevelMessage() {
  const int level = LevelSelectionHandler::Level_No;
  if (level >= 0 && level < static_cast<int>(Dialog.size()))
    return Dialog[static_cast<std::size_t>(level)];
  log().Info(Where() + ": field 'Dialog' has no entry " + std::to_string(level) +
             "; the box stays empty");
  return {};
}

void TypingText::OnStart() {
  ShowDlgBar(LevelMessage());
  if (OkBtn) OkBtn->SetActive(!istype);
}

void TypingText::ShowDlgBar(std::string messege) {
  // Not under the pause panel: its Resume restarts time.
  if (Game_Controller* hub = Game_Controller::instance.get(); !hub || !hub->PausePanelShown())
    world().SetTimeScale(1.0);
  CharText = std::move(messege);
  Complete_Text.clear();
  if (DlgBar_Text) {
    DlgBar_Text->SetText("");
    DlgBar_Text->SetEnabled(true);
  }
  if (istype)
    StartRoutine(typeText(), "typeText");
  else if (DlgBar_Text)
    DlgBar_Text->SetText(CharText);
}

eng::Routine TypingText::typeText() {
  // A copy of its own, so the loop's index stays valid if `CharText` changes during a wait.
  const std::string line = CharText;
  // One pass more than there are letters: for "abc" the fourth pass only waits, and then the
  // button appears.
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size()) {
      Complete_Text += line[i];
      if (DlgBar_Text) DlgBar_Text->SetText(Complete_Text);
      if (typeSound) typeSound->Play();
    }
    const std::int64_t frame = world().time().frameCount;
    co_await eng::WaitSeconds{TimePause};
    // A pause as short as 0.0001 s may end within the same frame; waiting for another frame then
    // keeps the typing to one letter a frame at most.
    if (world().time().frameCount == frame) co_await eng::WaitFrame{};
  }
  if (OkBtn) OkBtn->SetActive(true);
}

}  // namespace game
