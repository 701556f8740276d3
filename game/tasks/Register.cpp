#include "engine/core/Registry.h"
#include "engine/media/Media.h"
#include "game/tasks/Conversation_Handler.h"
#include "game/tasks/Door_Action.h"
#include "game/tasks/RegisterHome.h"
#include "game/tasks/Walk_Handler.h"

namespace game {

void RegisterTasksClasses(eng::Registry& reg) {
  reg.Class<Conversation_Handler>("Conversation_Handler")
      .Field("Dialogs", &Conversation_Handler::Dialogs)
      .Field("n", &Conversation_Handler::n)
      .Op("next_dialog", &Conversation_Handler::next_dialog)
      .Static("instance", &Conversation_Handler::instance);

  reg.Class<Door_Action>("Door_Action")
      .Field("_door", &Door_Action::_door)
      .Field("door_knob", &Door_Action::door_knob)
      .Field("innertriger", &Door_Action::innertriger)
      .Field("ActiveObjs", &Door_Action::ActiveObjs)
      .Field("DeactiveObjs", &Door_Action::DeactiveObjs)
      .Field("_this", &Door_Action::_this)
      .Op("Open", &Door_Action::Open)
      .Routine("Open_Delay", &Door_Action::Open_Delay)
      .Static("instance", &Door_Action::instance);

  RegisterHomeTaskClasses(reg);
}

}  // namespace game
