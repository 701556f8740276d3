// Small visual behaviours: spinners, the flip-book, the filling image, the self-hiding panel and
// the two orbit cameras.
#include "engine/input/Input.h"
#include "game/tasks/FillImage.h"
#include "game/tasks/OrbitCamRotation.h"
#include "game/tasks/SmoothCameraOrbit.h"
#include "tests/game/home/HomeTest.h"

namespace hometest {
namespace {

const char* const kSpinners = R"(
name: Spinners
objects:
  - name: Coin
    components: [{type: Rotate, speed: 2, Direct: [0, 1, 0]}]
  - name: Gift
    components: [{type: ItemRotationScript}]
)";

// Coin turns by a fixed angle per frame, so its total follows the frame count: 30 frames of 2
// degrees give 60, 100 frames give 200. Gift turns with the physics steps, so it ends near 50
// degrees at both frame rates.
TEST_F(HomeTest, RotateTurnsPerFrameAndItemRotationPerPhysicsStep) {
  struct Case {
    double step;
    float coinDegrees;  // 2 degrees a frame over one second
  };
  for (const Case c : {Case{1.0 / 30, 60.0f}, Case{1.0 / 100, 200.0f}}) {
    LoadText(kSpinners, "spinners.yaml");
    world->RunFrame(c.step);  // starts
    const glm::quat coin0 = Obj("Coin").transform().rotation();
    const glm::quat gift0 = Obj("Gift").transform().rotation();
    const double t0 = world->time().time;
    // Rounded rather than cut off, so that a quotient just below 30 or 100 doesn't lose a frame,
    // which would put the coin 2 degrees short, far outside its tolerance.
    const int frames = static_cast<int>(std::lround(1.0 / c.step));
    for (int i = 0; i < frames; ++i) world->RunFrame(c.step);
    // Compare over the physics steps actually run, which the frame count decides.
    const double stepped = std::floor((world->time().time - t0) / 0.02 + 1e-6) * 0.02;
    // This is the size of the turn between the two poses, whatever its axis. That is why Gift's
    // axis gets a check of its own further down.
    const auto turned = [](glm::quat from, glm::quat to) {
      return glm::degrees(glm::angle(to * glm::inverse(from)));
    };
    EXPECT_NEAR(turned(coin0, Obj("Coin").transform().rotation()), c.coinDegrees, 0.05f);
    // 50 degrees a second over steps of 0.02 s is 1 degree a step, so the tolerance of 1.1 allows
    // for one step more or less than the clock suggests.
    EXPECT_NEAR(turned(gift0, Obj("Gift").transform().rotation()), 50.0 * stepped, 1.1f);
    EXPECT_NEAR(Obj("Gift").transform().eulerAngles().x, 0.0f, 1e-3f);  // about the vertical
  }
}

// The picture is the game time in tenths of a second, rounded down, modulo the list length. 1/60 +
// 0.25 is about 0.267 s, giving entry 2, "c"; 0.1 s later it is tenth 3, which wraps to entry 0,
// "a".
TEST_F(HomeTest, FlipBookShowsTenFramesASecondOnTheGameClockAndSkipsAnEmptyList) {
  LoadText(R"(
name: Book
objects:
  - name: Flag
    components:
      - {type: SpriteRenderer}
      - {type: SpritesImageAnimation, AnimatedImage: [a, b, c], animimg: Flag}
  - name: Twin
    components:
      - {type: SpriteRenderer}
      - {type: SpritesImageAnimation, AnimatedImage: [a, b, c], animimg: Twin}
  - name: Blank
    components:
      - {type: SpriteRenderer, sprite: still}
      - {type: SpritesImageAnimation, AnimatedImage: [], animimg: Blank}
)",
           "book.yaml");
  EXPECT_TRUE(Logged("SpritesImageAnimation on 'Blank': field 'AnimatedImage' is empty"));
  Frames(1);
  world->RunFrame(0.25);  // game time now 1/60 + 0.25: frame 2
  EXPECT_EQ(Comp<eng::SpriteRenderer>("Flag").sprite, "c");
  world->RunFrame(0.1);  // frame 3 wraps to 0
  EXPECT_EQ(Comp<eng::SpriteRenderer>("Flag").sprite, "a");
  // Twin has its own component but shows the same picture as Flag, because the entry comes from
  // the shared clock.
  EXPECT_EQ(Comp<eng::SpriteRenderer>("Twin").sprite, "a");
  world->SetTimeScale(0.5);
  // The scaled clock reaches about 0.467 s, tenth 4, and 4 modulo 3 is entry 1. On unscaled time
  // it would be tenth 5 and show "c".
  world->RunFrame(0.2);  // 0.1 s of game time: one frame on
  EXPECT_EQ(Comp<eng::SpriteRenderer>("Flag").sprite, "b");
  EXPECT_EQ(Comp<eng::SpriteRenderer>("Blank").sprite, "still");
}

TEST_F(HomeTest, FillImageFillsOnceAndNeverAtSpeedZero) {
  LoadText(R"(
name: Fill
objects:
  - name: Bar
    components: [{type: Image, fillAmount: 0}, {type: FillImage, Speed: 2}]
  - name: Still
    components: [{type: Image, fillAmount: 0}, {type: FillImage, Speed: 0}]
)",
           "fill.yaml");
  Frames(1);
  Seconds(0.25);
  // A quarter of a second at speed 2 fills half. One frame of 1/60 s adds about 0.033, so the
  // tolerance covers a frame either way.
  EXPECT_NEAR(Comp<eng::Image>("Bar").fillAmount, 0.5f, 0.04f);
  EXPECT_FALSE(Comp<game::FillImage>("Bar").isFill);
  // 0.55 s in all at speed 2 would come to 1.1, so this also shows that the amount stops at
  // exactly 1 and that isFill is set only once the image is full.
  Seconds(0.3);
  EXPECT_FLOAT_EQ(Comp<eng::Image>("Bar").fillAmount, 1.0f);
  EXPECT_TRUE(Comp<game::FillImage>("Bar").isFill);

  // Emptying the image by hand leaves isFill set, and the behaviour doesn't start over. A full
  // second would otherwise have been enough to fill it again.
  Comp<eng::Image>("Bar").SetFillAmount(0.0f);
  Seconds(1.0);
  EXPECT_FLOAT_EQ(Comp<eng::Image>("Bar").fillAmount, 0.0f);  // once per object life
  EXPECT_FLOAT_EQ(Comp<eng::Image>("Still").fillAmount, 0.0f);
  EXPECT_FALSE(Comp<game::FillImage>("Still").isFill);
}

TEST_F(HomeTest, PanelHidesItselfAfterEachActivation) {
  LoadText(R"(
name: Toast
objects:
  - name: Toast
    components: [{type: DisableObject, DisableTime: 1.5}]
)",
           "toast.yaml");
  for (int shown = 0; shown < 2; ++shown) {  // and again each time it is shown
    SCOPED_TRACE(shown);
    // The scene loads with the panel showing, so only the second round has to activate it. The
    // checks at 1.4 s and 1.6 s lie on either side of the 1.5 s limit, so the second round also
    // proves that the count starts afresh.
    if (shown) Obj("Toast").SetActive(true);
    Seconds(1.4);
    EXPECT_TRUE(Active("Toast"));
    Seconds(0.2);
    EXPECT_FALSE(Active("Toast"));
  }
}

// Smooth and Touch start from the same pose around the same car, so differences between them come
// from their behaviours. Touch gets its pressed state through DragPad's two bindings, and Loose
// has no target on purpose.
const char* const kOrbit = R"(
name: Showroom
objects:
  - {name: Car, position: [0, 0, 0]}
  - name: Smooth
    position: [0, 0, -5]
    components: [{type: Camera}, {type: SmoothCameraOrbit, target: Car}]
  - name: Touch
    position: [0, 0, -5]
    components: [{type: Camera}, {type: OrbitCamRotation, target: Car}]
  - name: Loose
    position: [0, 0, -5]
    components: [{type: OrbitCamRotation, distance: 2}]
  - name: DragPad
    components:
      - type: Button
        onPress: [{target: Touch, component: OrbitCamRotation, op: IsPressed, arg: true}]
        onRelease: [{target: Touch, component: OrbitCamRotation, op: IsPressed, arg: false}]
)";

// Each test begins one frame after loading, with the cameras already initialised from their scene
// poses. Frame counts in the tests come on top of that first frame.
class OrbitTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    LoadText(kOrbit, "showroom.yaml");
    Frames(1);
  }
  game::SmoothCameraOrbit& smooth() { return Comp<game::SmoothCameraOrbit>("Smooth"); }
  game::OrbitCamRotation& touch() { return Comp<game::OrbitCamRotation>("Touch"); }
  eng::Input& in() { return world->input(); }
};

// The distance of 5 is measured from the camera at z = -5 to the car at the origin. Loose has no
// target, so one is made 2 units ahead of it, its distance setting: -5 + 2 = -3.
TEST_F(OrbitTest, InitMakesAMissingTargetAndStartsFromThePresentPose) {
  EXPECT_FLOAT_EQ(smooth().currentDistance, 5.0f);
  EXPECT_FLOAT_EQ(smooth().desiredDistance, 5.0f);
  EXPECT_NEAR(smooth().xDeg, 0.0f, 1e-3f);
  EXPECT_TRUE(Near(smooth().position, glm::vec3(0, 0, -5)));
  eng::SceneObject* made = world->Find("Cam Target");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(Near(made->transform().position(), glm::vec3(0, 0, -3)));
  EXPECT_EQ(Comp<game::OrbitCamRotation>("Loose").target.get(), made);
}

TEST_F(OrbitTest, DragClampsThePitchAndWheelZoomStaysInItsLimits) {
  in().SetPointerButton(0, true);
  touch().IsPressed(true);
  in().SetAxis("Mouse Y", -1.0f);  // up: the pitch grows by 4 degrees a frame
  // 40 frames of 4 degrees would reach 160, so the pitch is held at 80 for most of them. The way
  // back to -80 needs 40 frames, and the 80 given below run well into the lower limit.
  Frames(40);
  EXPECT_FLOAT_EQ(smooth().yDeg, 80.0f);
  EXPECT_FLOAT_EQ(touch().yDeg, 80.0f);
  in().SetAxis("Mouse Y", 1.0f);
  Frames(80);
  EXPECT_FLOAT_EQ(smooth().yDeg, -80.0f);

  in().SetPointerButton(0, false);
  in().SetAxis("Mouse Y", 0.0f);
  in().SetAxis("Mouse ScrollWheel", 1.0f);
  // The current distance eases towards the desired one instead of jumping, so it gets many frames
  // to settle and is compared with a tolerance, while the desired distance must hit its limit
  // exactly.
  Frames(300);
  EXPECT_FLOAT_EQ(smooth().desiredDistance, 0.6f);
  EXPECT_NEAR(smooth().currentDistance, 0.6f, 1e-3f);
  in().SetAxis("Mouse ScrollWheel", -1.0f);
  Frames(300);
  EXPECT_FLOAT_EQ(smooth().desiredDistance, 20.0f);
  // The camera itself is where the rules put it, circling the car.
  const glm::vec3 want = -(smooth().rotation * glm::vec3(0, 0, 1)) * smooth().currentDistance;
  EXPECT_TRUE(Near(Obj("Smooth").transform().position(), want));
  EXPECT_NEAR(glm::length(Obj("Smooth").transform().position()), 20.0f, 0.01f);
}

TEST_F(OrbitTest, IdleTurnStartsAfterTheWaitRampsToItsLimitAndADragStopsIt) {
  // 1 s counts as 50 steps of 0.02; the ramp then climbs for several seconds of frames.
  Frames(49);
  EXPECT_FLOAT_EQ(smooth().xDeg, 0.0f);
  EXPECT_FLOAT_EQ(smooth().idleSmooth, 0.0f);
  Frames(2);
  EXPECT_GT(smooth().xDeg, 0.0f);
  EXPECT_LT(touch().xDeg, 0.0f);  // the touch variant turns the other way
  EXPECT_GT(smooth().idleSmooth, 0.0f);
  Frames(2000);
  EXPECT_FLOAT_EQ(smooth().idleSmooth, 1.0f);
  EXPECT_FLOAT_EQ(touch().idleSmooth, 0.5f);
  const float before = smooth().xDeg;
  Frames(1);
  // At full ramp the turn is 200 × 0.001 = 0.2 degrees a frame, measured over a single frame so
  // that the ramp's earlier part doesn't count.
  EXPECT_NEAR(smooth().xDeg - before, 200.0f * 0.001f, 1e-3f);

  in().SetPointerButton(0, true);
  touch().IsPressed(true);
  Frames(1);
  EXPECT_FLOAT_EQ(smooth().idleTimer, 0.0f);
  EXPECT_FLOAT_EQ(smooth().idleSmooth, 0.0f);
  EXPECT_FLOAT_EQ(touch().idleSmooth, 0.0f);
  in().SetPointerButton(0, false);
  // Ten frames bring the timer to 10 × 0.02 = 0.2, far below the wait of 1 s, so the ramp has to
  // stay at zero: after a drag the whole wait starts again.
  Frames(10);
  EXPECT_NEAR(smooth().idleTimer, 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(smooth().idleSmooth, 0.0f);
}

TEST_F(OrbitTest, TouchVariantIgnoresAPressOutsideItsDragControl) {
  in().SetPointerButton(0, true);
  in().SetAxis("Mouse X", 1.0f);
  in().SetAxis("Mouse ScrollWheel", 1.0f);
  const glm::vec3 at = Obj("Touch").transform().position();
  // The car is moved while the pointer is held outside the drag control, so a Touch camera that
  // still updated its position would give itself away.
  Obj("Car").transform().SetPosition(glm::vec3(10, 0, 0));
  Frames(20);
  EXPECT_FLOAT_EQ(touch().xDeg, 0.0f);
  EXPECT_FLOAT_EQ(touch().desiredDistance, 5.0f);
  EXPECT_TRUE(Near(Obj("Touch").transform().position(), at));  // does not follow the car
  EXPECT_GT(smooth().xDeg, 0.0f);                              // the plain one orbits

  ASSERT_TRUE(Comp<eng::Button>("DragPad").Press());  // the drag control, bound in the scene
  EXPECT_TRUE(touch().pressed);
  Frames(1);
  // One frame's worth of turning, 4 degrees: the 20 frames before the press were ignored, not
  // saved up. The wheel is still set, so the zoom starts in the same frame.
  EXPECT_FLOAT_EQ(touch().xDeg, 4.0f);
  EXPECT_LT(touch().desiredDistance, 5.0f);
  ASSERT_TRUE(Comp<eng::Button>("DragPad").Release());
  EXPECT_FALSE(touch().pressed);
}

TEST_F(OrbitTest, AltControlMiddleDragZooms) {
  // Kept for comparison because the zoom drag must leave the timer alone: an idle frame would add
  // 0.02 and an orbit drag would set it to zero.
  const float idle = smooth().idleTimer;
  in().SetPointerButton(2, true);
  in().SetKey(eng::keys::LeftAlt, true);
  in().SetKey(eng::keys::LeftControl, true);
  in().SetAxis("Mouse Y", 1.0f);
  Frames(1);
  // 5 - 1 × 0.02 × 40 × 0.125 × 5
  EXPECT_FLOAT_EQ(smooth().desiredDistance, 4.5f);
  EXPECT_FLOAT_EQ(smooth().idleTimer, idle);  // not idle either
}

}  // namespace
}  // namespace hometest
