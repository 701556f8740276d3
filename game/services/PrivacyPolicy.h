#pragma once

#include "engine/core/Component.h"

namespace game {

// Opens the privacy-policy page (setting "links.privacyPolicy"); registers itself on its own
// button.
class PrivacyPolicy : public eng::Component {
 public:
  void OnStart() override;
  void Privacy_Policy();
};

}  // namespace game
