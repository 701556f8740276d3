// Ad network A stand-in: one interstitial ad object per request, and one rewarded-video object
// shared by the whole run whose events reach every attached owner that still exists.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace eng {

class SdkRuntime;

struct AdRequest {};  // the game builds requests with no options

class NetworkAInterstitial : public std::enable_shared_from_this<NetworkAInterstitial> {
 public:
  NetworkAInterstitial(Handle<SdkRuntime> runtime, std::string unitId)
      : runtime_(std::move(runtime)), unitId_(std::move(unitId)) {}

  const std::string& unitId() const { return unitId_; }
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return state_ == State::Loaded; }
  // Shows a loaded ad; it is spent from then on.
  void Show();

  std::function<void()> onLoaded;
  std::function<void(const std::string&)> onFailedToLoad;
  std::function<void()> onOpening;
  std::function<void()> onClosed;
  std::function<void()> onLeavingApplication;

 private:
  enum class State { Idle, Loading, Loaded, Spent };
  Handle<SdkRuntime> runtime_;
  std::string unitId_;
  State state_ = State::Idle;
};

// Handlers of one owner; they are called only while the owner exists.
struct NetworkARewardedHandlers {
  Handle<Component> owner;
  std::function<void()> onLoaded;
  std::function<void(const std::string&)> onFailedToLoad;
  std::function<void()> onOpening;
  std::function<void()> onStarted;
  std::function<void()> onRewarded;
  std::function<void()> onClosed;
  std::function<void()> onLeavingApplication;
};

class NetworkARewarded : public std::enable_shared_from_this<NetworkARewarded> {
 public:
  explicit NetworkARewarded(Handle<SdkRuntime> runtime) : runtime_(std::move(runtime)) {}

  void Attach(NetworkARewardedHandlers handlers);
  std::size_t liveHandlers() const;
  void LoadAd(const AdRequest& request, const std::string& unitId);
  bool IsLoaded() const { return loaded_ && !showing_; }
  void Show();

 private:
  template <class F>
  void Raise(F NetworkARewardedHandlers::*event);
  void Failed(const std::string& message);

  Handle<SdkRuntime> runtime_;
  std::string unitId_;  // of the last load
  std::vector<NetworkARewardedHandlers> handlers_;
  bool loaded_ = false;
  bool showing_ = false;
};

class AdNetworkA {
 public:
  explicit AdNetworkA(SdkRuntime& runtime) : runtime_(runtime) {}

  void Initialize(const std::string& appId);
  bool initialized() const { return initialized_; }
  const std::string& appId() const { return appId_; }

  std::shared_ptr<NetworkAInterstitial> CreateInterstitial(const std::string& unitId);
  // The one rewarded-video object of the run.
  std::shared_ptr<NetworkARewarded> Rewarded();

 private:
  SdkRuntime& runtime_;
  bool initialized_ = false;
  std::string appId_;
  std::shared_ptr<NetworkARewarded> rewarded_;
};

}  // namespace eng
