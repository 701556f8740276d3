// The gameplay hub with the level tasks: the task fixture scene loaded as "GamePlay".
#pragma once

#include "game/tasks/Car_Controller.h"
#include "game/tasks/Character_Controller.h"
#include "game/tasks/Hand_objects.h"
#include "game/tasks/Walk_Handler.h"
#include "tests/game/gameplay/HubFixture.h"

namespace taskstest {

inline std::string TaskFile(const std::string& name) {
  return std::string(FD_SOURCE_DIR) + "/tests/game/tasks/" + name;
}

class TasksTest : public hubtest::HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    world->SetBuildList(
        {{"MainMenu", hubtest::FixtureFile("HubMenu.yaml")}, {"GamePlay", TaskFile("Tasks.yaml")}});
  }

  // Puts a body at an object's position; the overlap is seen at the next physics step.
  void MoveTo(const std::string& body, const std::string& target) {
    Obj(body).transform().SetPosition(Obj(target).transform().position());
  }
  float CarryWeight() { return Comp<eng::Animator>("Player").GetLayerWeight(6); }
};

}  // namespace taskstest
