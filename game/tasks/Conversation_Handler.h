// One conversation of a level: lines shown in the hub's dialog panel, typed out or shown whole,
// with a camera cut to the speaker of each line, advanced by the hub's next button.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class Animator;
}

namespace game {

class Conversation_Handler : public eng::Component {
 public:
  // The handler that woke last; the hub's next button acts on it.
  static eng::Handle<Conversation_Handler> instance;

  eng::Handle<eng::Animator> ch_1;  // speaks the lines of even index
  eng::Handle<eng::Animator> ch_2;  // speaks the lines of odd index
  eng::ObjectHandle ch_1CamPos;
  eng::ObjectHandle ch_2CamPos;
  eng::ObjectHandle ch_1TalkPos;
  eng::ObjectHandle ch_2TalkPos;
  bool istype = false;        // typewriter mode
  float TimePause = 0.0001f;  // wait after each typed character
  std::vector<std::string> Dialogs;
  std::string Complete_Text;  // the part of the line typed so far
  std::string CharText;       // the characters of the current line
  int n = 0;                  // index of the line on screen
  bool IsCarry = false;
  bool finalDiscussion = false;
  std::vector<eng::ObjectHandle> objects_enable;

  void OnWake() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  // Advances to the next line, or closes the conversation after the last one.
  void next_dialog();
  void ShowDlgBar(std::string messege);
  eng::Routine typeText();
};

}  // namespace game
