// Push-messaging stand-in: token and message events, topic subscription, and a dependency check
// that completes on a worker thread. The worker touches nothing but its result. The main thread
// collects it at a fixed point of the frame (the runtime's update) once a simulated latency has
// passed on the runtime's clock, waiting for the worker if need be, so the result lands at the
// same frame every run however fast the machine is. Workers are joined on shutdown.
// Settings: "push.dependencyStatus" (a status name, default Available), "push.token",
// "push.checkLatency" (real seconds from the request to the hand-over, default 0.5).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Handle.h"

namespace eng {

class SdkRuntime;
class Component;

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);
DependencyStatus ParseDependencyStatus(const std::string& name);  // unknown: UnavailableOther

struct PushMessage {
  std::string from;
  std::string body;
};

class PushMessaging {
 public:
  explicit PushMessaging(SdkRuntime& runtime) : runtime_(runtime) {}
  ~PushMessaging();
  PushMessaging(const PushMessaging&) = delete;
  PushMessaging& operator=(const PushMessaging&) = delete;

  // Handlers are called on the main thread while their owner exists. A token handler added
  // after the token was issued hears it at the next frame.
  void AddTokenHandler(Handle<Component> owner, std::function<void(const std::string&)> handler);
  void AddMessageHandler(Handle<Component> owner, std::function<void(const PushMessage&)> handler);

  // An empty topic name is refused with a log line.
  void Subscribe(const std::string& topic);
  const std::vector<std::string>& topics() const { return topics_; }

  // `done` runs on the main thread once the worker has finished and the latency has passed.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  // Obtaining the default app initialises the service; the token event follows.
  void DefaultApp();
  bool initialized() const { return initialized_; }

  void Deliver(const PushMessage& message);
  void Drain();          // main thread: hands over the checks that are due
  void WaitForChecks();  // joins the workers; their results still wait for Drain
  std::size_t pendingChecks() const { return checks_.size(); }

 private:
  template <class F>
  struct Owned {
    Handle<Component> owner;
    F handler;
  };
  void IssueToken();

  SdkRuntime& runtime_;
  std::vector<Owned<std::function<void(const std::string&)>>> tokenHandlers_;
  std::vector<Owned<std::function<void(const PushMessage&)>>> messageHandlers_;
  std::vector<std::string> topics_;
  bool initialized_ = false;
  std::string token_;

  struct Check {
    double due = 0.0;  // on the runtime's clock
    std::thread worker;
    std::function<void()> result;  // set by the worker, under mutex_
  };
  std::mutex mutex_;                            // guards each Check's result only
  std::vector<std::unique_ptr<Check>> checks_;  // in request order
};

}  // namespace eng
