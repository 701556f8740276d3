#pragma once

#include "engine/core/Component.h"

namespace game {

// Opens the maker's page of other games (setting "links.developerPage"); registers itself on its
// own button.
class MoreGames : public eng::Component {
 public:
  void OnStart() override;
  void More_Games();
};

}  // namespace game
