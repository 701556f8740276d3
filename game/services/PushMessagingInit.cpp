#include "game/services/PushMessagingInit.h"

#include "engine/sdk/PushMessaging.h"
#include "engine/sdk/Sdk.h"
#include "engine/world/World.h"

namespace game {

std::string PushMessagingInit::MaskToken(const std::string& token) {
  constexpr std::size_t kShown = 4;
  if (token.size() <= 2 * kShown) return std::string(token.size(), '*');
  return std::string(token.size() - kShown, '*') + token.substr(token.size() - kShown);
}

void PushMessagingInit::OnStart() {
  auto& push = eng::SdkRuntime::Of(world()).push();
  eng::Handle<eng::Component> owner = handle();
  push.AddTokenHandler(owner, [this](const std::string& token) {
    log().Info("Received Registration Token: " + MaskToken(token));
  });
  push.AddMessageHandler(owner, [this](const eng::PushMessage& message) {
    log().Info("Received a new message from: " + message.from);
  });
  push.Subscribe(TopicName);
  // The completion runs on the main thread through the runtime; it needs only the service and
  // the log, both of which outlive this component.
  eng::World& w = world();
  push.CheckAndFixDependenciesAsync([&w](eng::DependencyStatus status) {
    if (status == eng::DependencyStatus::Available) {
      eng::SdkRuntime::Of(w).push().DefaultApp();
    } else {
      w.log().Error(std::string("Could not resolve all messaging dependencies: ") +
                    eng::DependencyStatusName(status));
    }
  });
}

}  // namespace game
