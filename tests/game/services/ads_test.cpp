/*
 * Checks which ad source is shown and what it pays, for interstitials through ZantivAds and for
 * rewarded videos through RewardedVideo. A typical test writes the ready settings, loads a scene
 * from YAML text, runs a few frames so that ads can load, asks a broker for an ad and reads
 * Sdk().showing, which is empty when nothing is on screen. Ending the ad through the Sdk and
 * running more frames lets a payout reach "Coins". The brokers are reached through static instance
 * pointers, so a scene that holds them has to be loaded first.
 */
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "engine/sdk/AdNetworkA.h"
#include "engine/sdk/AdNetworkB.h"
#include "game/services/AdsTesting.h"

namespace svc_test {
namespace {

// The interstitial broker with its network-B companion; flags per test.
std::string BrokerScene(bool a, bool e, bool b) {
  auto flag = [](bool v) { return v ? "true" : "false"; };
  return std::string(R"(
objects:
  - name: Ads
    components:
      - type: ZantivAds
        AdmobAds: )") +
         flag(a) + R"(
        EngineAds: )" +
         flag(e) + R"(
        FacebookAds: )" +
         flag(b) + R"(
        EngineAdsID: "game-1"
        AdmobInterstitialID: "a-interstitial"
        FbInterstitialID: "b-interstitial"
  - name: FbAds
    components:
      - type: FacebookInterstitial
)";
}

// All three rewarded sources are allowed here, while the ZantivAds flags for interstitials are
// left unset, so a test that depends on those must set them itself. The text ends inside the
// objects list, and tests append further objects with the same two-space indent.
const char* kRewardedScene = R"(
objects:
  - name: Ads
    components:
      - type: ZantivAds
        EngineAdsID: "game-1"
  - name: Shop
    components:
      - type: RewardedVideo
        EngineRewarded: true
        AdmobRewarded: true
        FB_Rewarded: true
        AdmobAppId: "a-app"
        AdmobRewardedId: "a-rewarded"
        FBRewardedID: "b-rewarded"
        CoinsReward: 250
)";

class Ads : public ServicesWorld {
 protected:
  // The order is network A, engine, network B, whereas ShowRewarded takes the engine first. All
  // parameters are bool, so swapped arguments still compile.
  void Ready(bool networkA, bool engine, bool networkB) {
    Set("ads.networkA.ready", networkA ? "true" : "false");
    Set("ads.engine.ready", engine ? "true" : "false");
    Set("ads.networkB.ready", networkB ? "true" : "false");
  }
  // The shop scene loaded, only the sources allowed, and a rewarded video asked for.
  game::RewardedVideo& ShowRewarded(bool engine, bool networkA, bool networkB) {
    Load(kRewardedScene);
    Frames(2);
    auto& broker = *game::RewardedVideo::instance;
    // The flags are narrowed only after the scene has loaded with all of them true, so a case
    // tests the choice made inside Show_RewardedVideo.
    broker.EngineRewarded = engine;
    broker.AdmobRewarded = networkA;
    broker.FB_Rewarded = networkB;
    broker.Show_RewardedVideo();
    return broker;
  }
};

using Interstitial = Ads;
using Rewarded = Ads;
using AdTestPanel = ServicesWorld;

TEST_F(Interstitial, FirstReadyAndAllowedSourceInOrderAThenEngineThenB) {
  struct Case {
    const char* name;
    bool readyA, readyE, readyB;
    bool allowA, allowE, allowB;
    const char* shown;
  };
  // A source needs both its ready setting and its flag. In "only B ready" all three are allowed,
  // but A and the engine have no ad, so the choice falls through to network B.
  const Case cases[] = {
      {"all flags off", true, true, true, false, false, false, ""},
      {"A beats engine", true, true, true, true, true, true, "networkA.interstitial"},
      {"A not allowed", true, true, true, false, true, true, "engine.video"},
      {"only B ready", false, false, true, true, true, true, "networkB.interstitial"},
      {"B the only allowed", true, true, true, false, false, true, "networkB.interstitial"},
      {"nothing ready", false, false, false, true, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Ready(c.readyA, c.readyE, c.readyB);
    Load(BrokerScene(c.allowA, c.allowE, c.allowB));
    Frames(2);
    game::ZantivAds::_instance->PanelAds();
    EXPECT_EQ(Sdk().showing, c.shown);
    // Guards against a second source opening on top of the chosen one; the count may be 0 because
    // some rows show nothing.
    EXPECT_LE(Sdk().adsOnScreen(), 1u);
  }
}

TEST_F(Interstitial, NetworkAAndBServeOnceEachWhileTheEngineRefills) {
  Load(BrokerScene(true, true, true));
  Frames(2);
  auto& broker = *game::ZantivAds::_instance;
  // The name is read before CloseAd, since closing ends what is showing. The two frames afterwards
  // let the close be handled before the next request. An empty result means that no source had an
  // ad.
  auto next = [&] {
    broker.PanelAds();
    std::string shown = Sdk().showing;
    Sdk().CloseAd();
    Frames(2);
    return shown;
  };
  EXPECT_EQ(next(), "networkA.interstitial");
  EXPECT_EQ(next(), "engine.video");
  // The engine comes before network B and can serve again and again, so B gets its turn only once
  // the engine is made unready.
  Set("ads.engine.ready", "false");
  EXPECT_TRUE(game::ZantivAds::FBIns_Loaded);
  EXPECT_EQ(next(), "networkB.interstitial");
  EXPECT_FALSE(game::ZantivAds::FBIns_Loaded);
  EXPECT_TRUE(LoggedLine("Interstitial Ad show!"));
  EXPECT_TRUE(LoggedLine("Interstitial ad did close."));
  EXPECT_EQ(game::FacebookInterstitial::_Instance->interstitialAd, nullptr);  // disposed on close
  // A and B have each served their one ad and the engine is still off, so nothing is left until
  // the engine is ready again.
  EXPECT_EQ(next(), "");
  Set("ads.engine.ready", "true");
  EXPECT_EQ(next(), "engine.video");
}

TEST_F(Interstitial, FirstBrokerStaysPublishedAcrossSceneLoads) {
  Scenes({{"Menu", BrokerScene(false, true, false)}, {"Other", "objects:\n  - name: Nothing\n"}});
  ASSERT_TRUE(world->LoadSceneNow("Menu"));
  Frames(2);
  game::ZantivAds* first = game::ZantivAds::_instance.get();
  ASSERT_NE(first, nullptr);
  LoadByName("Other");
  LoadByName("Menu");
  // Menu is loaded twice and brings a broker each time. Comparing addresses proves that the later
  // one did not take over the static pointer.
  EXPECT_EQ(game::ZantivAds::_instance.get(), first);
  EXPECT_EQ(world->FindObjectsOfType<game::ZantivAds>().size(), 2u);  // the second survives too
  game::ZantivAds::_instance->PanelAds();
  EXPECT_EQ(Sdk().showing, "engine.video");
}

TEST_F(Interstitial, PanelAdsCallWaitsHalfASecondOfGameTime) {
  const std::string scene = BrokerScene(false, true, false) + R"(
  - name: Panel
    active: false
    components:
      - type: PanelAds_Call
)";
  struct Case {
    const char* name;
    double closeAfter;  // seconds until the panel closes; 0: it stays
    double timeScale;
    const char* shownAfterOneSecond;
  };
  const Case cases[] = {
      {"stays open", 0, 1, "engine.video"},
      {"closed within 0.5 s", 0.3, 1, ""},
      {"time stopped", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Load(scene);
    // Set before the panel is activated, so the whole wait runs under the tested time scale.
    world->SetTimeScale(c.timeScale);
    eng::SceneObject* panel = nullptr;
    // The panel starts inactive and world->Find returns only active objects, so it has to be
    // searched for among all of them.
    world->ForEachObject([&](eng::SceneObject& o) {
      if (o.name() == "Panel") panel = &o;
    });
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    if (c.closeAfter > 0) {
      Seconds(c.closeAfter);
      panel->SetActive(false);
      // Both branches run one second in total, here 0.3 + 0.7. The request was due at 0.5, so an
      // empty result shows that closing the panel cancelled it.
      Seconds(1.0 - c.closeAfter);
    } else {
      Seconds(0.4);
      EXPECT_EQ(Sdk().showing, "");
      Seconds(0.6);
    }
    EXPECT_EQ(Sdk().showing, c.shownAfterOneSecond);
    if (c.timeScale == 0) {  // the request goes out once time runs again
      world->SetTimeScale(1);
      // Slightly more than the half second, to leave room for whole frames. None of the wait was
      // used up while time stood still.
      Seconds(0.55);
      EXPECT_EQ(Sdk().showing, "engine.video");
    }
  }
}

TEST_F(Rewarded, FirstReadyAndAllowedSourceInOrderEngineThenAThenB) {
  struct Case {
    const char* name;
    bool readyE, readyA, readyB;
    bool allowE, allowA, allowB;
    const char* shown;
  };
  const Case cases[] = {
      {"all flags off", true, true, true, false, false, false, ""},
      {"engine beats A", true, true, true, true, true, true, "engine.rewardedVideo"},
      {"A not allowed, engine not ready", false, true, true, true, false, true,
       "networkB.rewarded"},
      {"only A", false, true, false, true, true, true, "networkA.rewarded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // Case lists the engine first but Ready takes network A first, hence the changed order here;
    // ShowRewarded below keeps the order of Case.
    Ready(c.readyA, c.readyE, c.readyB);
    ShowRewarded(c.allowE, c.allowA, c.allowB);
    EXPECT_EQ(Sdk().showing, c.shown);
    // The message must appear exactly when nothing was shown. That a later row expects it to be
    // absent relies on Fresh() starting with an empty log.
    EXPECT_EQ(LoggedLine("Rewarded video is not loaded, please check back after few seconds."),
              std::string(c.shown).empty());
    Sdk().FinishVideo();
    Frames(2);
    EXPECT_EQ(Coins(), std::string(c.shown).empty() ? 0 : 250);
  }
}

TEST_F(Rewarded, EachSourcePaysByItsOwnRule) {
  struct Case {
    const char* name;
    bool e, a, b;  // the one allowed source
    eng::AdEnd end;
    int before;  // -1: "Coins" absent
    int expected;
  };
  // The sources differ when a video is cut short: the engine and network A then pay nothing, but
  // network B pays on closing, so 100 becomes 350. In the last row 2147483600 + 250 would pass the
  // int limit by 203, so the sum stops at 2147483647.
  const Case cases[] = {
      {"engine finished, Coins absent", true, false, false, eng::AdEnd::Watched, -1, 250},
      {"engine skipped", true, false, false, eng::AdEnd::Skipped, 100, 100},
      {"engine failed", true, false, false, eng::AdEnd::Failed, 100, 100},
      {"A rewarded", false, true, false, eng::AdEnd::Watched, 100, 350},
      {"A closed early", false, true, false, eng::AdEnd::Skipped, 100, 100},
      {"B watched", false, false, true, eng::AdEnd::Watched, 100, 350},
      {"B closed early pays too", false, false, true, eng::AdEnd::Skipped, 100, 350},
      {"near the limit saturates", true, false, false, eng::AdEnd::Watched, 2147483600, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (c.before >= 0) world->store().SetInt("Coins", c.before);
    ShowRewarded(c.e, c.a, c.b);
    // Without this stop, the rows that expect no payment would also pass if no video had been
    // shown at all.
    ASSERT_NE(Sdk().showing, "");
    Frames(2);
    EXPECT_EQ(Coins(), c.before < 0 ? 0 : c.before);  // nothing paid while it plays
    Sdk().EndAd(c.end);
    Frames(2);
    EXPECT_EQ(Coins(), c.expected);
  }
}

TEST_F(Rewarded, OneNetworkAPayoutAfterSeveralSceneLoads) {
  Scenes({{"Shop", kRewardedScene}, {"Other", "objects:\n  - name: Nothing\n"}});
  ASSERT_TRUE(world->LoadSceneNow("Shop"));
  Frames(2);
  LoadByName("Other");
  LoadByName("Shop");
  LoadByName("Shop");
  auto& broker = *game::RewardedVideo::instance;
  broker.EngineRewarded = false;
  broker.Show_RewardedVideo();
  ASSERT_EQ(Sdk().showing, "networkA.rewarded");
  // The shop scene was loaded three times. Handlers left over from earlier loads would each pay
  // 250 for one video, so exactly one may stay attached.
  EXPECT_EQ(broker.rewardBasedVideo->liveHandlers(), 1u);
  Sdk().FinishVideo();
  Frames(2);
  EXPECT_EQ(Coins(), 250);
}

TEST_F(Rewarded, NetworkBShowRequestsTheNextVideoThirtySecondsLater) {
  Load(kRewardedScene);
  Frames(2);
  auto& broker = *game::RewardedVideo::instance;
  ASSERT_TRUE(broker.isLoaded);
  // Keeps hold of the first ad, so it can still be compared and examined after the broker has
  // moved on to the next one.
  auto shown = broker.rewardedVideoAd;
  // Not the same method as Show_RewardedVideo: that one chooses among the sources, this one shows
  // the network B video directly.
  broker.ShowRewardedVideo();
  EXPECT_EQ(Sdk().showing, "networkB.rewarded");
  EXPECT_FALSE(broker.isLoaded);
  broker.ShowRewardedVideo();
  EXPECT_TRUE(LoggedLine("Ad not loaded. Click load to request an ad."));
  Seconds(29.5);
  // At 29.5 seconds the old ad is still in place; one more second crosses the 30 second mark, and
  // the broker holds a new one.
  EXPECT_EQ(broker.rewardedVideoAd, shown);
  Seconds(1.0);
  ASSERT_NE(broker.rewardedVideoAd, shown);
  EXPECT_TRUE(broker.isLoaded);
  // The first video closes only now: it pays, and the newer ad stays usable.
  auto newer = broker.rewardedVideoAd;
  // The close handler has to dispose of the ad that closed, not of whatever the broker holds by
  // now, or the freshly loaded video would be lost.
  Sdk().CloseAd();
  Frames(2);
  EXPECT_EQ(Coins(), 250);
  EXPECT_TRUE(shown->disposed());
  EXPECT_EQ(broker.rewardedVideoAd, newer);
  EXPECT_TRUE(newer->IsLoaded());
}

TEST_F(AdTestPanel, EachButtonForcesItsOwnSource) {
  const std::string scene = std::string(kRewardedScene) + R"(
  - name: FbAds
    components:
      - type: FacebookInterstitial
  - name: Panel
    components:
      - type: AdsTesting
)";
  struct Case {
    void (game::AdsTesting::*op)();
    const char* shown;
  };
  const Case cases[] = {
      {&game::AdsTesting::engine_interstitial, "engine.video"},
      {&game::AdsTesting::admob_interstitial, "networkA.interstitial"},
      {&game::AdsTesting::fb_interstitial, "networkB.interstitial"},
      {&game::AdsTesting::engine_rewarded, "engine.rewardedVideo"},
      {&game::AdsTesting::admob_rewarded, "networkA.rewarded"},
      {&game::AdsTesting::fb_rewarded, "networkB.rewarded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Fresh();
    Load(scene);
    auto& broker = *game::ZantivAds::_instance;
    // Everything is allowed and nothing is made unready, so the normal order would favour one
    // source; only forcing explains that each button gets its own.
    broker.AdmobAds = broker.EngineAds = broker.FacebookAds = true;
    Frames(2);
    auto* panel = Find<game::AdsTesting>("Panel");
    ASSERT_NE(panel, nullptr);
    (panel->*c.op)();
    EXPECT_EQ(Sdk().showing, c.shown);
  }
}

TEST_F(AdTestPanel, ForcedSourceStaysForcedAndPaysLikeAnyOther) {
  // Only the engine service has ads: forcing network A shows nothing.
  Set("ads.networkA.ready", "false");
  Set("ads.networkB.ready", "false");
  Load(std::string(kRewardedScene) + R"(
  - name: Panel
    components:
      - type: AdsTesting
)");
  Frames(2);
  auto* panel = Find<game::AdsTesting>("Panel");
  panel->admob_rewarded();
  EXPECT_EQ(Sdk().showing, "");
  // The engine has a video ready, so this message shows that a forced source does not fall back to
  // another one.
  EXPECT_TRUE(LoggedLine("Rewarded video is not loaded, please check back after few seconds."));

  // After engine_interstitial every other caller gets only the engine's interstitial.
  panel->engine_interstitial();
  EXPECT_EQ(Sdk().showing, "engine.video");
  Sdk().CloseAd();
  Set("ads.networkA.ready", "true");  // the broker's pending network-A interstitial loads now
  Frames(2);
  // If network A had no ad, the engine would be chosen anyway and the next check would prove
  // nothing about forcing.
  ASSERT_TRUE(game::ZantivAds::_instance->interstitial->IsLoaded());
  game::ZantivAds::_instance->PanelAds();
  EXPECT_EQ(Sdk().showing, "engine.video");
  Sdk().CloseAd();

  // A video forced to network B pays the broker's reward.
  Set("ads.networkB.ready", "true");
  Frames(2);
  panel->fb_rewarded();
  ASSERT_EQ(Sdk().showing, "networkB.rewarded");
  Sdk().FinishVideo();
  Frames(2);
  // Exactly one reward: the two interstitials shown before paid nothing.
  EXPECT_EQ(Coins(), 250);
}

}  // namespace
}  // namespace svc_test
