/*
 * Decides whether a placement can show and plays its shows on the runtime's ad display. No load is
 * ever requested: readiness is worked out at each call from the clock, the settings and the end of
 * the placement's last show.
 */
#include "engine/sdk/EngineAds.h"

#include "engine/sdk/Sdk.h"
#include "engine/world/World.h"

namespace eng {

void EngineAds::Initialize(const std::string& gameId, bool testMode) {
  // A repeated call replaces the id and mode but keeps the first start time.
  if (!initialized_) initializedAt_ = runtime_.now();
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
}

bool EngineAds::IsReady(const std::string& placement) {
  if (!initialized_ || showing_[placement]) return false;
  AdBehaviour b = runtime_.Behaviour(AdSource::Engine, placement);
  if (b.fail || !b.ready) return false;
  auto it = availableAt_.find(placement);
  double from = it == availableAt_.end() ? initializedAt_ : it->second;
  // With a load delay of 5, a show that ended at 20 makes the placement ready from 25.
  return runtime_.now() >= from + b.loadDelay;
}

void EngineAds::Show(const std::string& placement, ShowOptions options) {
  auto callback = std::move(options.resultCallback);
  if (!IsReady(placement)) {
    if (callback) runtime_.Post([callback] { callback(ShowResult::Failed); });
    return;
  }
  if (!runtime_.TakeFill(AdSource::Engine, placement)) {
    if (callback) runtime_.Post([callback] { callback(ShowResult::Failed); });
    return;
  }
  showing_[placement] = true;
  runtime_.ShowAd(
      "engine." + placement, true,
      [this, placement, callback](AdEnd end) {
        // Both entries are updated before the callback, so it sees the placement as no longer
        // showing and may call Show itself.
        showing_[placement] = false;
        availableAt_[placement] = runtime_.now();
        ShowResult r = end == AdEnd::Watched   ? ShowResult::Finished
                       : end == AdEnd::Skipped ? ShowResult::Skipped
                                               : ShowResult::Failed;
        if (callback) callback(r);
      },
      {}, placement);
}

}  // namespace eng
