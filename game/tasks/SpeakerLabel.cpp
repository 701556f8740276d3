/*
 * Each frame finds the open conversation and takes the speaker from the parity of its line index:
 * an even `n` means `ch_1`, an odd one `ch_2`.
 */
#include "game/tasks/SpeakerLabel.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "game/tasks/Conversation_Handler.h"
#include "game/tasks/Speaker.h"

namespace game {

void SpeakerLabel::OnUpdate() {
  auto* label = object().GetComponent<eng::Label>();
  if (!label) return;
  std::string who;
  if (const Conversation_Handler* talk = Conversation_Handler::instance.get();
      talk && talk->object().activeInHierarchy()) {
    const auto& speaker = talk->n % 2 == 0 ? talk->ch_1 : talk->ch_2;
    if (speaker)
      if (const auto* s = speaker->object().GetComponent<Speaker>()) who = s->Name();
  }
  // Written only on a change; `who` left empty clears the label.
  if (label->text != who) label->SetText(std::move(who));
}

}  // namespace game
