// Ad network B stand-in: one ad object per load, interstitial or rewarded video. An ad
// registered with a scene object delivers its callbacks on the main thread through that object,
// and only while it exists. A disposed ad is dead: it neither shows nor calls back.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"

namespace eng {

class SdkRuntime;
class SceneObject;
enum class AdEnd;

class NetworkBAd : public std::enable_shared_from_this<NetworkBAd> {
 public:
  NetworkBAd(Handle<SdkRuntime> runtime, std::string placementId, bool video)
      : runtime_(std::move(runtime)), placementId_(std::move(placementId)), video_(video) {}
  virtual ~NetworkBAd() = default;

  const std::string& placementId() const { return placementId_; }
  void Register(SceneObject& object);
  void LoadAd();
  bool IsValid() const { return !disposed_; }
  bool IsLoaded() const { return !disposed_ && state_ == State::Loaded; }
  bool Show();  // false when not loaded
  void Dispose();
  bool disposed() const { return disposed_; }

  std::function<void()> onLoaded;
  std::function<void(const std::string&)> onFailed;
  std::function<void()> onImpression;
  std::function<void()> onClicked;
  std::function<void()> onClosed;

 protected:
  // Runs an event on the main thread through the registered object.
  void Deliver(std::function<void(NetworkBAd&)> event);
  virtual void Ended(AdEnd end);

 private:
  enum class State { Idle, Loading, Loaded, Shown };
  Handle<SdkRuntime> runtime_;
  std::string placementId_;
  bool video_;
  ObjectHandle via_;
  State state_ = State::Idle;
  bool disposed_ = false;
};

class NetworkBInterstitial : public NetworkBAd {
 public:
  NetworkBInterstitial(Handle<SdkRuntime> runtime, std::string placementId)
      : NetworkBAd(std::move(runtime), std::move(placementId), false) {}
};

class NetworkBRewarded : public NetworkBAd {
 public:
  NetworkBRewarded(Handle<SdkRuntime> runtime, std::string placementId)
      : NetworkBAd(std::move(runtime), std::move(placementId), true) {}

  std::function<void()> onServerValidated;
  std::function<void()> onServerValidationFailed;

 protected:
  void Ended(AdEnd end) override;
};

class AdNetworkB {
 public:
  explicit AdNetworkB(SdkRuntime& runtime) : runtime_(runtime) {}

  bool IsInitialized() const { return initialized_; }
  void Initialize() { initialized_ = true; }

  std::shared_ptr<NetworkBInterstitial> CreateInterstitial(const std::string& placementId);
  std::shared_ptr<NetworkBRewarded> CreateRewarded(const std::string& placementId);

 private:
  SdkRuntime& runtime_;
  bool initialized_ = false;
};

}  // namespace eng
