// Broken scene data for the home behaviours is reported with object and field when they wake or
// start; the rest of the scene goes on working.
#include <cmath>

#include "game/tasks/Child_Anim.h"
#include "game/tasks/Table_Obj.h"
#include "tests/game/home/HomeTest.h"

namespace hometest {
namespace {

TEST_F(HomeTest, BrokenBehavioursAreReportedAndTheRestKeepsWorking) {
  LoadText(R"(
name: Broken
objects:
  - name: Lost
    components: [{type: Animator}, {type: Walk_Handler}]
  - name: Mute
    components: [{type: LegacyAnimation, clips: [eat]}, {type: AnimalAI, n: 1, _animtion: [eat]}]
  - name: Loner
    active: false
    components: [{type: NPCFollow, IsFollowing: true}]
  - name: Plain
    components: [{type: Uniformchange}]
  - name: Dry
    components: [{type: WaterSplashing}]
  - name: Desk
    components: [{type: Table_Obj}]
  - name: Bag
    components: [{type: SchoolBagPick}]
  - name: Kid
    components: [{type: Child_Anim}, {type: DummyPlayer}]
  - name: Bar
    components: [{type: FillImage}]
  - name: Clip
    components: [{type: SpriteRenderer}, {type: SpritesImageAnimation, AnimatedImage: [a]}]
  - name: Spinner
    components: [{type: Rotate, speed: 1, Direct: [0, 3, 0]}]
)",
           "broken.yaml");
  Obj("Loner").SetActive(true);
  game::Walk_Handler::IsMove = true;
  Frames(1);
  game::Walk_Handler::IsMove = true;
  Seconds(7.0);
  Comp<game::Child_Anim>("Kid").Anim_Play("Wave");
  ASSERT_TRUE(Comp<game::Table_Obj>("Desk").StartRoutine("keyboard_On"));
  Seconds(1.1);

  for (const char* line : {
           "Walk_Handler on 'Lost': field 'target' is not set",
           "AnimalAI on 'Mute': field '_animtion' needs two clip names, has 1",
           "NPCFollow on 'Loner': field '_player' is not set",
           "Uniformchange on 'Plain': field '_material' is not set",
           "Uniformchange on 'Plain': field 'Uniform' is empty",
           "WaterSplashing on 'Dry': no SpriteRenderer on its own object",
           "Table_Obj on 'Desk': field 'keyboard' is not set",
           "SchoolBagPick on 'Bag': field 'ChildBag' is not set",
           "Child_Anim on 'Kid': no Animator on its own object",
           "DummyPlayer on 'Kid': no Animator on its own object",
           "FillImage on 'Bar': no Image on its own object",
           "SpritesImageAnimation on 'Clip': field 'animimg' is not set",
       })
    EXPECT_TRUE(Logged(line)) << line;

  EXPECT_TRUE(Comp<eng::Animator>("Lost").GetBool("Walk"));  // walks on the spot
  // Entry 1 is past the clip list: logged, nothing played, and the eating clip comes next.
  EXPECT_TRUE(Logged("Idle_1"));
  EXPECT_EQ(Comp<eng::LegacyAnimation>("Mute").playing, "eat");
  EXPECT_FALSE(world->Find("Dry"));  // still goes after 4 s
  EXPECT_NEAR(Obj("Spinner").transform().eulerAngles().y,
              std::fmod(3.0f * static_cast<float>(world->time().frameCount), 360.0f), 0.1f);
}

}  // namespace
}  // namespace hometest
