// The hub's test world for the home behaviours, with their class-level variables put back.
#pragma once

#include <string>

#include "engine/kits/ThirdPersonCamera.h"
#include "game/tasks/Companion_Handler.h"
#include "game/tasks/Walk_Handler.h"
#include "tests/game/gameplay/HubFixture.h"

namespace hometest {

class HomeTest : public hubtest::HubTest {
 protected:
  void TearDown() override {
    game::Walk_Handler::IsMove = false;
    game::Walk_Handler::instace.reset();
    game::Companion_Handler::IsMove = false;
    game::Companion_Handler::instace.reset();
    eng::ThirdPersonCamera::verticalLookOffset = 0.0f;
    HubTest::TearDown();
  }
};

using hubtest::Near;
using hubtest::SameRotation;

}  // namespace hometest
