/*
 * Implements two kinds of ad on top of SdkRuntime, which does the loading and showing and reports
 * back through callbacks. An interstitial is a separate object that moves through its states from
 * load to show, while the rewarded ad is one shared object whose events go out to a list of
 * handlers. The callbacks hold weak pointers, so a pending load or show does not keep an ad alive.
 */
#include "engine/sdk/AdNetworkA.h"

#include <algorithm>

#include "engine/sdk/Sdk.h"
#include "engine/world/World.h"

namespace eng {

namespace {
// Calls an optional callback.
template <class F, class... A>
void Fire(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}
}  // namespace

// A failed or spent ad may be loaded again; one that is loading or loaded ignores the call. The
// state changes before the callback fires, so onLoaded may call Show directly.
void NetworkAInterstitial::LoadAd(const AdRequest&) {
  SdkRuntime* rt = runtime_.get();
  if (!rt || state_ == State::Loading || state_ == State::Loaded) return;
  state_ = State::Loading;
  std::weak_ptr<NetworkAInterstitial> weak = weak_from_this();
  rt->PollLoad(
      AdSource::NetworkA, "interstitial", [weak] { return !weak.expired(); },
      [weak](const std::string& error) {
        auto self = weak.lock();
        self->state_ = State::Idle;
        Fire(self->onFailedToLoad, error);
      },
      [weak] {
        auto self = weak.lock();
        self->state_ = State::Loaded;
        Fire(self->onLoaded);
      });
}

void NetworkAInterstitial::Show() {
  SdkRuntime* rt = runtime_.get();
  if (!rt || state_ != State::Loaded) return;
  // Set before onOpening and ShowAd, so a second Show from a callback does nothing.
  state_ = State::Spent;
  std::weak_ptr<NetworkAInterstitial> weak = weak_from_this();
  Fire(onOpening);
  rt->ShowAd(
      "networkA.interstitial", false,
      [weak](AdEnd) {
        if (auto self = weak.lock()) Fire(self->onClosed);
      },
      [weak] {
        if (auto self = weak.lock()) Fire(self->onLeavingApplication);
      },
      unitId_);
}

// Entries whose owner is gone are removed here, on the next Attach; until then the events skip
// them.
void NetworkARewarded::Attach(NetworkARewardedHandlers handlers) {
  handlers_.erase(
      std::remove_if(handlers_.begin(), handlers_.end(), [](const auto& h) { return !h.owner; }),
      handlers_.end());
  handlers_.push_back(std::move(handlers));
}

std::size_t NetworkARewarded::liveHandlers() const {
  std::size_t n = 0;
  for (const auto& h : handlers_)
    if (h.owner) ++n;
  return n;
}

template <class F>
void NetworkARewarded::Raise(F NetworkARewardedHandlers::*event) {
  // A handler may attach others; only those attached before the event hear it.
  auto current = handlers_;
  // The owner is tested right before its call, since an earlier handler may have ended it.
  for (const auto& h : current)
    if (h.owner) Fire(h.*event);
}

// Does the work of Raise for the one event that carries an argument.
void NetworkARewarded::Failed(const std::string& message) {
  auto current = handlers_;
  for (const auto& h : current)
    if (h.owner) Fire(h.onFailedToLoad, message);
}

void NetworkARewarded::LoadAd(const AdRequest&, const std::string& unitId) {
  SdkRuntime* rt = runtime_.get();
  if (!rt) return;
  unitId_ = unitId;
  std::weak_ptr<NetworkARewarded> weak = weak_from_this();
  rt->PollLoad(
      AdSource::NetworkA, "rewarded",
      [weak] {
        auto self = weak.lock();
        return self && !self->showing_;  // a request made while a video plays is dropped
      },
      [weak](const std::string& error) { weak.lock()->Failed(error); },
      [weak] {
        auto self = weak.lock();
        self->loaded_ = true;
        self->Raise(&NetworkARewardedHandlers::onLoaded);
      });
}

void NetworkARewarded::Show() {
  SdkRuntime* rt = runtime_.get();
  if (!rt || !IsLoaded()) return;
  showing_ = true;
  Raise(&NetworkARewardedHandlers::onOpening);
  Raise(&NetworkARewardedHandlers::onStarted);
  std::weak_ptr<NetworkARewarded> weak = weak_from_this();
  rt->ShowAd(
      "networkA.rewarded", true,
      [weak](AdEnd end) {
        auto self = weak.lock();
        if (!self) return;
        // Both flags are cleared before the events, so a handler may request the next ad at once.
        // The reward comes before onClosed, and only for a video watched to its end.
        self->showing_ = false;
        self->loaded_ = false;
        if (end == AdEnd::Watched) self->Raise(&NetworkARewardedHandlers::onRewarded);
        self->Raise(&NetworkARewardedHandlers::onClosed);
      },
      [weak] {
        if (auto self = weak.lock()) self->Raise(&NetworkARewardedHandlers::onLeavingApplication);
      },
      unitId_);
}

void AdNetworkA::Initialize(const std::string& appId) {
  initialized_ = true;
  appId_ = appId;
}

std::shared_ptr<NetworkAInterstitial> AdNetworkA::CreateInterstitial(const std::string& unitId) {
  // Must be owned by a shared_ptr: otherwise weak_from_this is empty and a load would count as
  // abandoned.
  return std::make_shared<NetworkAInterstitial>(runtime_.HandleAs<SdkRuntime>(), unitId);
}

std::shared_ptr<NetworkARewarded> AdNetworkA::Rewarded() {
  // Made on first use, then shared, so all callers see the same handlers and loaded ad.
  if (!rewarded_) rewarded_ = std::make_shared<NetworkARewarded>(runtime_.HandleAs<SdkRuntime>());
  return rewarded_;
}

}  // namespace eng
