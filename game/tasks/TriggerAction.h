// A general trigger zone: the player walking in (or out) switches objects, sets an animation
// flag, writes the next task and can start a series of remarks in a speech bubble.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Animator;
class Label;
}  // namespace eng

namespace game {

class TriggerAction : public eng::Component {
 public:
  bool IsAnimated = false;
  eng::Handle<eng::Animator> _animation;
  std::string AnimationName;
  bool IsTriggerObj = false;
  eng::ObjectHandle Trigger_Deactive;
  eng::ObjectHandle Trig_ActiveObj;
  std::vector<eng::ObjectHandle> Disable_Obj;
  std::vector<eng::ObjectHandle> Enable_Obj;
  eng::Handle<eng::Label> TastText;
  std::string NextTask;
  bool IsExitAction = false;
  std::vector<eng::ObjectHandle> Disable_Objts;
  std::vector<eng::ObjectHandle> Enable_Objts;
  bool Isspeaking = false;
  eng::ObjectHandle textPanel;  // its first child is the bubble
  int n = 0;                    // index of the next remark
  std::vector<std::string> speakdialog;

  void OnStart() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerLeave(eng::Collider& other) override;

  // Everything a player entry does, without the tag test.
  void Player_Triggered();
  void startspeak();
};

}  // namespace game
