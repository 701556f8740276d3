/*
 * Free functions shared by several components: showing the hub's panel, logging a field error and
 * moving a walker by one frame. They keep no state, so a walk goes on only while its caller
 * repeats the call.
 */
#include "game/tasks/HomeHelpers.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/gameplay/Game_Controller.h"

namespace game {

void ShowEmptyPanel() {
  if (Game_Controller* hub = Game_Controller::instance.get(); hub && hub->EmptyPanel)
    hub->EmptyPanel->SetActive(true);
}

void ReportField(const eng::Component& c, const std::string& what) {
  c.log().Error(c.Where() + ": " + what);
}

}  // namespace game

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/media/Media.h"

namespace game {

void WalkStep(eng::Component& walker, const eng::ObjectHandle& target, float speed,
              const std::vector<eng::ObjectHandle>& activate,
              const std::vector<eng::ObjectHandle>& deactivate) {
  eng::Transform& t = walker.transform();
  if (target) {
    const glm::vec3 goal = target->transform().position();
    t.LookAt(goal);
    const glm::vec3 to = goal - t.position();
    // With 2 units left and speed 0.5, the step is a quarter of the way. With 0.5 or less left,
    // the walker lands exactly on the goal, which also avoids dividing by a zero distance.
    const float left = glm::length(to);
    // Per frame, not per second: the walk follows the frame rate.
    t.SetPosition(left <= speed ? goal : t.position() + to / left * speed);
  }
  // This and the lists below are applied even without a target.
  if (auto* anim = walker.object().GetComponent<eng::Animator>()) anim->SetBool("Walk", true);
  SetAllActive(activate, true);
  SetAllActive(deactivate, false);
}

}  // namespace game
