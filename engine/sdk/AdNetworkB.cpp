/*
 * Moves each ad object through idle, loading, loaded and shown, with the runtime doing the waiting
 * and the display. LoadAd starts a polled load, Show puts a loaded ad on screen, and a click or
 * the end of that display comes back as an event posted through Deliver. Tasks and display
 * callbacks hold only weak pointers, so they do not keep an ad alive.
 */
#include "engine/sdk/AdNetworkB.h"

#include "engine/sdk/Sdk.h"
#include "engine/world/World.h"

namespace eng {

void NetworkBAd::Register(SceneObject& object) {
  via_ = object.handle();
}

void NetworkBAd::Deliver(std::function<void(NetworkBAd&)> event) {
  SdkRuntime* rt = runtime_.get();
  if (!rt) return;
  std::weak_ptr<NetworkBAd> weak = weak_from_this();
  rt->Post(
      [weak, event = std::move(event)] {
        // Disposal is tested when the task runs, so an event posted before Dispose is dropped as
        // well.
        auto self = weak.lock();
        if (self && !self->disposed_) event(*self);
      },
      via_);
}

void NetworkBAd::LoadAd() {
  SdkRuntime* rt = runtime_.get();
  // An ad that was shown or failed may load again; only a pending or unused load turns the call
  // away.
  if (!rt || disposed_ || state_ == State::Loading || state_ == State::Loaded) return;
  state_ = State::Loading;
  std::weak_ptr<NetworkBAd> weak = weak_from_this();
  // PollLoad asks the first callback just before it calls either outcome, in the same step, which
  // is why the other two use the locked pointer without a test.
  rt->PollLoad(
      AdSource::NetworkB, video_ ? "rewarded" : "interstitial",
      [weak] {
        auto self = weak.lock();
        return self && !self->disposed_;
      },
      [weak](const std::string& error) {
        auto self = weak.lock();
        self->state_ = State::Idle;
        if (self->onFailed) self->onFailed(error);
      },
      [weak] {
        auto self = weak.lock();
        self->state_ = State::Loaded;
        if (self->onLoaded) self->onLoaded();
      },
      via_);
}

bool NetworkBAd::Show() {
  SdkRuntime* rt = runtime_.get();
  if (!rt || !IsLoaded()) return false;
  // Leaving Loaded here makes a second Show return false.
  state_ = State::Shown;
  std::weak_ptr<NetworkBAd> weak = weak_from_this();
  Deliver([](NetworkBAd& ad) {
    if (ad.onImpression) ad.onImpression();
  });
  rt->ShowAd(
      video_ ? "networkB.rewarded" : "networkB.interstitial", video_,
      [weak](AdEnd end) {
        if (auto self = weak.lock()) self->Ended(end);
      },
      [weak] {
        if (auto self = weak.lock())
          self->Deliver([](NetworkBAd& ad) {
            if (ad.onClicked) ad.onClicked();
          });
      },
      placementId_);
  return true;
}

void NetworkBAd::Ended(AdEnd) {
  Deliver([](NetworkBAd& ad) {
    if (ad.onClosed) ad.onClosed();
  });
}

void NetworkBRewarded::Ended(AdEnd end) {
  // Tasks run in posting order, so a watched video raises onServerValidated before onClosed. A
  // skipped or failed one raises only onClosed.
  if (end == AdEnd::Watched)
    Deliver([](NetworkBAd& ad) {
      auto& v = static_cast<NetworkBRewarded&>(ad);
      if (v.onServerValidated) v.onServerValidated();
    });
  NetworkBAd::Ended(end);
}

// Callbacks stay in place: the closed callback commonly disposes its own ad while it runs.
void NetworkBAd::Dispose() {
  disposed_ = true;
}

std::shared_ptr<NetworkBInterstitial> AdNetworkB::CreateInterstitial(
    const std::string& placementId) {
  return std::make_shared<NetworkBInterstitial>(runtime_.HandleAs<SdkRuntime>(), placementId);
}

std::shared_ptr<NetworkBRewarded> AdNetworkB::CreateRewarded(const std::string& placementId) {
  return std::make_shared<NetworkBRewarded>(runtime_.HandleAs<SdkRuntime>(), placementId);
}

}  // namespace eng
