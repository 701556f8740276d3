// Keeps the player's current task in view. The line's panel is shown while play runs (`showWith`
// is shown), the task has words, and none of `hideWhile` (dialogs, conversations, outcome and
// pause panels) is up; the task behaviours only write its text. A story level that starts with
// no task takes its entry of `levelTasks`. With a `source`, each new text the source shows (an
// objective panel) becomes the task, except the texts listed in `news` (a reward's message).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Label;
}  // namespace eng

namespace game {

class TaskLine : public eng::Component {
 public:
  eng::ObjectHandle panel;
  eng::Handle<eng::Label> text;
  eng::ObjectHandle showWith;
  std::vector<eng::ObjectHandle> hideWhile;
  std::vector<std::string> levelTasks;  // by LevelSelectionHandler.Level_No
  eng::Handle<eng::Label> source;
  std::vector<std::string> news;

  void OnUpdate() override;

 private:
  bool started_ = false;
  std::string copied_;
};

}  // namespace game
