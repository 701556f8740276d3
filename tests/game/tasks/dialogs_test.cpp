// Conversations, the message box and trigger zones, played on the task fixture's level 0.
#include "engine/physics/Collider.h"
#include "game/tasks/Conversation_Handler.h"
#include "game/tasks/TriggerAction.h"
#include "game/tasks/TypingText.h"
#include "tests/game/tasks/TasksFixture.h"

namespace taskstest {
namespace {

constexpr const char* kTalk = "Levels/Level0/Conversation";
constexpr const char* kText = "UI/DialogPanel/DialogBox/DialogText";
constexpr const char* kNext = "UI/DialogPanel/NextDialog";

// Plays the level's conversation without walking into its zone. A test changes the component's
// fields first and then calls Open(), since the frame Open() runs already shows the first line.
class DialogsTest : public TasksTest {
 protected:
  // Looked up on each call, so no reference is kept over a loop's next Play(0).
  game::Conversation_Handler& Talk() { return Comp<game::Conversation_Handler>(kTalk); }
  // Opens the conversation (as its zone would) and runs the frame in which it starts.
  void Open() {
    Obj(kTalk).SetActive(true);
    Frames(1);
  }
  std::string Shown() { return Comp<eng::Label>(kText).text; }
};

// For "Hello", Open() shows "H", frames 1 to 4 complete the word, frame 5 changes nothing and
// frame 6 brings the button. The empty line has no character to add and gets its button on frame
// 1.
TEST_F(DialogsTest, TypedLineTakesOneStepPerCharacterPlusOneThenShowsTheButton) {
  struct Case {
    const char* line;
    float pause;
  };
  // A pause shorter than a frame and a pause of zero must keep the same pace of one step per
  // frame; zero must not show the whole line at once.
  for (const Case c :
       {Case{"", 0.0001f}, Case{"a", 0.0001f}, Case{"Hello", 0.0001f}, Case{"Hello", 0.0f}}) {
    SCOPED_TRACE(std::string("'") + c.line + "' pause " + std::to_string(c.pause));
    Play(0);
    Talk().Dialogs = {c.line};
    Talk().istype = true;
    Talk().TimePause = c.pause;
    Open();  // the first step: the first character at once
    const int length = static_cast<int>(std::string(c.line).size());
    EXPECT_EQ(Shown(), std::string(c.line).substr(0, 1));
    EXPECT_FALSE(Active(kNext));
    // Step i adds character i and waits; step L only waits; then the button shows.
    for (int frame = 1; frame <= length + 1; ++frame) {
      Frames(1);
      // substr stops at the end of the text, so the last two frames, where frame + 1 is past the
      // length, expect the whole line.
      EXPECT_EQ(Shown(), std::string(c.line).substr(0, static_cast<std::size_t>(frame + 1)));
      EXPECT_EQ(Active(kNext), frame == length + 1) << "frame " << frame;
    }
  }
}

TEST_F(DialogsTest, SpeakersAlternateByLineParityWithTheirCameraAndTalkPoses) {
  Play(0);
  Talk().Dialogs = {"one", "two", "three", "four"};
  Talk().istype = false;
  Open();
  for (int line = 0; line < 4; ++line) {
    SCOPED_TRACE(line);
    const bool first = line % 2 == 0;
    EXPECT_EQ(Shown(), Talk().Dialogs[static_cast<std::size_t>(line)]);
    EXPECT_EQ(Comp<eng::Animator>("Levels/Level0/Mom").currentState, first ? "Talk" : "Idle");
    EXPECT_EQ(Comp<eng::Animator>("Levels/Level0/Kid").currentState, first ? "Idle" : "Talk");
    EXPECT_TRUE(hubtest::Near(
        Obj("StartCamera").transform().position(),
        Obj(first ? "Levels/Level0/MomCam" : "Levels/Level0/KidCam").transform().position()));
    EXPECT_TRUE(hubtest::SameRotation(
        Obj("StartCamera").transform().rotation(),
        Obj(first ? "Levels/Level0/MomCam" : "Levels/Level0/KidCam").transform().rotation()));
    const char* talk = first ? "Levels/Level0/Mom" : "Levels/Level0/Kid";
    EXPECT_TRUE(hubtest::Near(
        Obj(talk).transform().position(),
        Obj(first ? "Levels/Level0/MomTalk" : "Levels/Level0/KidTalk").transform().position()));
    EXPECT_TRUE(Active(kNext)) << "shown whole, the button stays";
    // Both poses are put back by hand, so a "Talk" seen on the next line was set by that line and
    // is not left over from an earlier one.
    Comp<eng::Animator>("Levels/Level0/Mom").Play("Idle");
    Comp<eng::Animator>("Levels/Level0/Kid").Play("Idle");
    hub().OnClickNextDialog();
  }
  EXPECT_FALSE(Active(kTalk));
}

// With a single line the first press is also the last, so closing, giving the view back to the
// player's camera and paying the 500 coins all happen within that one call; no frame runs before
// the checks.
TEST_F(DialogsTest, OneLineFinalConversationClosesAndCompletesOnTheFirstPress) {
  Play(0);
  Talk().Dialogs = {"Bye"};
  Talk().istype = false;
  Open();
  EXPECT_FALSE(Comp<eng::Camera>("PlayerCamera").enabled()) << "the gameplay camera is off";
  EXPECT_TRUE(Active("StartCamera"));
  hub().OnClickNextDialog();
  EXPECT_FALSE(Active(kTalk));
  EXPECT_FALSE(Active("UI/DialogPanel/DialogBox"));
  EXPECT_FALSE(Active("StartCamera"));
  EXPECT_TRUE(Comp<eng::Camera>("PlayerCamera").enabled());
  EXPECT_TRUE(Active("Levels/Level0/AfterTalk"));
  EXPECT_EQ(Key("Coins"), 500);
}

// The conversation is made not final, so putting the pizza away cannot come from completing the
// level; the zero coins at the end confirm that no completion ran.
TEST_F(DialogsTest, ClosingACarryConversationPutsThePizzaAwayEvenIfNotFinal) {
  Play(0);
  Talk().IsCarry = true;
  Talk().finalDiscussion = false;
  Talk().Dialogs = {"Here you go"};
  // Sets up a player who is already carrying: the weight of animator layer 6, which CarryWeight()
  // reads, and the visible pizza. Without this the checks after the close could pass with nothing
  // done.
  Comp<eng::Animator>("Player").SetLayerWeight(6, 1.0f);
  Obj("Player/DadModel/Pizza").SetActive(true);
  Open();
  hub().OnClickNextDialog();
  EXPECT_FALSE(Active("Player/DadModel/Pizza"));
  EXPECT_FLOAT_EQ(CarryWeight(), 0.0f);
  EXPECT_EQ(Key("Coins"), 0);
}

// Unloading also takes the open conversation away, and that must not be mistaken for the player
// finishing it.
TEST_F(DialogsTest, LeavingTheSceneUnderAnOpenFinalConversationPaysNothing) {
  Play(0);
  Open();
  ASSERT_TRUE(world->LoadSceneNow("MainMenu"));
  EXPECT_EQ(Key("Coins"), 0);
}

// Only the conversation's own close completes the level: its object switched off by itself.
TEST_F(DialogsTest, AFinalConversationCompletesOnlyWhenItClosesItself) {
  // Three ways for the same open, final conversation to go away. In each of them its object stops
  // being active, so that alone cannot be the sign to pay.
  enum class End { LastPress, GroupOff, Unload };
  struct Case {
    const char* how;
    End end;
    int coins;
  };
  for (const Case& c : {Case{"closed by the last press", End::LastPress, 500},
                        Case{"its level group switched off", End::GroupOff, 0},
                        Case{"the scene unloaded while the hub lives on", End::Unload, 0}}) {
    SCOPED_TRACE(c.how);
    Play(0);
    Talk().Dialogs = {"Bye"};
    Talk().istype = false;
    ASSERT_TRUE(Talk().finalDiscussion);
    Open();
    // The gain is compared and not the total, because coins paid in an earlier case may still be
    // in the store.
    const int before = Key("Coins");
    switch (c.end) {
      case End::LastPress:
        hub().OnClickNextDialog();
        break;
      case End::GroupOff:
        Obj("Levels/Level0").SetActive(false);
        break;
      case End::Unload:
        // The hub is kept through the load so that there is still a controller that could pay when
        // the conversation goes. Without it zero coins would prove nothing, which is why the
        // instance is asserted below.
        world->MarkSurvivesSceneLoads(Obj("Hub"));
        ASSERT_TRUE(world->LoadSceneNow("MainMenu"));
        ASSERT_TRUE(game::Game_Controller::instance);
        break;
    }
    EXPECT_EQ(Key("Coins") - before, c.coins);
  }
}

// The list is emptied right after loading, before a frame runs, and the intro is then skipped and
// the game started by hand, so the conversation meets the empty list from its first frame.
TEST_F(DialogsTest, NoLinesIsReportedAndThePressStillCloses) {
  Load(0);
  Talk().Dialogs.clear();
  Frames(1);
  hub().skip();
  hub().Game_Start();
  Open();
  EXPECT_TRUE(
      Logged("Conversation_Handler on 'Levels/Level0/Conversation': field 'Dialogs' is empty"));
  // The button has to show even with nothing to say, as pressing it is how the player gets out of
  // the conversation.
  EXPECT_TRUE(Active(kNext));
  hub().OnClickNextDialog();
  EXPECT_FALSE(Active(kTalk));
}

// The same pace as a typed conversation line: "Deliver" has 7 letters, one on the first frame and
// six on the next six, with one sound each. Frame 8 only waits and frame 9 shows the Ok button.
TEST_F(DialogsTest, MessageBoxTypesTheLevelsMessageWithASoundPerLetter) {
  Load(2);
  Frames(1);  // starts: the first letter
  auto& box = Comp<game::TypingText>("UI/MessageBox");
  EXPECT_EQ(Comp<eng::Label>("UI/MessageBox/Text").text, "D");
  Frames(6);
  EXPECT_EQ(Comp<eng::Label>("UI/MessageBox/Text").text, "Deliver");
  EXPECT_EQ(Comp<eng::AudioSource>("Audio/Type").playCount, 7);
  Frames(1);
  EXPECT_FALSE(Active("UI/MessageBox/Ok"));
  Frames(1);
  EXPECT_TRUE(Active("UI/MessageBox/Ok"));
  EXPECT_EQ(box.Complete_Text, "Deliver");
}

// Cutting the list to two leaves entries 0 and 1, so level 4 has no message. The box must report
// the index and leave its label empty, not read past the end.
TEST_F(DialogsTest, MessageBoxWithoutAnEntryForTheLevelReportsIt) {
  Load(4);
  Comp<game::TypingText>("UI/MessageBox").Dialog.resize(2);
  Frames(3);
  EXPECT_TRUE(Logged("TypingText on 'UI/MessageBox': field 'Dialog' has no entry 4"));
  EXPECT_EQ(Comp<eng::Label>("UI/MessageBox/Text").text, "");
}

// Moves bodies in and out of the talk zone. A move takes effect only once physics has stepped, so
// Step() has to follow each one before anything is checked.
class ZoneTest : public TasksTest {
 protected:
  game::TriggerAction& Zone() { return Comp<game::TriggerAction>("Levels/Level0/TalkZone"); }
  // Runs frames until a physics step has seen the bodies where they are now.
  void Step() { Frames(2); }
  // A spot clear of the zone, so the next step sees the body as having left.
  void Away(const std::string& body) { Obj(body).transform().SetPosition({0, 0, -30}); }
};

TEST_F(ZoneTest, OnlyThePlayerFiresItAndAnAnimatedZoneFiresOnce) {
  Play(0);
  MoveTo("Player/Hand", "Levels/Level0/TalkZone");  // tagged "Hand", the body stays away
  Step();
  EXPECT_FALSE(Active(kTalk));
  EXPECT_TRUE(Active("Levels/Level0/Hint"));
  Away("Player/Hand");
  Step();
  EXPECT_TRUE(Active("Levels/Level0/Hint")) << "nor does it leave";

  MoveTo("Player", "Levels/Level0/TalkZone");
  Step();
  EXPECT_TRUE(Active(kTalk));
  EXPECT_FALSE(Active("Levels/Level0/Hint"));
  EXPECT_EQ(Comp<eng::Label>("UI/TaskPanel/Task").text, "Talk to Mom");
  EXPECT_TRUE(Comp<eng::Animator>("Levels/Level0/Mom").GetBool("Wave"));
  // The switched-off collider is what makes an animated zone fire once: later overlaps are no
  // longer seen.
  EXPECT_FALSE(Comp<eng::BoxCollider>("Levels/Level0/TalkZone").enabled());

  // Cleared by hand, so a second firing would show up as the flag turning true again.
  Comp<eng::Animator>("Levels/Level0/Mom").SetBool("Wave", false);
  Away("Player");
  Step();
  MoveTo("Player", "Levels/Level0/TalkZone");
  Step();
  EXPECT_FALSE(Comp<eng::Animator>("Levels/Level0/Mom").GetBool("Wave"));
}

// With IsAnimated off the zone stays able to see the player go: entering hides the hint and
// leaving brings it back.
TEST_F(ZoneTest, ExitActionRunsOnThePlayerLeaving) {
  Play(0);
  Zone().IsAnimated = false;
  MoveTo("Player", "Levels/Level0/TalkZone");
  Step();
  EXPECT_FALSE(Active("Levels/Level0/Hint"));
  Away("Player");
  Step();
  EXPECT_TRUE(Active("Levels/Level0/Hint"));
}

// Firing twice starts two timers that advance the same n. A says "a" at 0.2 s, B says "b" at 1.2 s
// and A says "c" at 4.2 s, which makes n 3. B's tick at 5.2 s finds no remark 3 and stops both, so
// A's tick at 8.2 s does not come.
TEST_F(ZoneTest, RemarksAtPointTwoAndEveryFourSecondsTwoSeriesSharingOneIndex) {
  Play(0);
  Zone().IsTriggerObj = false;
  Zone().speakdialog = {"a", "b", "c"};
  const char* bubble = "UI/TextPanel/Bubble";
  const char* line = "UI/TextPanel/Bubble/Line";
  // Reads the label at each call, so every check sees the text of that moment.
  auto text = [&] { return Comp<eng::Label>(line).text; };

  Zone().Player_Triggered();  // series A: 0.2, 4.2, 8.2 ...
  Seconds(0.15);
  EXPECT_FALSE(Active(bubble));
  Seconds(0.1);
  EXPECT_TRUE(Active(bubble));
  EXPECT_EQ(text(), "a");
  Seconds(0.75);
  Zone().Player_Triggered();  // series B, from 1.0 s: 1.2, 5.2 ...
  Seconds(0.25);
  EXPECT_EQ(text(), "b");
  Seconds(3.0);  // 4.25 s
  EXPECT_EQ(text(), "c");
  EXPECT_EQ(Zone().n, 3);
  Seconds(1.0);  // 5.25 s: B's tick finds the remarks used up and ends both
  // The question is asked by method name, so a timer left over from either series would make it
  // true.
  EXPECT_FALSE(Zone().IsInvoking("startspeak"));
  EXPECT_EQ(text(), "c");
}

}  // namespace
}  // namespace taskstest
