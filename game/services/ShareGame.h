#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace game {

// Hands a text about the game to the phone's share sheet; a second press while a share is
// being prepared is ignored.
class ShareGame : public eng::Component {
 public:
  static eng::Handle<ShareGame> instance;
  bool isProcessing = false;
  std::string AppLinkURL;  // kept for callers; the share does not use it
  std::string shareText;
  std::string gameLink;

  void OnWake() override;
  void OnStart() override;
  void OnDisable() override;

  void shareImage();
  eng::Routine ShareScreenshot();
};

}  // namespace game
