// The hub's level outcomes, revives, pause, panel controls and the star rating.
#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "game/gameplay/RateUs_Panel.h"
#include "tests/game/gameplay/HubFixture.h"

namespace hubtest {
namespace {

// Drives the gameplay fixture through the ends of a level and checks what the player sees, what is
// stored and how fast time runs. Tests call the hub directly or click the fixture's buttons, then
// step real time to just before and just after a timed change. Most outcomes slow the world to a
// scale of 0.001, so waits are counted in real seconds. The world and its store last for a whole
// test while scenes reload inside it, so the loops set the keys they depend on again on each pass.
// The rating tests build on a completed level 1, which raises the rating panel while no review is
// stored.
TEST_F(HubTest, CompletionPaysAndRaisesProgressOnlyFromTheHighestOpenLevel) {
  // Progress rises by one when the finished level equals the stored value, and stops at 4: 2 with
  // level 2 gives 3, but 4 with level 4 stays 4. A replay (2, level 1) and a level beyond the open
  // one (1, level 3) leave it unchanged.
  const struct {
    int unlocked, level, expected;
  } cases[] = {{2, 2, 3}, {2, 1, 2}, {4, 4, 4}, {3, 3, 4}, {0, 0, 1}, {1, 3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Unlocked " << c.unlocked << ", level " << c.level);
    world->store().SetInt("Unlocked", c.unlocked);
    world->store().SetInt("Coins", 1234);
    Play(c.level);
    // Switched on by hand, so that finding it off below shows that LevelCompleted did it.
    Obj("Audio/HurryUp").SetActive(true);

    hub().LevelCompleted();

    EXPECT_EQ(Key("Unlocked"), c.expected);
    // The reward is 500 on top of the existing balance: 1234 + 500 = 1734.
    EXPECT_EQ(Key("Coins"), 1734);
    EXPECT_DOUBLE_EQ(world->timeScale(), 0.001);
    EXPECT_FALSE(Active("Audio/HurryUp"));
    EXPECT_TRUE(Active("UI/LevelCompMsg"));
    EXPECT_FALSE(game::Timer::GameStarted);
    EXPECT_FALSE(Active("UI/HUD"));
  }
}

// The two completion calls are separate routes with the same 500 reward, and neither checks
// whether the other has already paid, so 2 x 500 = 1000 is the expected total.
TEST_F(HubTest, SecondCompletionOfALevelPaysAgain) {
  Play(0);
  hub().LevelCompleted();
  hub().level2Complete();
  EXPECT_EQ(Key("Coins"), 1000);
}

struct PanelCase {
  int level;
  int reviewed;
  bool ratingPanel;
  bool missionMessage;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PanelCase. Without it a failing case would be listed as raw bytes.
void PrintTo(const PanelCase& c, std::ostream* os) {
  *os << "level " << c.level << ", reviewed " << c.reviewed;
}

// Both completion routes run over the same cases, so a change to the panel choice has to hold for
// the slowed and the live one.
class HubCompletePanelTest : public HubTest, public ::testing::WithParamInterface<PanelCase> {
 protected:
  // Exactly one of the two panels may be up. The two children are read by their own active flag,
  // so their choice is checked even while the rating panel keeps CompletedPanel hidden, as for
  // level 4 without a review.
  void ExpectOutcome(const PanelCase& c) {
    EXPECT_FALSE(Active("UI/LevelCompMsg"));
    EXPECT_EQ(Active("UI/RateUs/RateusPanel"), c.ratingPanel);
    EXPECT_EQ(Active("UI/CompletedPanel"), !c.ratingPanel);
    EXPECT_EQ(Active("UI/CompletedPanel/MissionCompletedMsg"), c.missionMessage);
    EXPECT_EQ(Active("UI/CompletedPanel/CoinsImage"), !c.missionMessage);
    EXPECT_FALSE(Active("Audio/Music"));
  }
};

TEST_P(HubCompletePanelTest, SlowedCompletionShowsItsPanelAfterThreeRealSeconds) {
  const PanelCase& c = GetParam();
  // Stored before Play, so the value is in place before the scene loads.
  world->store().SetInt("Reviewed", c.reviewed);
  Play(c.level);
  hub().LevelCompleted();

  // 2.9 s and then 0.2 s more put the checks at 2.9 s and 3.1 s, on either side of the 3 s change.
  Seconds(2.9);
  EXPECT_TRUE(Active("UI/LevelCompMsg"));
  EXPECT_FALSE(Active("UI/CompletedPanel"));
  EXPECT_FALSE(Active("UI/RateUs/RateusPanel"));
  Seconds(0.2);
  ExpectOutcome(c);
}

TEST_P(HubCompletePanelTest, LiveCompletionShowsTheMessageAfterThreeSecondsAndThePanelAfterSix) {
  const PanelCase& c = GetParam();
  world->store().SetInt("Reviewed", c.reviewed);
  Play(c.level);
  // Half speed is set first, so the 1.0 below proves that level2Complete restores normal speed and
  // does not merely leave it alone.
  world->SetTimeScale(0.5);
  hub().level2Complete();
  EXPECT_DOUBLE_EQ(world->timeScale(), 1.0);
  EXPECT_EQ(Key("Coins"), 500);
  EXPECT_FALSE(game::Timer::GameStarted);
  EXPECT_FALSE(Active("UI/HUD"));

  // The checks fall at 2.9, 3.1, 5.9 and 6.1 s: the message comes up after 3 s and gives way to a
  // panel after 6 s.
  Seconds(2.9);
  EXPECT_FALSE(Active("UI/LevelCompMsg"));
  Seconds(0.2);
  EXPECT_TRUE(Active("UI/LevelCompMsg"));
  Seconds(2.8);
  EXPECT_TRUE(Active("UI/LevelCompMsg"));
  EXPECT_FALSE(Active("UI/CompletedPanel"));
  EXPECT_FALSE(Active("UI/RateUs/RateusPanel"));
  Seconds(0.2);
  ExpectOutcome(c);
}

// Levels 1 and 4 ask for a rating while no review is stored, and the other levels go straight to
// the complete panel. The mission message depends on level 4 alone, reviewed or not.
INSTANTIATE_TEST_SUITE_P(
    Levels, HubCompletePanelTest,
    ::testing::Values(PanelCase{1, 0, true, false}, PanelCase{4, 0, true, true},
                      PanelCase{1, 1, false, false}, PanelCase{4, 1, false, true},
                      PanelCase{0, 0, false, false}, PanelCase{2, 0, false, false},
                      PanelCase{3, 0, false, false}));

// The first failure offers a revive and the second does not, because totalresume has then reached
// resumeTime. The count must start at 0 again after a restart, or the last part would end on the
// failed panel.
TEST_F(HubTest, RevivesAreLimitedPerSceneLoadAndARestartOffersThemAgain) {
  Play(2);
  ASSERT_EQ(hub().resumeTime, 1);
  // Kept to compare with the clock after the revive. The failure stops the timer and slows time,
  // so the 3.1 s wait hardly counts against it.
  const float budget = game::Timer::timemanager->time;

  hub().LevelFailed();
  EXPECT_TRUE(game::Game_Controller::isfailed);
  EXPECT_DOUBLE_EQ(world->timeScale(), 0.001);
  EXPECT_TRUE(Active("UI/LevelfailMsg"));
  EXPECT_FALSE(Active("UI/HUD"));
  EXPECT_FALSE(game::Timer::GameStarted);
  Seconds(2.9);
  EXPECT_FALSE(Active("UI/WatchVideoPanel"));
  Seconds(0.2);
  EXPECT_FALSE(Active("UI/LevelfailMsg"));
  EXPECT_TRUE(Active("UI/WatchVideoPanel"));
  EXPECT_FALSE(Active("UI/FailedPanel"));
  EXPECT_FALSE(Active("Audio/Music"));

  ASSERT_TRUE(Comp<eng::Button>("UI/WatchVideoPanel/Revive").Click());
  EXPECT_FALSE(game::Game_Controller::isfailed);
  EXPECT_EQ(hub().totalresume, 1);
  EXPECT_DOUBLE_EQ(world->timeScale(), 1.0);
  EXPECT_TRUE(Active("Audio/Music"));
  EXPECT_FALSE(Active("UI/WatchVideoPanel"));
  EXPECT_TRUE(Active("UI/HUD"));
  EXPECT_TRUE(game::Timer::GameStarted);
  EXPECT_NEAR(game::Timer::timemanager->time, budget, 0.2f);  // no time-out: the clock is not reset

  hub().LevelFailed();
  Seconds(3.1);
  EXPECT_FALSE(Active("UI/WatchVideoPanel"));
  EXPECT_TRUE(Active("UI/FailedPanel"));

  ASSERT_TRUE(Comp<eng::Button>("UI/FailedPanel/Restart").Click());
  EXPECT_DOUBLE_EQ(world->timeScale(), 1.0);
  // The load takes effect during a frame, and one more frame runs the start-up of the reloaded
  // scene before the hub is used.
  Frames(2);
  EXPECT_EQ(world->activeSceneName(), "GamePlay");
  EXPECT_EQ(game::LevelSelectionHandler::Level_No, 2);
  EXPECT_EQ(hub().totalresume, 0);
  EXPECT_FALSE(game::Game_Controller::isfailed);
  hub().skip();
  hub().Game_Start();
  hub().LevelFailed();
  Seconds(3.1);
  EXPECT_TRUE(Active("UI/WatchVideoPanel"));
}

TEST_F(HubTest, ReviveAfterATimeOutGivesThirtySecondsAndHidesTheTimeUpPanel) {
  Play(2);  // a 20 s budget
  // Nothing here calls LevelFailed: running past 20 s has to fail the level by itself.
  Seconds(20.2);
  ASSERT_TRUE(game::Timer::timeup);
  EXPECT_TRUE(Active("UI/TimeupPanel"));
  EXPECT_TRUE(game::Game_Controller::isfailed);
  // The time-out leads to the same revive offer as any other failure, about 3 s later.
  Seconds(3.1);
  ASSERT_TRUE(Active("UI/WatchVideoPanel"));

  hub().Level_Resumed();
  EXPECT_FLOAT_EQ(game::Timer::timemanager->time, 30.0f);
  EXPECT_FALSE(game::Timer::timeup);
  EXPECT_FALSE(Active("UI/TimeupPanel"));
  // One second at normal speed takes 30 down to about 29, which shows that the clock is running
  // again and not just refilled.
  Seconds(1.0);
  EXPECT_NEAR(game::Timer::timemanager->time, 29.0f, 0.05f);
}

TEST_F(HubTest, PauseSlowsTheGameAndMusicCanBeSwitchedWhilePaused) {
  Play(0);
  auto& click = Comp<eng::AudioSource>("Audio/Click");
  // Taken before the first action, so the final count covers the pause, three toggles and the
  // resume.
  const int clicks = click.playCount;

  hub().Pause();
  EXPECT_DOUBLE_EQ(world->timeScale(), 0.001);
  EXPECT_FALSE(Active("Audio/Music"));
  EXPECT_TRUE(Active("UI/PausePanel"));

  ASSERT_TRUE(Comp<eng::Button>("UI/PausePanel/MusicToggle").Click());
  EXPECT_TRUE(game::MainMenu::IsMusicOff);
  // Pausing had already silenced the music, so the first click changes the switch without an
  // audible change. The second click brings the music back although the game is still paused.
  EXPECT_FALSE(Active("Audio/Music"));
  ASSERT_TRUE(Comp<eng::Button>("UI/PausePanel/MusicToggle").Click());
  EXPECT_FALSE(game::MainMenu::IsMusicOff);
  EXPECT_TRUE(Active("Audio/Music"));
  EXPECT_TRUE(Active("UI/PausePanel"));

  ASSERT_TRUE(Comp<eng::Button>("UI/PausePanel/SoundToggle").Click());
  EXPECT_TRUE(game::MainMenu::IsSoundOff);
  EXPECT_FALSE(Active("Audio/Sound"));

  ASSERT_TRUE(Comp<eng::Button>("UI/PausePanel/Resume").Click());
  EXPECT_DOUBLE_EQ(world->timeScale(), 1.0);
  EXPECT_FALSE(Active("UI/PausePanel"));
  EXPECT_TRUE(Active("Audio/Music"));
  // Five actions, five clicks: Pause, the music toggle twice, the sound toggle and Resume.
  EXPECT_EQ(click.playCount, clicks + 5);

  // Resume must follow the switch and not simply turn the music back on.
  game::MainMenu::IsMusicOff = true;
  hub().Pause();
  hub().Resume();
  EXPECT_FALSE(Active("Audio/Music"));
  EXPECT_EQ(world->store().HasKey("Music"), false);  // the story switches are not stored
}

// NextLevel is called on the hub itself, so it does not matter that level 1 ends on the rating
// panel and not on the complete panel.
TEST_F(HubTest, NextLevelReloadsWithTheFollowingLevelAndLeavesAfterTheLast) {
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE(level);
    Play(level);
    hub().LevelCompleted();
    Seconds(3.1);
    hub().NextLevel();
    Frames(2);
    if (level < 4) {
      EXPECT_EQ(game::LevelSelectionHandler::Level_No, level + 1);
      EXPECT_DOUBLE_EQ(world->timeScale(), 1.0);
      EXPECT_EQ(world->activeSceneName(), "GamePlay");
      EXPECT_EQ(hub().level_no, level + 1);
      EXPECT_TRUE(Active("Levels/Level" + std::to_string(level + 1)));
    } else {
      // There is no level 5, so the number stays at 4 and the menu is loaded.
      EXPECT_EQ(game::LevelSelectionHandler::Level_No, 4);
      EXPECT_EQ(world->activeSceneName(), "MainMenu");
    }
  }
}

TEST_F(HubTest, HomeLoadsTheMainMenu) {
  Play(1);
  hub().Pause();
  hub().Home();
  Frames(1);
  EXPECT_EQ(world->activeSceneName(), "MainMenu");
}

// ---- star rating ----

class HubRatingTest : public HubTest {
 protected:
  // Completes level 1 before any rating, so the rating panel is up in slowed time.
  void ShowRatingPanel() {
    // Needs Reviewed to be 0 or absent, otherwise the complete panel comes up instead. A failed
    // ASSERT in this helper leaves only the helper, and the calling test goes on.
    Play(1);
    hub().LevelCompleted();
    Seconds(3.1);
    ASSERT_TRUE(Active("UI/RateUs/RateusPanel"));
  }
  std::string Sprite(int star) {
    return Comp<eng::Image>("UI/RateUs/RateusPanel/Star" + std::to_string(star)).sprite;
  }
};

TEST_F(HubRatingTest, StarsLightUpToTheChosenOneAndEnableSubmit) {
  ShowRatingPanel();
  EXPECT_FALSE(Comp<eng::Button>("UI/RateUs/RateusPanel/Submit").interactable);
  ASSERT_TRUE(Comp<eng::Button>("UI/RateUs/RateusPanel/Star5").Click());
  // Choosing 2 after 5 shows that a lower choice turns stars 3 to 5 white again.
  ASSERT_TRUE(Comp<eng::Button>("UI/RateUs/RateusPanel/Star2").Click());
  auto& panel = Comp<game::RateUs_Panel>("UI/RateUs");
  EXPECT_EQ(panel.stars, 2);
  for (int star = 1; star <= 5; ++star)
    EXPECT_EQ(Sprite(star), star <= 2 ? "star_yellow" : "star_white") << star;
  EXPECT_TRUE(Comp<eng::Button>("UI/RateUs/RateusPanel/Submit").interactable);

  panel.review(9);  // more stars than buttons lights them all
  for (int star = 1; star <= 5; ++star) EXPECT_EQ(Sprite(star), "star_yellow");
}

TEST_F(HubRatingTest, SubmitSendsLowRatingsToFeedbackAndHighOnesToTheStorePage) {
  const std::string storePage = "market://details?id=org.familydays.game";
  // The split lies between 3 and 4 stars. The hand-over to the complete panel takes 6 s after
  // feedback and 9 s after the store page.
  const struct {
    int stars;
    bool feedback;
    double realDelay;  // the timed call's game-time delay at scale 0.001
  } cases[] = {{3, true, 6.0}, {1, true, 6.0}, {4, false, 9.0}, {5, false, 9.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stars);
    // The previous pass stored a review, which would keep the rating panel from showing again.
    world->store().SetInt("Reviewed", 0);
    ShowRatingPanel();
    // Opened addresses pile up over the passes, so each pass compares with the count before its
    // own submit.
    const std::size_t opened = world->app().openedURLs().size();
    Comp<game::RateUs_Panel>("UI/RateUs").review(c.stars);
    ASSERT_TRUE(Comp<eng::Button>("UI/RateUs/RateusPanel/Submit").Click());

    EXPECT_EQ(Key("Reviewed"), 1);
    EXPECT_EQ(Active("UI/RateusFeedbackPanel"), c.feedback);
    // A high rating leaves the rating panel up until the hand-over, while a low one hides it at
    // once.
    EXPECT_EQ(Active("UI/RateUs/RateusPanel"), !c.feedback);
    const auto& urls = world->app().openedURLs();
    if (c.feedback) {
      EXPECT_EQ(urls.size(), opened);
    } else {
      ASSERT_EQ(urls.size(), opened + 1);
      EXPECT_EQ(urls.back(), storePage);
    }

    // For a 6 s delay the checks fall at 5.8 and 6.2 s, for 9 s at 8.8 and 9.2 s.
    Seconds(c.realDelay - 0.2);
    EXPECT_FALSE(Active("UI/CompletedPanel"));
    Seconds(0.4);
    EXPECT_TRUE(Active("UI/CompletedPanel"));
    EXPECT_FALSE(Active("UI/RateUs/RateusPanel"));
  }
}

// A behaviour on the rating panel itself loses its own timed calls when a low rating hides that
// panel; the hand-over to the complete panel must still come.
TEST_F(HubRatingTest, ALowRatingHandsOverAlsoFromABehaviourOnTheRatingPanelItself) {
  ShowRatingPanel();
  auto& panel = Obj("UI/RateUs/RateusPanel").AddComponent<game::RateUs_Panel>();
  // Called directly because the star buttons drive the behaviour on UI/RateUs, not this added one.
  panel.review(2);
  panel.submit();
  EXPECT_FALSE(Active("UI/RateUs/RateusPanel"));
  EXPECT_TRUE(Active("UI/RateusFeedbackPanel"));
  Seconds(5.8);
  EXPECT_FALSE(Active("UI/CompletedPanel"));
  Seconds(0.4);
  EXPECT_TRUE(Active("UI/CompletedPanel"));
}

TEST_F(HubRatingTest, CancelShowsTheCompletePanelWithoutMarkingAReview) {
  ShowRatingPanel();
  ASSERT_TRUE(Comp<eng::Button>("UI/RateUs/RateusPanel/Cancel").Click());
  EXPECT_FALSE(Active("UI/RateUs/RateusPanel"));
  // No time is stepped after the click: cancelling hands over at once, unlike submitting.
  EXPECT_TRUE(Active("UI/CompletedPanel"));
  EXPECT_EQ(Key("Reviewed"), 0);
}

TEST_F(HubRatingTest, TheStorePageAddressComesFromTheSettings) {
  // The setting replaces just the front part of the address, and the application id is appended to
  // it.
  world->settings().Set("links.storeDetails", "https://store.example/app?id=");
  ShowRatingPanel();
  auto& panel = Comp<game::RateUs_Panel>("UI/RateUs");
  panel.review(5);
  panel.submit();
  // Has to stop the test here, since back() on an empty list is undefined.
  ASSERT_FALSE(world->app().openedURLs().empty());
  EXPECT_EQ(world->app().openedURLs().back(), "https://store.example/app?id=org.familydays.game");
}

}  // namespace
}  // namespace hubtest
