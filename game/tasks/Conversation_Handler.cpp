#include "game/tasks/Conversation_Handler.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/gameplay/Game_Controller.h"

namespace game {

eng::Handle<Conversation_Handler> Conversation_Handler::instance;

void Conversation_Handler::OnWake() {
  instance = HandleAs<Conversation_Handler>();
}

void Conversation_Handler::next_dialog() {
  Game_Controller* hub = Game_Controller::instance.get();
  if (n < static_cast<int>(Dialogs.size()) - 1) {
    ++n;
    if (hub && hub->dialogText) hub->dialogText->SetText(Dialogs[static_cast<std::size_t>(n)]);
    return;
  }
  if (hub) {
    if (hub->dialogText && hub->dialogText->object().parent())
      hub->dialogText->object().parent()->SetActive(false);
    if (hub->StartCamera) hub->StartCamera->SetActive(false);
  }
  object().SetActive(false);
}

}  // namespace game
