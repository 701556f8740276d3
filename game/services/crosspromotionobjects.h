#pragma once

#include <string>
#include <tuple>

#include "engine/core/Codec.h"

namespace game {

// One promoted game: its store address and its icon.
struct crosspromotionobjects {
  std::string gameLink;
  std::string gameIcon;  // sprite name
};

}  // namespace game

template <>
struct eng::RecordFields<game::crosspromotionobjects> {
  static constexpr auto fields =
      std::make_tuple(eng::RecordField{"gameLink", &game::crosspromotionobjects::gameLink},
                      eng::RecordField{"gameIcon", &game::crosspromotionobjects::gameIcon});
};
