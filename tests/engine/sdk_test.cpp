/*
 * Checks simulated ad services, where settings on the world decide whether an ad loads, fails or
 * stays pending. The first two tests mainly look up what the settings resolve to; the later ones
 * get an ad or service from the world's SdkRuntime, start a load and run frames until its result
 * arrives. FinishVideo or the auto-close setting ends a shown ad. The frame counts fit sixty
 * frames a second: a delay of 1 s takes 60 frames, and the tests run 61.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Settings.h"
#include "engine/classes/EngineClasses.h"
#include "engine/core/Registry.h"
#include "engine/sdk/AdNetworkA.h"
#include "engine/sdk/AdNetworkB.h"
#include "engine/sdk/EngineAds.h"
#include "engine/sdk/Sdk.h"
#include "engine/world/World.h"
#include "tests/support/Support.h"

namespace {

class Sdk : public testing::Test {
 protected:
  Sdk() {
    eng::RegisterEngineClasses(reg);
    eng::RegisterSdkClasses(reg);
    eng::RegisterSdkClasses(reg);  // a second registration is harmless
    world = support::MakeWorld(reg);
  }
  void Frames(int n) { support::RunFrames(*world, n); }
  eng::SdkRuntime& rt() { return eng::SdkRuntime::Of(*world); }

  // Declared before world so that it is destroyed after it, since the world is made from it.
  eng::Registry reg;
  std::unique_ptr<eng::World> world;
};

TEST_F(Sdk, ProfilesAndPerSourceSettings) {
  struct Case {
    const char* profile;  // empty: none set
    const char* key;      // a per-source override, or empty
    const char* value;
    bool readyA, failA, readyB;
  };
  // In the fourth row all-ready makes both sources ready and the override makes A fail; in the
  // fifth none-ready is lifted for B alone, so A stays unready.
  const Case cases[] = {
      {"", "", "", true, false, true},
      {"none-ready", "", "", false, false, false},
      {"fail", "", "", true, true, true},
      {"all-ready", "ads.networkA.fail", "true", true, true, true},
      {"none-ready", "ads.networkB.ready", "true", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + " " + c.key);
    auto& s = world->settings();
    // Resets the settings, or an override from an earlier row would carry over into this one.
    s = eng::Settings();
    if (*c.profile) s.Set("ads.profile", c.profile);
    if (*c.key) s.Set(c.key, c.value);
    auto a = rt().Behaviour(eng::AdSource::NetworkA);
    auto b = rt().Behaviour(eng::AdSource::NetworkB);
    EXPECT_EQ(a.ready, c.readyA);
    EXPECT_EQ(a.fail, c.failA);
    EXPECT_EQ(b.ready, c.readyB);
  }
}

// A network's interstitials and rewarded videos, and the engine service's placements, are set
// apart; each falls back to its source's settings.
TEST_F(Sdk, PerKindSettingsOverrideTheirSource) {
  auto& s = world->settings();
  s.Set("ads.networkA.fail", "true");
  // The kind's own value wins even when it is false: rewarded doesn't fail although its source
  // does, while interstitial, with no value of its own, takes the source's true.
  s.Set("ads.networkA.rewarded.fail", "false");
  s.Set("ads.networkA.rewarded.error", "Timeout");
  s.Set("ads.engine.rewardedVideo.ready", "false");
  EXPECT_TRUE(rt().Behaviour(eng::AdSource::NetworkA, "interstitial").fail);
  EXPECT_FALSE(rt().Behaviour(eng::AdSource::NetworkA, "rewarded").fail);
  EXPECT_EQ(rt().Behaviour(eng::AdSource::NetworkA, "rewarded").error, "Timeout");
  EXPECT_EQ(rt().Behaviour(eng::AdSource::NetworkA, "interstitial").error, "No fill");

  auto& engine = rt().engineAds();
  engine.Initialize("g", true);
  EXPECT_FALSE(engine.IsReady("rewardedVideo"));
  EXPECT_TRUE(engine.IsReady("video"));
}

TEST_F(Sdk, AnAdThatFillsOnceThenFails) {
  world->settings().Set("ads.networkA.rewarded.fills", "1");
  auto rewarded = rt().networkA().Rewarded();
  int loaded = 0, failed = 0;
  eng::NetworkARewardedHandlers handlers;
  handlers.owner = rt().handle();
  handlers.onLoaded = [&] { ++loaded; };
  handlers.onFailedToLoad = [&](const std::string&) { ++failed; };
  rewarded->Attach(handlers);
  // The first round uses up the single fill and is shown and finished; the other two fail, which
  // gives 1 loaded and 2 failed.
  for (int round = 0; round < 3; ++round) {
    rewarded->LoadAd({}, "unit");
    Frames(1);
    if (rewarded->IsLoaded()) {
      rewarded->Show();
      rt().FinishVideo();
    }
  }
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(rt().lastUnit, "unit");
  // Interstitials of the same network are not limited.
  auto ad = rt().networkA().CreateInterstitial("other");
  ad->LoadAd({});
  Frames(1);
  EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(Sdk, LoadsWaitTheirDelayAndFollowReadiness) {
  world->settings().Set("ads.networkA.loadDelay", "0.5");
  world->settings().Set("ads.networkA.ready", "false");
  auto ad = rt().networkA().CreateInterstitial("unit");
  int loaded = 0;
  std::string failure;
  ad->onLoaded = [&] { ++loaded; };
  ad->onFailedToLoad = [&](const std::string& e) { failure = e; };
  ad->LoadAd(eng::AdRequest{});
  Frames(60);
  EXPECT_EQ(loaded, 0);  // not ready: the load stays pending
  world->settings().Set("ads.networkA.ready", "true");
  Frames(1);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(ad->IsLoaded());

  world->settings().Set("ads.networkA.fail", "true");
  world->settings().Set("ads.networkA.error", "No network");
  auto second = rt().networkA().CreateInterstitial("unit");
  second->onFailedToLoad = [&](const std::string& e) { failure = e; };
  second->LoadAd(eng::AdRequest{});
  Frames(20);
  EXPECT_EQ(failure, "");  // the delay is in real seconds, even at a stopped time scale
  // Twenty frames are about 0.33 s of the 0.5 s delay. The 15 run after the clock stops bring it
  // to about 0.58 s, so a delay on scaled time would never end here.
  world->SetTimeScale(0);
  Frames(15);
  EXPECT_EQ(failure, "No network");
  EXPECT_FALSE(second->IsLoaded());
}

TEST_F(Sdk, NetworkBCallsBackOnlyThroughALiveObjectAndNotOnceDisposed) {
  eng::SceneObject& holder = world->CreateObject("Holder");
  auto ad = rt().networkB().CreateRewarded("placement");
  int loaded = 0, closed = 0;
  ad->onLoaded = [&] { ++loaded; };
  ad->onClosed = [&] { ++closed; };
  ad->Register(holder);
  ad->LoadAd();
  Frames(2);
  ASSERT_EQ(loaded, 1);
  ASSERT_TRUE(ad->Show());
  EXPECT_FALSE(ad->Show());  // spent
  // The holder goes while its ad is still showing, so the end of the video has no live object to
  // call back through.
  world->Destroy(holder);
  Frames(1);
  rt().FinishVideo();
  Frames(2);
  EXPECT_EQ(closed, 0);

  auto other = rt().networkB().CreateInterstitial("placement");
  other->onLoaded = [&] { ++loaded; };
  other->LoadAd();
  other->Dispose();
  Frames(2);
  // The count is shared with the first ad, so 1 means this one added nothing.
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(other->Show());
}

TEST_F(Sdk, EngineServiceRefillsAndAutoCloseEndsShownAds) {
  auto& ads = rt().engineAds();
  EXPECT_FALSE(ads.IsReady("video"));  // not initialised
  world->settings().Set("ads.engine.loadDelay", "1");
  ads.Initialize("game", true);
  Frames(30);
  EXPECT_FALSE(ads.IsReady("video"));
  Frames(31);
  ASSERT_TRUE(ads.IsReady("video"));

  world->settings().Set("ads.autoCloseSeconds", "2");
  world->settings().Set("ads.autoCloseResult", "skipped");
  // Starts as Finished so that Skipped can come only from the callback.
  eng::ShowResult result = eng::ShowResult::Finished;
  ads.Show("video", eng::ShowOptions{[&](eng::ShowResult r) { result = r; }});
  EXPECT_EQ(rt().showing, "engine.video");
  EXPECT_FALSE(ads.IsReady("video"));
  Frames(121);
  EXPECT_EQ(rt().showing, "");
  EXPECT_EQ(result, eng::ShowResult::Skipped);
  // The refill starts when the ad closes, not when it is shown: two seconds have passed since
  // Show, twice the load delay, and it still isn't ready.
  EXPECT_FALSE(ads.IsReady("video"));  // refilling
  Frames(61);
  EXPECT_TRUE(ads.IsReady("video"));
}

}  // namespace
