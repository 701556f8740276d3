#include "engine/sdk/PushMessaging.h"

#include <random>

#include "engine/app/Settings.h"
#include "engine/core/World.h"
#include "engine/sdk/Sdk.h"

namespace eng {

namespace {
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
  WaitForChecks();
}

void PushMessaging::WaitForChecks() {
  for (auto& t : workers_)
    if (t.joinable()) t.join();
  workers_.clear();
}

void PushMessaging::AddTokenHandler(Handle<Component> owner,
                                    std::function<void(const std::string&)> handler) {
  tokenHandlers_.push_back({owner, handler});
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
  DependencyStatus status =
      ParseDependencyStatus(runtime_.world().settings().Get("push.dependencyStatus", "Available"));
  workers_.emplace_back([this, status, done = std::move(done)]() mutable {
    std::lock_guard<std::mutex> lock(mutex_);
    completed_.push_back([status, done = std::move(done)] {
      if (done) done(status);
    });
  });
}

void PushMessaging::Drain() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready.swap(completed_);
  }
  for (auto& fn : ready) fn();
}

void PushMessaging::DefaultApp() {
  if (initialized_) return;
  initialized_ = true;
  IssueToken();
}

void PushMessaging::IssueToken() {
  token_ = runtime_.world().settings().Get("push.token");
  if (token_.empty()) {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) token_ += kHex[rd() % 16];
  }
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
