// A message box that types the current level's message with a sound per letter, then shows its
// OK button.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class AudioSource;
class Label;
}  // namespace eng

namespace game {

class TypingText : public eng::Component {
 public:
  float TimePause = 0.0001f;
  std::string Complete_Text;
  std::string CharText;
  eng::Handle<eng::Label> DlgBar_Text;
  eng::Handle<eng::AudioSource> typeSound;
  eng::ObjectHandle OkBtn;
  bool istype = false;
  std::vector<std::string> Dialog;  // one message per level number

  void OnStart() override;
  void ShowDlgBar(std::string messege);
  eng::Routine typeText();

 private:
  std::string LevelMessage();
};

}  // namespace game
