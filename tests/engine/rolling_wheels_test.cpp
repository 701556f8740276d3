// Wheels rolled by the distance their vehicle travels: the door model of tests/support/TestModels
// stands in for a vehicle, its "Door" node (at glTF (1, 0, 0), scaled) for a wheel.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/kits/RollingWheels.h"
#include "engine/media/ModelRenderer.h"
#include "tests/support/TestModels.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr float kQuarter = std::numbers::pi_v<float> / 2;

const char* kScene = R"(
objects:
  - name: Cart
    components:
      - {type: ModelRenderer, model: assets/door.glb}
      - {type: RollingWheels, wheels: [./Wheel], radius: 0.5}
    children:
      - name: Wheel
        components: [{type: ModelNode, node: Door, follow: false}]
)";

struct CartScene : probe::ModelWorld {
  CartScene() : ModelWorld(kScene) {}
  eng::Transform& Cart() { return Obj("Cart").transform(); }
  // The wheel's turn about its x axis, radians, read from the model's drawn node.
  float DrawnTurn() {
    glm::mat4 m;
    EXPECT_TRUE(Obj("Cart").GetComponent<eng::ModelRenderer>()->NodeMatrix("Door", m));
    const glm::vec3 up = glm::normalize(glm::vec3(m * glm::vec4(0, 1, 0, 0)));
    return std::atan2(up.z, up.y);
  }
  void Travel(glm::vec3 by) {
    Cart().SetPosition(Cart().position() + by);
    Frames(1);
  }
};

TEST(RollingWheels, AWheelStartsAtItsNodesRestPoseAndRollsByDistanceOverRadius) {
  CartScene t;
  const eng::Transform& wheel = t.Obj("Cart/Wheel").transform();
  EXPECT_NEAR(wheel.localPosition().x, -1.0f, 1e-5f) << "glTF's +x is the model's left";
  EXPECT_NEAR(wheel.localScale().x, 0.5f, 1e-5f);
  EXPECT_NEAR(wheel.localScale().z, 0.1f, 1e-5f);
  EXPECT_NEAR(t.DrawnTurn(), 0.0f, 1e-5f);

  t.Travel({0, 0, 0.5f * kQuarter});  // a quarter of the wheel's round, forwards
  EXPECT_NEAR(t.DrawnTurn(), kQuarter, 1e-4f) << "the top moves forwards";
  EXPECT_NEAR(wheel.localPosition().x, -1.0f, 1e-5f) << "rolling leaves the axle where it is";
  t.Travel({0, 0, -0.25f * kQuarter});
  EXPECT_NEAR(t.DrawnTurn(), kQuarter / 2, 1e-4f) << "backwards unrolls";
  EXPECT_NEAR(t.Obj("Cart").GetComponent<eng::RollingWheels>()->rolled, 0.25f * kQuarter, 1e-5f);
}

TEST(RollingWheels, OnlyTravelAlongTheFacingRollsAndAJumpWhileHiddenDoesNot) {
  CartScene t;
  t.Travel({3, 0, 0});  // sideways
  EXPECT_NEAR(t.DrawnTurn(), 0.0f, 1e-5f);

  t.Cart().SetEulerAngles({0, 90, 0});  // now facing +x
  t.Travel({0.5f * kQuarter, 0, 0});
  EXPECT_NEAR(t.DrawnTurn(), kQuarter, 1e-4f);

  t.Obj("Cart").SetActive(false);
  t.Cart().SetPosition(t.Cart().position() + glm::vec3(40, 0, 0));  // parked somewhere else
  t.Obj("Cart").SetActive(true);
  t.Frames(1);
  EXPECT_NEAR(t.DrawnTurn(), kQuarter, 1e-4f);
}

}  // namespace
