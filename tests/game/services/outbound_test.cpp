/*
 * Checks what the game sends out or opens: shared text, store and web addresses, cross promotion
 * and push messages, and also how an overlay switches its panels. The scene tests load a small
 * YAML scene, click buttons or change settings and connectivity, and then read what the Sdk, the
 * application or the log has recorded. world->Find returns only active objects, so it doubles as a
 * visibility check, and pointers to objects that will be hidden must be taken beforehand or found
 * through ForEachObject.
 */
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "engine/app/Application.h"
#include "engine/sdk/PushMessaging.h"
#include "engine/sdk/ShareSheet.h"
#include "engine/ui/Ui.h"
#include "game/services/PushMessagingInit.h"

namespace svc_test {
namespace {

using Outbound = ServicesWorld;

TEST_F(Outbound, ShareSendsTheExactTextOncePerPress) {
  Load(R"(
objects:
  - name: Share
    components:
      - type: Button
      - type: ShareGame
)");
  auto* button = Find<eng::Button>("Share");
  button->Click();
  button->Click();  // while the first share is being prepared
  Frames(2);
  const auto& started = Sdk().shareSheet().started();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].action(), "android.intent.action.SEND");
  EXPECT_EQ(started[0].type(), "text/plain");
  EXPECT_EQ(
      started[0].extra("android.intent.extra.TEXT"),
      "Family Days\nDownload the game on play store at \n market://details?id=org.familydays.game");

  // A share cut short by closing its panel does not block the button for good.
  button->Click();
  // Hiding the object in the same frame as the click interrupts the share before it starts. Find
  // no longer returns the object after this, so the loop below looks it up among all objects.
  world->Find("Share")->SetActive(false);
  eng::SceneObject* share = nullptr;
  world->ForEachObject([&](eng::SceneObject& o) {
    if (o.name() == "Share") share = &o;
  });
  share->SetActive(true);
  Frames(1);
  button->Click();
  Frames(2);
  // The first share and the last one make 2; the interrupted one never reached the share sheet.
  EXPECT_EQ(Sdk().shareSheet().started().size(), 2u);
}

TEST_F(Outbound, ButtonsOpenTheirSettingAddresses) {
  struct Case {
    const char* type;
    const char* setting;  // empty: the default is opened
    const char* opened;
  };
  // The store address is a prefix to which the game's id is added, while the developer and privacy
  // addresses are opened as they stand. A null result means that the press must open nothing.
  const Case cases[] = {
      {"RateUs", "", "market://details?id=org.familydays.game"},
      {"RateUs", "links.storeDetails=https://store.example/details?id=",
       "https://store.example/details?id=org.familydays.game"},
      {"MoreGames", "links.developerPage=https://store.example/dev", "https://store.example/dev"},
      {"PrivacyPolicy", "links.privacyPolicy=https://familydays.example/p",
       "https://familydays.example/p"},
      {"PrivacyPolicy", "links.privacyPolicy=javascript:alert(1)", nullptr},  // refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.setting);
    Fresh();
    std::string setting = c.setting;
    // Only the first '=' separates key from value, so an address that itself ends in "id=" stays
    // whole. A row with an empty setting has no '=' and leaves the default in force.
    if (auto eq = setting.find('='); eq != std::string::npos)
      Set(setting.substr(0, eq), setting.substr(eq + 1));
    Load(std::string(
             "objects:\n  - name: B\n    components:\n      - type: Button\n      - type: ") +
         c.type + "\n");
    Find<eng::Button>("B")->Click();
    const auto& opened = world->app().openedURLs();
    if (c.opened) {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0], c.opened);
    } else {
      EXPECT_TRUE(opened.empty());
    }
  }
}

// Icon and button are the same object, so a test can read the sprite and click in one place.
// %GAMES% is filled in by PromotionScene.
const char* kPromotionScene = R"(
objects:
  - name: Promo
    components:
      - type: Cross_promotion
        games: %GAMES%
        promotionIcon: Button
        promotionBtn: Button
  - name: Button
    components:
      - type: Image
      - type: Button
)";

std::string PromotionScene(const std::string& games) {
  std::string s = kPromotionScene;
  // 7 is the length of "%GAMES%". If the marker were missing from the template, find would return
  // npos and replace would throw.
  s.replace(s.find("%GAMES%"), 7, games);
  return s;
}

TEST_F(Outbound, PromotionPicksAnEntryAndOpensIt) {
  Load(PromotionScene(R"([{gameLink: "https://store.example/one", gameIcon: one}])"));
  EXPECT_EQ(Find<eng::Image>("Button")->sprite, "one");
  Find<eng::Button>("Button")->Click();
  ASSERT_EQ(world->app().openedURLs().size(), 1u);
  EXPECT_EQ(world->app().openedURLs()[0], "https://store.example/one");

  Fresh();
  // Written before Load and numbered from 0, so this replaces the link of the second entry only;
  // the first keeps the link from the scene.
  Set("links.promotion.1", "https://store.example/two-from-settings");
  Load(PromotionScene(R"([{gameLink: "https://store.example/one", gameIcon: one},
                          {gameLink: "https://store.example/two", gameIcon: two}])"));
  auto* promo = Find<game::Cross_promotion>("Promo");
  // Which of the two entries is picked is not fixed, so the expectations below follow currentIndex
  // instead of assuming one.
  ASSERT_TRUE(promo->currentIndex == 0 || promo->currentIndex == 1);
  EXPECT_EQ(Find<eng::Image>("Button")->sprite, promo->currentIndex == 0 ? "one" : "two");
  Find<eng::Button>("Button")->Click();
  EXPECT_EQ(world->app().openedURLs().at(0), promo->currentIndex == 0
                                                 ? "https://store.example/one"
                                                 : "https://store.example/two-from-settings");
}

TEST_F(Outbound, PromotionButtonFollowsConnectivityWithinASecond) {
  // The component on an object of its own, and on the very button it hides.
  const std::string onItsButton = R"(
objects:
  - name: Button
    components:
      - type: Image
      - type: Button
      - type: Cross_promotion
        games: [{gameLink: "https://store.example/one", gameIcon: one}]
        promotionIcon: Button
        promotionBtn: Button
)";
  for (const std::string& scene :
       {PromotionScene(R"([{gameLink: "https://store.example/one", gameIcon: one}])"),
        onItsButton}) {
    Fresh();
    Load(scene);
    // The reference is taken while the button is active, because Find would return null once it is
    // hidden.
    eng::SceneObject& button = *world->Find("Button");
    EXPECT_TRUE(button.activeSelf());
    world->app().SetReachability(eng::Reachability::NotReachable);
    // A little over one second, so that a check made once a second has surely run.
    Seconds(1.05);
    EXPECT_FALSE(button.activeSelf());
    EXPECT_TRUE(LoggedLine("Error. Check internet connection!"));
    world->app().SetReachability(eng::Reachability::ViaCarrier);
    Seconds(1.05);
    // In the second scene the component sits on the object it has just hidden. The button can come
    // back only if the connectivity check goes on while that object is inactive.
    EXPECT_TRUE(button.activeSelf()) << scene;
  }
}

TEST_F(Outbound, SecondPromotionInTheSameSceneRemovesItself) {
  Load(R"(
objects:
  - name: Promo
    components:
      - type: Cross_promotion
        games: [{gameLink: "https://store.example/one", gameIcon: one}]
  - name: Promo2
    components:
      - type: Cross_promotion
        games: [{gameLink: "https://store.example/two", gameIcon: two}]
)");
  Frames(1);
  // The first component keeps the static instance, and the whole object of the second is gone, not
  // just its component.
  EXPECT_EQ(game::Cross_promotion::instance.get(), Find<game::Cross_promotion>("Promo"));
  EXPECT_EQ(world->Find("Promo2"), nullptr);
}

TEST_F(Outbound, ChecklistOverlaySwitchesPanels) {
  Load(R"(
objects:
  - name: Splash
    active: false
  - name: Parent
    children:
      - name: Asking
        children:
          - name: Yes
            components: [{type: Button}]
          - name: No
            components: [{type: Button}]
      - name: List
        active: false
        children:
          - name: Okay
            components: [{type: Button}]
  - name: Check
    components:
      - type: _CheckForList
        splashPanel: Splash
        ParentPanel: Parent
        AskingPanel: Parent/Asking
        checkForListPanel: Parent/List
        yes: Parent/Asking/Yes
        no: Parent/Asking/No
        okay: Parent/List/Okay
)");
  auto active = [&](const char* path) { return world->Find(path) != nullptr; };
  EXPECT_TRUE(active("Splash"));  // shown when the overlay wakes
  Find<eng::Button>("Parent/Asking/Yes")->Click();
  EXPECT_FALSE(active("Parent/Asking"));
  EXPECT_TRUE(active("Parent/List"));
  // Okay can be found only now: its parent List was inactive until Yes was clicked, and Find would
  // have returned null. Clicking it hides the whole Parent, while Splash stays visible.
  Find<eng::Button>("Parent/List/Okay")->Click();
  EXPECT_FALSE(active("Parent"));
  EXPECT_TRUE(active("Splash"));
}

TEST_F(Outbound, PushMessagingLogsAMaskedTokenAndReportsAFailedCheck) {
  struct Case {
    const char* status;
    bool initialised;
  };
  const Case cases[] = {{"Available", true}, {"UnavailableMissing", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Fresh();
    Set("push.dependencyStatus", c.status);
    Set("push.token", "secret-token-abcdefgh-1234");
    Set("push.checkLatency", "0");
    Load(
        "objects:\n  - name: Push\n    components:\n      - type: PushMessagingInit\n        "
        "TopicName: news\n");
    // The dependency check has to finish first; the frames after it let the game act on the
    // result.
    Sdk().push().WaitForChecks();
    Frames(3);
    EXPECT_EQ(Sdk().push().initialized(), c.initialised);
    // The topic is expected in both cases, so it is registered even when the dependency check
    // fails.
    EXPECT_EQ(Sdk().push().topics(), std::vector<std::string>{"news"});
    // The token has 26 characters, which gives 22 stars and the last four. With a failed check no
    // token line may appear.
    EXPECT_EQ(LoggedLine("Received Registration Token: **********************1234"), c.initialised);
    bool errorLine = false;
    for (const auto& line : world->log().lines()) {
      // Searches every log line, not just the token line, so the plain token cannot slip out
      // through another message.
      EXPECT_EQ(line.text.find("secret-token"), std::string::npos) << line.text;
      if (line.kind == eng::Log::Kind::Error &&
          line.text == std::string("Could not resolve all messaging dependencies: ") + c.status)
        errorLine = true;
    }
    EXPECT_EQ(errorLine, !c.initialised);
  }
  // Runs in the world of the last case, whose check failed: an incoming message is logged even
  // then.
  Sdk().DeliverMessage("sender-7");
  Frames(1);
  EXPECT_TRUE(LoggedLine("Received a new message from: sender-7"));
}

// Ten characters give six stars and the last four. With eight, four visible characters would be
// half the token, so all of it is masked, and an empty token stays empty.
TEST(PushToken, MaskShowsOnlyTheLastFourOfLongTokens) {
  EXPECT_EQ(game::PushMessagingInit::MaskToken("abcdefghij"), "******ghij");
  EXPECT_EQ(game::PushMessagingInit::MaskToken("abcdefgh"), "********");
  EXPECT_EQ(game::PushMessagingInit::MaskToken(""), "");
}

}  // namespace
}  // namespace svc_test
