/*
 * Drives the simulated SDKs from one component: settings decide how a source behaves, a task list
 * carries loads and callbacks from frame to frame, and a stack holds the ads on screen. Ad
 * services poll or post tasks and call ShowAd. OnUpdate runs the tasks and closes an ad whose time
 * is up, and EndAd passes the outcome back through the callback given to ShowAd.
 */
#include "engine/sdk/Sdk.h"

#include "engine/app/Settings.h"
#include "engine/core/Registry.h"
#include "engine/sdk/AdNetworkA.h"
#include "engine/sdk/AdNetworkB.h"
#include "engine/sdk/EngineAds.h"
#include "engine/sdk/PushMessaging.h"
#include "engine/sdk/ShareSheet.h"
#include "engine/world/World.h"

namespace eng {

void RegisterSdkClasses(Registry& reg) {
  if (reg.Find(typeid(SdkRuntime))) return;
  reg.Class<SdkRuntime>("SdkRuntime")
      .Field("showing", &SdkRuntime::showing)
      .Field("shownCount", &SdkRuntime::shownCount)
      .Op("CloseAd", &SdkRuntime::CloseAd)
      .Op("FinishVideo", &SdkRuntime::FinishVideo)
      .Op("SkipVideo", &SdkRuntime::SkipVideo)
      .Op("FailVideo", &SdkRuntime::FailVideo)
      .Op("ClickAd", &SdkRuntime::ClickAd)
      .Op("DeliverMessage", &SdkRuntime::DeliverMessage);
}

const char* AdSourceKey(AdSource source) {
  switch (source) {
    case AdSource::NetworkA:
      return "networkA";
    case AdSource::NetworkB:
      return "networkB";
    case AdSource::Engine:
      return "engine";
  }
  return "";
}

SdkRuntime::SdkRuntime()
    : networkA_(std::make_unique<AdNetworkA>(*this)),
      networkB_(std::make_unique<AdNetworkB>(*this)),
      engineAds_(std::make_unique<EngineAds>(*this)),
      push_(std::make_unique<PushMessaging>(*this)),
      share_(std::make_unique<ShareSheet>(*this)) {}

// The push module joins its worker threads before anything else goes.
SdkRuntime::~SdkRuntime() {
  push_.reset();
}

SdkRuntime& SdkRuntime::Of(World& world) {
  SdkRuntime* found = nullptr;
  world.ForEachObject([&](SceneObject& o) {
    // A runtime whose object is queued for destruction is passed over; if no other is found, a new
    // one is made below.
    if (!found && !o.destroyQueued()) found = o.GetComponent<SdkRuntime>();
  });
  if (found) return *found;
  SceneObject& o = world.CreateObject("SdkRuntime");
  world.MarkSurvivesSceneLoads(o);
  return o.AddComponent<SdkRuntime>();
}

AdBehaviour SdkRuntime::Behaviour(AdSource source, const std::string& kind) const {
  const Settings& s = world().settings();
  AdBehaviour b;
  std::string profile = s.Get("ads.profile", "all-ready");
  if (profile == "none-ready") {
    b.ready = false;
  } else if (profile == "fail") {
    b.fail = true;
  }
  b.loadDelay = s.GetDouble("ads.loadDelay", 0.0);
  std::string key = std::string("ads.") + AdSourceKey(source) + ".";
  // Each read passes the value so far as its default, so a missing key leaves the wider setting in
  // force. With the profile none-ready and "ads.networkA.ready" true, networkA is ready while
  // engine is not.
  b.ready = s.GetBool(key + "ready", b.ready);
  b.fail = s.GetBool(key + "fail", b.fail);
  b.loadDelay = s.GetDouble(key + "loadDelay", b.loadDelay);
  // The negated test also replaces NaN, which would make every comparison with the due time false.
  if (!(b.loadDelay >= 0.0)) b.loadDelay = 0.0;
  b.error = s.Get(key + "error", b.error);
  if (!kind.empty()) {
    key += kind + ".";
    b.ready = s.GetBool(key + "ready", b.ready);
    b.fail = s.GetBool(key + "fail", b.fail);
    b.loadDelay = s.GetDouble(key + "loadDelay", b.loadDelay);
    if (!(b.loadDelay >= 0.0)) b.loadDelay = 0.0;
    b.error = s.Get(key + "error", b.error);
  }
  return b;
}

bool SdkRuntime::TakeFill(AdSource source, const std::string& kind) {
  const Settings& s = world().settings();
  const std::string key = std::string("ads.") + AdSourceKey(source) + ".";
  // The kind's own limit wins over the source's, and a negative limit means no limit. Uses are
  // counted per source and kind, so "ads.networkA.fills" at 2 allows two interstitials and two
  // rewarded videos.
  const double limit = s.GetDouble(key + kind + ".fills", s.GetDouble(key + "fills", -1.0));
  int& used = fills_[std::string(AdSourceKey(source)) + "." + kind];
  if (limit >= 0 && used >= limit) return false;
  ++used;
  return true;
}

double SdkRuntime::now() const {
  return world().time().unscaledTime;
}

void SdkRuntime::Poll(std::function<bool()> task, ObjectHandle via) {
  tasks_.push_back(Task{std::move(task), std::move(via)});
}

void SdkRuntime::Post(std::function<void()> fn, ObjectHandle via) {
  // Returning true ends a task, so the wrapped function runs a single time.
  Poll(
      [fn = std::move(fn)] {
        fn();
        return true;
      },
      std::move(via));
}

void SdkRuntime::PollLoad(AdSource source, const std::string& kind, std::function<bool()> live,
                          std::function<void(const std::string&)> failed,
                          std::function<void()> loaded, ObjectHandle via) {
  // The due time is fixed at the request. The other settings are read again at each poll after it,
  // so a change made during the wait decides the outcome.
  const double due = now() + Behaviour(source, kind).loadDelay;
  // The runtime runs its own tasks, so it is there whenever this one runs.
  Poll(
      [this, source, kind, due, live = std::move(live), failed = std::move(failed),
       loaded = std::move(loaded)] {
        if (now() < due) return false;
        if (!live()) return true;
        AdBehaviour b = Behaviour(source, kind);
        // A fill is taken only when the load would otherwise succeed, so failing or waiting loads
        // use none up.
        if (!b.fail && b.ready && !TakeFill(source, kind)) b.fail = true;
        if (b.fail) {
          failed(b.error);
          return true;
        }
        if (!b.ready) return false;  // stays loading until the source has ads
        loaded();
        return true;
      },
      std::move(via));
}

void SdkRuntime::RunTasks() {
  // Tasks may add tasks; those run from the next frame on.
  std::vector<Task> current;
  // The swap leaves tasks_ empty, so a step can add tasks without disturbing the loop over
  // current.
  current.swap(tasks_);
  std::vector<Task> keep;
  for (Task& t : current) {
    if (t.via.anchor() && !t.via) continue;  // delivered through an object that is gone
    if (!t.step()) keep.push_back(std::move(t));
  }
  // Unfinished tasks go ahead of those added during this pass, which keeps the order of request.
  keep.insert(keep.end(), std::make_move_iterator(tasks_.begin()),
              std::make_move_iterator(tasks_.end()));
  tasks_.swap(keep);
}

void SdkRuntime::ShowAd(std::string what, bool video, std::function<void(AdEnd)> onEnd,
                        std::function<void()> onClick, std::string unit) {
  log().Info("Ad shown: " + what);
  lastShown = what;
  lastUnit = std::move(unit);
  shown_.push_back(Shown{what, video, now(), std::move(onEnd), std::move(onClick)});
  // The string is moved only here, after the log line and the other copies have used it.
  showing = std::move(what);
  ++shownCount;
}

bool SdkRuntime::EndAd(AdEnd end) {
  if (shown_.empty()) return false;
  // The ad leaves the stack before onEnd runs, so an ad shown by that callback becomes the new top
  // and is not the one removed.
  Shown top = std::move(shown_.back());
  shown_.pop_back();
  showing = shown_.empty() ? std::string() : shown_.back().what;
  // A page is logged as closed whatever the end, but onEnd still receives the actual value.
  const char* how = !top.video              ? "closed"
                    : end == AdEnd::Watched ? "watched"
                    : end == AdEnd::Skipped ? "skipped"
                                            : "failed";
  log().Info("Ad " + std::string(how) + ": " + top.what);
  if (top.onEnd) top.onEnd(end);
  return true;
}

void SdkRuntime::ClickAd() {
  // A click leaves the ad on the stack; only EndAd takes it off.
  if (!shown_.empty() && shown_.back().onClick) shown_.back().onClick();
}

void SdkRuntime::DeliverMessage(std::string from) {
  push_->Deliver(PushMessage{std::move(from), ""});
}

void SdkRuntime::OnUpdate() {
  // Drain comes first, so a task posted by a finished check still runs in this update.
  push_->Drain();
  RunTasks();
  const Settings& s = world().settings();
  double autoClose = s.GetDouble("ads.autoCloseSeconds", 0.0);
  // Only the top ad is timed, and at most one closes per update. With a limit of 3 and ads shown
  // at 10 and 11, the newer closes at 14 and the older, already past its limit, at the next
  // update.
  if (autoClose > 0 && !shown_.empty() && now() - shown_.back().shownAt >= autoClose) {
    std::string result = s.Get("ads.autoCloseResult", "watched");
    // An unknown result name counts as watched.
    EndAd(result == "skipped"  ? AdEnd::Skipped
          : result == "failed" ? AdEnd::Failed
                               : AdEnd::Watched);
  }
}

}  // namespace eng
