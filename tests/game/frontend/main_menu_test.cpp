/*
 * Runs the splash scene, the main menu and the small components that dress it, frame by frame at
 * 60 frames a second. The menu tests set stored keys, load the scene and then call the menu's
 * methods or move its sliders, checking panels, quality, switches and ad counts. Choices reach the
 * next load in two ways: coins and quality through the store, the sound and music switches through
 * statics. The dressing tests load no scene; they build objects by hand and keep the host inactive
 * until its component is set up, because activation starts the behaviour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/media/Media.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Ui.h"
#include "game/frontend/LiveMenuhandler.h"
#include "game/frontend/Live_MenuAnimation.h"
#include "game/frontend/SliderValue_Fil.h"
#include "game/frontend/SplashScreen.h"
#include "game/services/ZantivAds.h"
#include "tests/game/frontend/FrontendFixture.h"

namespace {

using frontend_test::FrontendWorld;
using game::MainMenu;

using Splash = FrontendWorld;

// With a SceneTime of 3.5 the load falls in frame 1 + 240 = 241: the calls below run 30 + 1 + 209
// = 240 frames with the splash still active, and one more changes the scene. With 1.0 it is frame
// 91.
TEST_F(Splash, LoadsTheMenuHalfASecondPlusSceneTimeAfterItStarts) {
  for (float sceneTime : {3.5f, 1.0f}) {
    SCOPED_TRACE(sceneTime);
    ASSERT_TRUE(world->LoadSceneNow("Splash"));
    // Set between the load and the first frame, because the start that uses it runs in that frame.
    Comp<game::SplashScreen>("Splash").SceneTime = sceneTime;
    auto& logo = Comp<eng::Animator>("Logo");
    // The start runs in the first frame; the menu loads at the end of the frame that reaches
    // 0.5 s + SceneTime after it.
    const int loadFrame = 1 + static_cast<int>(std::lround((0.5 + sceneTime) * 60));
    // Frame 30 is only 29 frames after the start; frame 31 completes the half second and enables
    // the logo.
    Frames(30);
    EXPECT_FALSE(logo.enabled());
    Frames(1);
    EXPECT_TRUE(logo.enabled());
    Frames(loadFrame - 32);
    EXPECT_EQ(world->activeSceneName(), "Splash");
    Frames(1);
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
  }
}

using Menu = FrontendWorld;

TEST_F(Menu, FirstLaunchSetsTheBalanceTo200AndShowsTheRewardOnlyOnce) {
  SetKey("Coins", 70);  // replaced, not added to
  LoadMenu();
  EXPECT_EQ(Key("Coins"), 200);
  EXPECT_EQ(Key("FirstTimePlayed"), 1);
  EXPECT_TRUE(Active("Canvas/RewardPanel"));
  EXPECT_EQ(Comp<eng::Label>("Canvas/MainPanel/Coins").text, "200");

  // The second load finds FirstTimePlayed set, so a balance below the grant is left as it is.
  SetKey("Coins", 35);
  LoadMenu();
  EXPECT_EQ(Key("Coins"), 35);
  EXPECT_FALSE(Active("Canvas/RewardPanel"));
  EXPECT_EQ(Comp<eng::Label>("Canvas/MainPanel/Coins").text, "35");
}

TEST_F(Menu, StartRestoresNormalTimeAndShowsTheMainPanel) {
  world->SetTimeScale(0.001);
  LoadMenu();
  EXPECT_EQ(world->timeScale(), 1.0);
  EXPECT_TRUE(Active("Canvas/MainPanel"));
}

TEST_F(Menu, QualityIsTwoUntilAButtonChoosesAndOutOfRangeNumbersAreIgnored) {
  // A level other than 2 is set first, so that the 2 below can only come from the menu.
  world->app().SetQualityLevel(3);
  LoadMenu();
  EXPECT_EQ(world->app().qualityLevel(), 2);
  // The default is applied without being stored: 0 here still means that no button has chosen.
  EXPECT_EQ(Key("Graphics"), 0);
  LoadMenu();  // still not chosen: 2 again
  EXPECT_EQ(world->app().qualityLevel(), 2);

  auto& menu = Comp<MainMenu>("Menu");
  auto& click = Comp<eng::AudioSource>("Click");
  struct Case {
    int pressed;
    int quality;  // applied and stored afterwards
  };
  // 0, 4 and -1 leave the earlier 3 in force, both applied and stored. The click sound plays for
  // refused numbers too.
  const Case cases[] = {{3, 3}, {0, 3}, {4, 3}, {-1, 3}, {1, 1}, {2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressed);
    int clicks = click.playCount;
    menu.Graphics(c.pressed);
    EXPECT_EQ(world->app().qualityLevel(), c.quality);
    EXPECT_EQ(Key("Graphics"), c.quality);
    EXPECT_EQ(click.playCount, clicks + 1);
  }
  menu.Graphics(3);
  // Changes the applied level behind the menu's back, so the load has to bring the stored 3 back.
  world->app().SetQualityLevel(1);
  LoadMenu();  // a stored choice is applied at the next load
  EXPECT_EQ(world->app().qualityLevel(), 3);
}

TEST_F(Menu, SliderAtZeroTurnsASwitchOffAnyOtherValueOn) {
  LoadMenu();
  Obj("Canvas/SettingPanel").SetActive(true);
  auto& sound = Comp<eng::Slider>("Canvas/SettingPanel/SoundSlider");
  auto& music = Comp<eng::Slider>("Canvas/SettingPanel/MusicSlider");
  struct Case {
    float value;
    bool off;
  };
  // Off means exactly zero: even 0.001 counts as on.
  const Case cases[] = {{0.0f, true}, {0.25f, false}, {0.0f, true}, {1.0f, false}, {0.001f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    sound.SetValue(c.value);
    music.SetValue(c.value);
    EXPECT_EQ(MainMenu::IsSoundOff, c.off);
    EXPECT_EQ(MainMenu::IsMusicOff, c.off);
    EXPECT_EQ(ActiveSelf("Sound"), !c.off);
    EXPECT_EQ(ActiveSelf("Music"), !c.off);
    // Read after both sliders have moved to the same value, so the last line must match whichever
    // switch wrote it.
    EXPECT_EQ(world->log().lines().back().text, c.off ? "Sound off True" : "Sound off False");
  }

  // The switches outlive the scene: a new menu shows them on its sliders and players.
  sound.SetValue(0.0f);
  LoadMenu();
  EXPECT_FALSE(ActiveSelf("Sound"));
  EXPECT_TRUE(ActiveSelf("Music"));
  EXPECT_EQ(Comp<eng::Slider>("Canvas/SettingPanel/SoundSlider").value, 0.0f);
  // The music slider was left at 0.001 but comes back at 1: the switch is kept, not the slider's
  // position.
  EXPECT_EQ(Comp<eng::Slider>("Canvas/SettingPanel/MusicSlider").value, 1.0f);
}

// One handle names an object without a slider, the other is empty; both must leave the statics and
// the players alone.
TEST_F(Menu, SwitchOperationWithoutASliderChangesNothing) {
  LoadMenu();
  Comp<MainMenu>("Menu").Sound(Obj("Menu").handle());
  Comp<MainMenu>("Menu").Music(eng::ObjectHandle());
  EXPECT_FALSE(MainMenu::IsSoundOff);
  EXPECT_FALSE(MainMenu::IsMusicOff);
  EXPECT_TRUE(ActiveSelf("Sound"));
}

TEST_F(Menu, PanelButtonsSwitchPanels) {
  LoadMenu();
  auto& menu = Comp<MainMenu>("Menu");
  menu.Play();
  EXPECT_FALSE(Active("Canvas/MainPanel"));
  EXPECT_TRUE(Active("Canvas/PlayerPanel"));
  menu.BacktoMain();
  EXPECT_TRUE(Active("Canvas/MainPanel"));
  EXPECT_FALSE(Active("Canvas/PlayerPanel"));
  // Go by the effect here, not the name: called from the main panel, this closes it and opens the
  // settings.
  menu.SettingCancel();
  EXPECT_FALSE(Active("Canvas/MainPanel"));
  EXPECT_TRUE(Active("Canvas/SettingPanel"));

  menu.Exit();  // no interstitial broker in this scene: the panel opens all the same
  EXPECT_TRUE(Active("Canvas/ExitPanel"));
  // The settings were showing before the exit panel, yet declining leads to the main panel.
  menu.ExitNo();
  EXPECT_FALSE(Active("Canvas/ExitPanel"));
  EXPECT_TRUE(Active("Canvas/MainPanel"));
  EXPECT_FALSE(world->app().quitRequested());
  // The request is only recorded by the application object, so the test can read it and carry on.
  menu.ExitYes();
  EXPECT_TRUE(world->app().quitRequested());
}

TEST_F(Menu, OutboundLinksOpenTheirSettingsAndOnlySafeAddresses) {
  LoadMenu();
  auto& menu = Comp<MainMenu>("Menu");
  // Set after the menu has loaded, which works because the buttons look the address up when
  // pressed.
  world->settings().Set("links.privacyPolicy", "https://example.org/privacy");
  world->settings().Set("links.menuStorePage", "market://details?id=org.example.other");
  menu.PrivacyPolicy();
  menu.kelbomolink();
  EXPECT_EQ(world->app().openedURLs(),
            (std::vector<std::string>{"https://example.org/privacy",
                                      "market://details?id=org.example.other"}));

  world->settings().Set("links.privacyPolicy", "file:///etc/passwd");
  menu.PrivacyPolicy();
  // Still two entries: the file address was dropped without being opened.
  EXPECT_EQ(world->app().openedURLs().size(), 2u);
}

TEST_F(Menu, ExitVehicleChoiceAndGameStartEachAskForOneInterstitial) {
  SetKey("FirstTimePlayed", 1);
  LoadMenu();
  // The broker is added by hand because the menu scene has none. The three panels are then shown
  // so that their components start before any step calls them.
  auto& broker = world->CreateObject("Broker").AddComponent<game::ZantivAds>();
  broker.EngineAds = true;
  Obj("Canvas/PlayerPanel").SetActive(true);
  Obj("Canvas/VehiclePanel").SetActive(true);
  Obj("Canvas/LevelPanel").SetActive(true);
  Frames(1);
  auto& sdk = eng::SdkRuntime::Of(*world);
  struct Step {
    const char* name;
    void (*act)(FrontendWorld&);
    // A running total, not a count for the step: choosing a character leaves it at 2.
    int shown;
  };
  const Step steps[] = {
      {"exit", [](FrontendWorld& t) { t.Comp<MainMenu>("Menu").Exit(); }, 1},
      {"vehicle chosen",
       [](FrontendWorld& t) {
         t.Comp<game::Character_Selection>("Canvas/VehiclePanel").Characters_Selected();
       },
       2},
      {"character chosen",
       [](FrontendWorld& t) {
         t.Comp<game::Player_Selection>("Canvas/PlayerPanel").Characters_Selected();
       },
       2},
      {"game start",
       [](FrontendWorld& t) {
         t.Comp<game::LevelSelectionHandler>("Canvas/LevelPanel").GameStart();
       },
       3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act(*this);
    EXPECT_EQ(sdk.shownCount, s.shown);
    // Ends the ad just shown, so that the next step does not begin with one still open.
    sdk.EndAd(eng::AdEnd::Watched);
    Frames(1);
  }
}

using MenuDressing = FrontendWorld;

// Counts activations of the object it sits on.
struct EnableCounter : eng::Component {
  int enables = 0;
  void OnEnable() override { ++enables; }
};

TEST_F(MenuDressing, AnimationsCycleByClipLengthAndResumeWhereTheyStopped) {
  // Registers the test's own component type with the world's registry before an object uses it.
  reg.Class<EnableCounter>("EnableCounter");
  auto& host = world->CreateObject("Host");
  host.SetActive(false);
  auto& cycler = host.AddComponent<game::Live_MenuAnimation>();
  std::vector<eng::SceneObject*> entries;
  for (float length : {1.0f, 2.0f}) {
    auto& o = world->CreateObject("Entry" + std::to_string(entries.size()));
    auto& anim = o.AddComponent<eng::LegacyAnimation>();
    anim.clips = {"idle"};
    anim.lengths = {length};
    cycler._animations.push_back(anim.HandleAs<eng::LegacyAnimation>());
    // The list is still empty for the first entry alone, so that one starts active and the second
    // hidden.
    o.SetActive(entries.empty());
    entries.push_back(&o);
  }
  host.SetActive(true);
  // The first clip lasts 1 s: its entry still shows at 0.9 s and has given way to the second by
  // 1.1 s.
  Seconds(0.9);
  EXPECT_TRUE(entries[0]->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(entries[0]->activeSelf());
  EXPECT_TRUE(entries[1]->activeSelf());
  EXPECT_EQ(cycler.i, 1);

  host.SetActive(false);  // ends the cycle; i stays
  Seconds(5);
  EXPECT_TRUE(entries[1]->activeSelf());
  host.SetActive(true);
  // Index 1 was kept, so the second entry's 2 s clip is waited for: still shown at 1.9 s, replaced
  // by the first at 2.1 s.
  Seconds(1.9);
  EXPECT_TRUE(entries[1]->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(entries[0]->activeSelf());
  EXPECT_FALSE(entries[1]->activeSelf());

  // A single entry is hidden and shown again after each clip.
  auto& single = world->CreateObject("Single");
  single.SetActive(false);
  auto& one = single.AddComponent<game::Live_MenuAnimation>();
  auto& shown = world->CreateObject("Shown");
  auto& counter = shown.AddComponent<EnableCounter>();
  auto& anim = shown.AddComponent<eng::LegacyAnimation>();
  anim.clips = {"spin"};
  anim.lengths = {0.5f};
  one._animations = {anim.HandleAs<eng::LegacyAnimation>()};
  single.SetActive(true);
  // Taken after the activations of the setup, so that only those made by the cycle count. In 1.05
  // s the 0.5 s clip ends twice, at 0.5 and 1.0, which gives two.
  int before = counter.enables;
  Seconds(1.05);
  EXPECT_EQ(counter.enables, before + 2);
  EXPECT_TRUE(shown.activeSelf());
  EXPECT_EQ(one.i, 0);
}

TEST_F(MenuDressing, LiveBackdropFollowsItsPanel) {
  auto& env = world->CreateObject("Env");
  env.SetActive(false);
  auto& panel = world->CreateObject("Panel");
  panel.SetActive(false);
  panel.AddComponent<game::LiveMenuhandler>().liveEnvironment = env.handle();
  auto& bare = world->CreateObject("Bare");
  bare.AddComponent<game::LiveMenuhandler>();  // no backdrop: nothing happens
  panel.SetActive(true);
  EXPECT_TRUE(env.activeSelf());
  panel.SetActive(false);
  EXPECT_FALSE(env.activeSelf());
  bare.SetActive(false);
}

TEST_F(MenuDressing, FillBarGrowsToItsDesignedFillEachTimeItIsShown) {
  auto& bar = world->CreateObject("Bar");
  bar.SetActive(false);
  bar.AddComponent<eng::Image>().fillAmount = 0.5f;
  auto& image = *bar.GetComponent<eng::Image>();
  auto& fill = bar.AddComponent<game::SliderValue_Fil>();
  fill.speed = 1.0f;
  bar.SetActive(true);
  // Already known before any frame has run: the designed fill is taken on activation, so the image
  // needs its 0.5 before the bar is shown.
  EXPECT_FLOAT_EQ(fill._maxvalue, 0.5f);
  Frames(1);  // start empties it, then the first update adds a frame's worth
  EXPECT_NEAR(image.fillAmount, 1.0f / 60, 1e-5);
  Seconds(0.6);
  // Stops at the first frame at or above the designed fill.
  EXPECT_GE(image.fillAmount, 0.5f);
  EXPECT_LT(image.fillAmount, 0.5f + 1.0f / 60 + 1e-5f);
  bar.SetActive(false);
  EXPECT_EQ(image.fillAmount, 0.0f);
  bar.SetActive(true);
  // The designed fill must survive hiding. The bar is empty now, so taking the target from it
  // again would give 0 and stop the growth; instead 15 frames at speed 1 bring it to 0.25.
  Seconds(0.25);
  EXPECT_NEAR(image.fillAmount, 0.25f, 1e-4);
}

}  // namespace
