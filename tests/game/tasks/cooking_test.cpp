// Kitchen pick-ups and the hold-to-fill cooking steps, played on the task fixture's level 1.
#include "game/tasks/Cooking_controller.h"
#include "game/tasks/Hand_objects.h"
#include "tests/game/tasks/TasksFixture.h"

namespace taskstest {
namespace {

// Plays the kitchen of level 1 by moving the hand onto items and holding the cooking steps, then
// reads the bars, the hand-held copies, the task text and the coins. The helpers build scene paths
// from a step's name, so "Cutting" leads to the controller CuttingStep and to the bar CuttingBar
// with its Fill image. Tests either pick an item up with Touch to open its bar, or switch the bar
// and the copy on by hand to start at the cooking itself. PlayAnimation(true) is the press and
// PlayAnimation(false) the release.
class CookingTest : public TasksTest {
 protected:
  game::Cooking_controller& Step(const std::string& step) {
    return Comp<game::Cooking_controller>("Levels/Level1/" + step + "Step");
  }
  float Fill(const std::string& step) {
    return Comp<eng::Image>("UI/Kitchen/" + step + "/" + step + "Bar/Fill").fillAmount;
  }
  std::string Bar(const std::string& step) { return "UI/Kitchen/" + step + "/" + step + "Bar"; }
  void Touch(const std::string& item) {
    MoveTo("Player/Hand", "Levels/Level1/" + item);
    // The overlap is only noticed by a physics step after the move, so the frames must run before
    // a test looks at the result.
    Frames(2);
  }
};

TEST_F(CookingTest, FillHoldsBetweenPressesAndCompletesInTheFrameItReachesFull) {
  Play(1);
  Touch("Knife");
  ASSERT_TRUE(Shown(Bar("Cutting")));
  auto& anim = Comp<eng::Animator>("Levels/Level1/CuttingStep");

  Step("Cutting").PlayAnimation(true);
  EXPECT_TRUE(anim.GetBool("Cutting"));
  // Half the bar in 180 frames means 360 frames for a full one. The second press below therefore
  // stops at 180 + 179 = 359 frames, about 0.997, and one more frame completes the step.
  Frames(180);
  Step("Cutting").PlayAnimation(false);
  EXPECT_FALSE(anim.GetBool("Cutting"));
  EXPECT_NEAR(Fill("Cutting"), 0.5f, 1e-4);
  Frames(60);
  EXPECT_NEAR(Fill("Cutting"), 0.5f, 1e-4) << "released, the bar keeps its amount";

  Step("Cutting").PlayAnimation(true);
  Frames(179);
  EXPECT_GT(Fill("Cutting"), 0.99f);
  EXPECT_TRUE(Shown(Bar("Cutting")));
  EXPECT_TRUE(Active("Player/DadModel/Knife"));
  Frames(1);
  // Completion empties the bar in the same frame, so a full bar cannot be observed here; 0
  // together with the hidden bar marks the end.
  EXPECT_FLOAT_EQ(Fill("Cutting"), 0.0f);
  EXPECT_FALSE(Active(Bar("Cutting")));
  EXPECT_FALSE(Active("Player/DadModel/Knife"));
  EXPECT_EQ(Comp<eng::Label>("UI/TaskPanel/Task").text, "Pick up the spices");
  EXPECT_TRUE(Active("Levels/Level1/SpiceContainer"));
  EXPECT_TRUE(Step("Cutting").IsPressed) << "completion leaves the press as it is";
}

TEST_F(CookingTest, SlowerTimeFillsTheBarSlower) {
  Play(1);
  Touch("Knife");
  world->SetTimeScale(0.5);
  Step("Cutting").PlayAnimation(true);
  // At half speed 180 frames count as 90, and 90 of 360 is a quarter of the bar.
  Frames(180);
  EXPECT_NEAR(Fill("Cutting"), 0.25f, 1e-4);
}

// What each kind of step puts away and hands back to the hub.
TEST_F(CookingTest, EachTaskTypeHandsBackItsOwnWay) {
  struct Case {
    const char* step;
    const char* copy;  // the hand-held copy put away
    bool hidesButton;  // the task button goes
    const char* prop;  // hidden by the hub's end-of-step routine, if any
    double propAfter;  // seconds after completion
  };
  const Case cases[] = {
      {"Cutting", "Knife", false, nullptr, 0},
      {"Pouring", "Spice", false, nullptr, 0},
      {"Mixing", "Spoon", true, "Props/tasting_not_good", 3.5},
      {"Grilling", "Spice", true, "Props/tasting_good", 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Play(1);
    Obj(std::string("Player/DadModel/") + c.copy).SetActive(true);
    Obj(Bar(c.step)).SetActive(true);
    Obj("UI/Kitchen/" + std::string(c.step) + "/" + c.step + "Button").SetActive(true);
    Step(c.step).disableObjects.clear();  // only the step itself hides the button
    Step(c.step).PlayAnimation(true);
    // Six seconds is exactly the time a held step needs, so the prop's delay is counted from this
    // point.
    Seconds(6.0);
    EXPECT_FALSE(Active(std::string("Player/DadModel/") + c.copy));
    EXPECT_FALSE(Active(Bar(c.step)));
    EXPECT_EQ(Active("UI/Kitchen/" + std::string(c.step) + "/" + c.step + "Button"),
              !c.hidesButton);
    if (c.prop) {
      // Checks 0.1 s on each side of the delay: for Mixing the prop is still there 3.4 s after
      // completion and gone at 3.6 s.
      Seconds(c.propAfter - 0.1);
      EXPECT_TRUE(Active(c.prop));
      Seconds(0.2);
      EXPECT_FALSE(Active(c.prop));
      EXPECT_TRUE(Active("Chef"));
    }
  }
}

TEST_F(CookingTest, BakingCompletesAtLevelOneHandsBackAtThreeOnlyPutsThePanAwayElsewhere) {
  for (int level = 0; level <= 4; ++level) {
    SCOPED_TRACE(level);
    Play(level);
    // The baking step sits under Level1, so that object has to be on whichever level is being
    // played.
    Obj("Levels/Level1").SetActive(true);
    Obj("Player/DadModel/Pan").SetActive(true);
    Obj(Bar("Baking")).SetActive(true);
    // The log keeps its earlier lines, so only those added after this mark may count as the
    // hand-back.
    const std::size_t mark = world->log().lines().size();
    Step("Baking").PlayAnimation(true);
    Seconds(6.0);
    EXPECT_FALSE(Active("Player/DadModel/Pan"));
    EXPECT_EQ(Key("Coins"), level == 1 ? 500 : 0);
    bool handedBack = false;
    for (std::size_t i = mark; i < world->log().lines().size(); ++i)
      handedBack |= world->log().lines()[i].text == "level 3";
    EXPECT_EQ(handedBack, level == 3);
    // Level 1 pays 500 coins; without the reset they would still be in the store when the next
    // level expects 0.
    world->store().SetInt("Coins", 0);
  }
}

TEST_F(CookingTest, PizzaGoesIntoEveryHandWithTheCarryingPose) {
  Play(1, 0, 1);
  Touch("Pizza");
  EXPECT_FALSE(Active("Levels/Level1/Pizza"));
  // activeSelf() reads the object's own flag, so it also holds for a copy whose parent model is
  // not shown.
  EXPECT_TRUE(Obj("Player/DadModel/Pizza").activeSelf()) << "the hidden model too";
  EXPECT_TRUE(Obj("Player/MumModel/Pizza").activeSelf());
  EXPECT_FLOAT_EQ(CarryWeight(), 1.0f);
  EXPECT_TRUE(Active("Levels/Level1/RidePos/RideMarker"));
  EXPECT_EQ(Comp<eng::Label>("UI/TaskPanel/Task").text, "Take the pizza out");
  EXPECT_TRUE(Shown("UI/TaskPanel"));
}

TEST_F(CookingTest, ItemsBlinkEveryHalfSecond) {
  Play(1);
  auto& mesh = Comp<eng::MeshRenderer>("Levels/Level1/Knife");
  auto& food = Comp<eng::MeshRenderer>("Levels/Level1/FoodMarker/Box");
  // The knife is compared with its own starting state and must flip after 0.5 s and be back after
  // 1 s. The food box has a fixed phase: hidden at 0.5 s, shown again at 1 s.
  const bool before = mesh.enabled();
  Seconds(0.5);
  EXPECT_NE(mesh.enabled(), before);
  EXPECT_FALSE(food.enabled());
  Seconds(0.5);
  EXPECT_EQ(mesh.enabled(), before);
  EXPECT_TRUE(food.enabled());
}

TEST_F(CookingTest, TheRideButtonShowsOnlyAtTheRideSpot) {
  Play(1);
  EXPECT_FALSE(Active("UI/Controls/WalkControls/Ride"));
  MoveTo("Player", "Levels/Level1/RidePos");
  Frames(2);
  EXPECT_TRUE(Active("UI/Controls/WalkControls/Ride"));
  // A spot away from RidePos, so that the button must go when the player leaves as well as come
  // when he arrives.
  Obj("Player").transform().SetPosition({40, 0, -20});
  Frames(2);
  EXPECT_FALSE(Active("UI/Controls/WalkControls/Ride"));
}

}  // namespace
}  // namespace taskstest
