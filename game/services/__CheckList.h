#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// The pre-release checklist, edited in a scene or data file before a release. Nothing in the
// game reads it; it is there for the person preparing the build.
class __CheckList : public eng::Component {
 public:
  bool gameTitleSet = false;
  std::string gameTitle;
  bool packageNameSet = false;
  std::string packageName;
  bool servicesConfigFilePresent = false;
  bool signingKeyPresent = false;
  bool rateUsButtonInPlace = false;
  bool moreGamesButtonInPlace = false;
  bool shareButtonInPlace = false;
  bool privacyButtonInPlace = false;
  bool adTestModesOff = false;
  bool networkAIdsEntered = false;
  bool networkBIdsEntered = false;
  bool engineAdsIdEntered = false;
  std::string notes;
};

}  // namespace game
