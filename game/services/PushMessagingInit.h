#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// Starts push messaging: token and message log lines, the topic subscription and the
// dependency check. The registration token is a credential, so its log line shows it masked.
class PushMessagingInit : public eng::Component {
 public:
  std::string TopicName;

  void OnStart() override;

  // All but the last four characters hidden; short tokens hidden entirely.
  static std::string MaskToken(const std::string& token);
};

}  // namespace game
