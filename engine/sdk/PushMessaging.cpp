/*
 * Keeps the handlers for token and message events and hands over dependency checks on the
 * runtime's clock. CheckAndFixDependenciesAsync queues a check with its due time, a worker fills
 * in the result, and Drain later takes the check off the front and calls it. Token and message
 * events go through the runtime's Post instead, where each handler's owner is tested as the task
 * runs.
 */
#include "engine/sdk/PushMessaging.h"

#include <random>

#include "engine/app/Settings.h"
#include "engine/sdk/Sdk.h"
#include "engine/world/World.h"

namespace eng {

namespace {
// The order must match DependencyStatus, because both conversions use the index as the status
// value: index 1 is UnavailableDisabled.
constexpr const char* kStatusNames[] = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
    "UnavailableUpdating", "UnavailableOther"};
}

const char* DependencyStatusName(DependencyStatus status) {
  return kStatusNames[static_cast<int>(status)];
}

DependencyStatus ParseDependencyStatus(const std::string& name) {
  for (int i = 0; i < static_cast<int>(std::size(kStatusNames)); ++i)
    if (name == kStatusNames[i]) return static_cast<DependencyStatus>(i);
  return DependencyStatus::UnavailableOther;
}

PushMessaging::~PushMessaging() {
  // Destroying a std::thread that is still joinable ends the program, and the workers also lock
  // this object's mutex.
  WaitForChecks();
}

void PushMessaging::WaitForChecks() {
  for (auto& check : checks_)
    if (check->worker.joinable()) check->worker.join();
}

void PushMessaging::AddTokenHandler(Handle<Component> owner,
                                    std::function<void(const std::string&)> handler) {
  tokenHandlers_.push_back({owner, handler});
  // An earlier token event went only to the handlers known at that time, so a late one needs its
  // own post.
  if (!token_.empty())
    runtime_.Post([owner, handler, token = token_] {
      if (owner) handler(token);
    });
}

void PushMessaging::AddMessageHandler(Handle<Component> owner,
                                      std::function<void(const PushMessage&)> handler) {
  messageHandlers_.push_back({std::move(owner), std::move(handler)});
}

void PushMessaging::Subscribe(const std::string& topic) {
  if (topic.empty()) {
    runtime_.log().Info("Push messaging: no topic name to subscribe to");
    return;
  }
  topics_.push_back(topic);
  runtime_.log().Info("Push messaging: subscribed to topic " + topic);
}

void PushMessaging::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // The status is read here, on the main thread; the worker only hands it back.
  const Settings& settings = runtime_.world().settings();
  DependencyStatus status =
      ParseDependencyStatus(settings.Get("push.dependencyStatus", "Available"));
  double latency = settings.GetDouble("push.checkLatency", 0.5);
  // The negated test turns NaN into 0 along with negative values.
  if (!(latency >= 0.0)) latency = 0.0;
  auto check = std::make_unique<Check>();
  check->due = runtime_.now() + latency;
  // The Check lives on the heap, so this pointer stays good when the unique_ptr moves or checks_
  // grows.
  Check* slot = check.get();
  auto work = [this, slot, status, done = std::move(done)]() mutable {
    std::lock_guard<std::mutex> lock(mutex_);
    slot->result = [status, done = std::move(done)] {
      if (done) done(status);
    };
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A page without threads does the worker's part at once; the hand-over stays in Drain, at the
  // same frame as everywhere else.
  work();
#else
  check->worker = std::thread(std::move(work));
#endif
  checks_.push_back(std::move(check));
}

void PushMessaging::Drain() {
  // Due checks are handed over in request order; a later one waits for an earlier one.
  std::vector<std::function<void()>> ready;
  while (!checks_.empty() && runtime_.now() >= checks_.front()->due) {
    std::unique_ptr<Check> check = std::move(checks_.front());
    checks_.erase(checks_.begin());
    // Join before locking: the worker needs mutex_ to store its result, so joining with the lock
    // held could wait forever.
    if (check->worker.joinable()) check->worker.join();
    std::lock_guard<std::mutex> lock(mutex_);
    ready.push_back(std::move(check->result));
  }
  // Called with the lock released and checks_ no longer being walked, so a callback may request
  // another check. Even with zero latency, that one waits for the next Drain.
  for (auto& fn : ready)
    if (fn) fn();
}

void PushMessaging::DefaultApp() {
  if (initialized_) return;
  initialized_ = true;
  IssueToken();
}

void PushMessaging::IssueToken() {
  token_ = runtime_.world().settings().Get("push.token");
  if (token_.empty()) {
    // The stand-in service issues the same token every run, so a run's output repeats exactly.
    std::mt19937 gen(0x5eed);
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) token_ += kHex[gen() % 16];
  }
  // The copy fixes who hears this event. A handler added before the task runs gets the token from
  // AddTokenHandler's own post, so it is not told twice.
  auto handlers = tokenHandlers_;
  runtime_.Post([handlers, token = token_] {
    for (auto& h : handlers)
      if (h.owner) h.handler(token);
  });
}

void PushMessaging::Deliver(const PushMessage& message) {
  auto handlers = messageHandlers_;
  runtime_.Post([handlers, message] {
    for (auto& h : handlers)
      if (h.owner) h.handler(message);
  });
}

}  // namespace eng
