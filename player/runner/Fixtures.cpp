/*
 * Small components that let test scenes drive engine services by name. RegisterFixtureClasses
 * publishes their fields and operations to the registry; an operation then acts through the
 * component's world, on its store, log, application or SDK runtime. Results come back as log
 * lines, stored values or registered fields.
 */
#include "player/runner/Fixtures.h"

#include <ctime>

#include "engine/app/Application.h"
#include "engine/core/Registry.h"
#include "engine/sdk/AdNetworkA.h"
#include "engine/sdk/EngineAds.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/ShareSheet.h"
#include "engine/store/KeyValueStore.h"
#include "engine/world/World.h"

namespace runner {

int FixtureCounter::presses = 0;

void FixtureCounter::Increment() {
  ++presses;
  // The count shown comes from the store, so counters with the same key share it, while `presses`
  // adds up over all counters.
  eng::KeyValueStore& store = world().store();
  int count = store.GetInt(key) + 1;
  store.SetInt(key, count);
  if (label) label->SetText("Count: " + std::to_string(count));
}

eng::Routine FixtureCounter::IncrementLater() {
  co_await eng::WaitSeconds{0.5};
  Increment();
}

void FixtureProbe::Vanish() {
  world().Destroy(object());
}

void FixtureProbe::Note(std::string text) {
  log().Info(text);
}

void FixtureProbe::Complain(std::string text) {
  log().Error(text);
}

void FixtureProbe::Open(std::string url) {
  world().app().OpenURL(url);
}

void FixtureProbe::Quality(int level) {
  world().app().SetQualityLevel(level);
}

void FixtureProbe::Share(std::string text) {
  eng::AndroidIntent intent;
  intent.setAction(eng::AndroidIntent::ACTION_SEND);
  intent.putExtra(eng::AndroidIntent::EXTRA_TEXT, text);
  intent.setType("text/plain");
  eng::SdkRuntime::Of(world()).shareSheet().StartActivity(intent);
}

void FixtureProbe::Interstitial(std::string unit) {
  auto& sdk = eng::SdkRuntime::Of(world());
  auto ad = sdk.networkA().CreateInterstitial(unit);
  // The callback is kept by the ad itself; a shared_ptr captured there would form a cycle and keep
  // the ad alive for good.
  std::weak_ptr<eng::NetworkAInterstitial> weak = ad;
  // A handle instead of `this`, as a failure may be reported after the probe is gone; the callback
  // tests it before counting.
  eng::Handle<FixtureProbe> self = HandleAs<FixtureProbe>();
  ad->onLoaded = [weak] {
    if (auto a = weak.lock()) a->Show();
  };
  ad->onFailedToLoad = [self](const std::string&) {
    if (self) ++self->adFailures;
  };
  // Keeps the ad alive after this method returns. Both callbacks are in place before LoadAd, so an
  // early result isn't missed.
  ads_.push_back(ad);
  ad->LoadAd({});
}

void FixtureProbe::Placement(std::string id) {
  auto& ads = eng::SdkRuntime::Of(world()).engineAds();
  // Initialized on first use only, so later placements reuse the running service.
  if (!ads.isInitialized()) ads.Initialize("fixture", true);
  ads.Show(id);
}

void FixtureProbe::Stamp() {
  const std::tm t = world().app().LocalTime();
  // The format yields 19 characters for a four-digit year, plus the terminator.
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &t);
  log().Info(std::string("Stamp: ") + stamp);
}

void FixtureProbe::Reach() {
  switch (world().app().reachability()) {
    case eng::Reachability::NotReachable:
      log().Info("Reach: none");
      break;
    case eng::Reachability::ViaCarrier:
      log().Info("Reach: mobile");
      break;
    case eng::Reachability::ViaLocalArea:
      log().Info("Reach: local");
      break;
  }
}

// The strings are the names that scene files and the dump use, so renaming one breaks the scenes
// that spell it.
void RegisterFixtureClasses(eng::Registry& registry) {
  registry.Class<FixtureCounter>("FixtureCounter")
      .Field("key", &FixtureCounter::key)
      .Field("label", &FixtureCounter::label)
      .Op("Increment", &FixtureCounter::Increment)
      .Routine("IncrementLater", &FixtureCounter::IncrementLater)
      .Static("presses", &FixtureCounter::presses);
  // `reading` grows by 0.1f per update and picks up rounding error, so compare it with a
  // tolerance: ten updates give about 1, not exactly 1.
  registry.Class<FixtureProbe>("FixtureProbe")
      .Field("reading", &FixtureProbe::reading)
      .Field("adFailures", &FixtureProbe::adFailures)
      .Op("Vanish", &FixtureProbe::Vanish)
      .Op("Note", &FixtureProbe::Note)
      .Op("Complain", &FixtureProbe::Complain)
      .Op("Open", &FixtureProbe::Open)
      .Op("Quality", &FixtureProbe::Quality)
      .Op("Share", &FixtureProbe::Share)
      .Op("Interstitial", &FixtureProbe::Interstitial)
      .Op("Placement", &FixtureProbe::Placement)
      .Op("Stamp", &FixtureProbe::Stamp)
      .Op("Reach", &FixtureProbe::Reach);
}

}  // namespace runner
