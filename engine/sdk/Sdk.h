// Stand-ins for the advertising, push-messaging and share-sheet SDKs. Their state lives for the
// whole run in one runtime component on an object that survives scene loads ("SdkRuntime"),
// created the first time anything asks for it. Everything here runs on the main thread except
// the push-messaging dependency check, whose result comes back through a drained queue.
//
// Simulated behaviour comes from settings (see docs/ads.md): "ads.profile" (all-ready,
// none-ready, fail), per source "ads.<source>.ready|fail|loadDelay|error|fills" with the sources
// "networkA", "networkB", "engine", the same per kind "ads.<source>.<kind>.…" (a network's
// "interstitial" or "rewarded", the engine service's placement), and "ads.autoCloseSeconds" /
// "ads.autoCloseResult".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {

class World;
class Registry;
class AdNetworkA;
class AdNetworkB;
class EngineAds;
class PushMessaging;
class ShareSheet;

// Registers SdkRuntime; safe to call more than once.
void RegisterSdkClasses(Registry& registry);

enum class AdSource { NetworkA, NetworkB, Engine };
const char* AdSourceKey(AdSource source);  // the settings name: networkA, networkB, engine

// How a source behaves right now.
struct AdBehaviour {
  bool ready = true;       // loads complete (and the engine service has ads)
  bool fail = false;       // loads fail with `error`
  double loadDelay = 0.0;  // real seconds from request to outcome
  std::string error = "No fill";
};

// How a shown ad ends. Interstitials treat every end as closed.
enum class AdEnd { Watched, Skipped, Failed };

class SdkRuntime : public Component {
 public:
  SdkRuntime();
  ~SdkRuntime() override;

  // The world's runtime, made (on a survivor object) when first needed.
  static SdkRuntime& Of(World& world);

  AdNetworkA& networkA() { return *networkA_; }
  AdNetworkB& networkB() { return *networkB_; }
  EngineAds& engineAds() { return *engineAds_; }
  PushMessaging& push() { return *push_; }
  ShareSheet& shareSheet() { return *share_; }

  // A kind's settings override its source's, which override the profile.
  AdBehaviour Behaviour(AdSource source, const std::string& kind = {}) const;
  // Counts a completed load; false once the "fills" setting's number of loads has been used,
  // after which loads of that kind fail.
  bool TakeFill(AdSource source, const std::string& kind);
  double now() const;  // real seconds; SDK loads and displays do not follow the time scale

  // Main-thread work polled once per frame until it returns true. A task given a `via` object
  // is dropped once that object is gone (callbacks delivered through a scene object).
  void Poll(std::function<bool()> task, ObjectHandle via = {});
  // Runs once at the next frame.
  void Post(std::function<void()> fn, ObjectHandle via = {});
  // A load of `kind` from `source` as the stand-ins play it: once the source's load delay has
  // passed, and while `live()` holds (false drops the load unanswered), `failed(error)` when it
  // fails or has no fills left, else `loaded()` as soon as the source has ads (a fill counted).
  void PollLoad(AdSource source, const std::string& kind, std::function<bool()> live,
                std::function<void(const std::string&)> failed, std::function<void()> loaded,
                ObjectHandle via = {});

  // The ad display: shown ads stack up, the newest on top, until ended.
  void ShowAd(std::string what, bool video, std::function<void(AdEnd)> onEnd,
              std::function<void()> onClick = {}, std::string unit = {});
  bool EndAd(AdEnd end);  // ends the top ad; false when none is shown
  std::size_t adsOnScreen() const { return shown_.size(); }
  // Whether the top ad shown is a video (it plays through to a reward) rather than a page.
  bool videoShowing() const { return !shown_.empty() && shown_.back().video; }

  // Registered operations for scripts.
  void CloseAd() { EndAd(AdEnd::Skipped); }  // a video closed early counts as skipped
  void FinishVideo() { EndAd(AdEnd::Watched); }
  void SkipVideo() { EndAd(AdEnd::Skipped); }
  void FailVideo() { EndAd(AdEnd::Failed); }
  void ClickAd();
  void DeliverMessage(std::string from);

  void OnUpdate() override;

  // Fields for dumps and expectations.
  std::string showing;  // what the top ad is ("networkA.interstitial", ...), empty when none
  int shownCount = 0;   // ads shown so far in this run
  std::string lastShown, lastUnit;  // the last ad shown and its unit or placement id

 private:
  struct Task {
    std::function<bool()> step;
    ObjectHandle via;
  };
  struct Shown {
    std::string what;
    bool video = false;
    double shownAt = 0.0;
    std::function<void(AdEnd)> onEnd;
    std::function<void()> onClick;
  };
  void RunTasks();

  std::unique_ptr<AdNetworkA> networkA_;
  std::unique_ptr<AdNetworkB> networkB_;
  std::unique_ptr<EngineAds> engineAds_;
  std::unique_ptr<PushMessaging> push_;
  std::unique_ptr<ShareSheet> share_;
  std::vector<Task> tasks_;
  std::vector<Shown> shown_;
  std::map<std::string, int> fills_;
};

}  // namespace eng
