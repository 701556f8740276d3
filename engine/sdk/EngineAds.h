// The engine's ad service stand-in: initialised with a game id and a test-mode switch, ready per
// placement, showing a placement with an optional result callback. It refills by itself: a
// placement is ready again once the source's load delay has passed after its last show.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace eng {

class SdkRuntime;

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class EngineAds {
 public:
  explicit EngineAds(SdkRuntime& runtime) : runtime_(runtime) {}

  void Initialize(const std::string& gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }

  bool IsReady(const std::string& placement);
  // A placement that is not ready reports Failed.
  void Show(const std::string& placement, ShowOptions options = {});

 private:
  SdkRuntime& runtime_;
  bool initialized_ = false;
  bool testMode_ = false;
  std::string gameId_;
  double initializedAt_ = 0.0;
  std::map<std::string, double> availableAt_;  // per placement, after a show
  std::map<std::string, bool> showing_;
};

}  // namespace eng
