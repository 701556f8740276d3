// One stat bar of an item: a heading and a bar filled to the value on a 0 to 100 scale.
#pragma once

#include <string>
#include <tuple>

#include "engine/core/Codec.h"
#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"

namespace game {

struct ItemStats {
  std::string statName;
  float statValue = 0.0f;
  eng::Handle<eng::Label> statHeadingTxt;
  eng::Handle<eng::Image> statFillerImage;

  void Init();
  void SetHeadingTxt();
  void SetImageFill();
};

}  // namespace game

template <>
struct eng::RecordFields<game::ItemStats> {
  static constexpr auto fields =
      std::make_tuple(eng::RecordField{"statName", &game::ItemStats::statName},
                      eng::RecordField{"statValue", &game::ItemStats::statValue},
                      eng::RecordField{"statHeadingTxt", &game::ItemStats::statHeadingTxt},
                      eng::RecordField{"statFillerImage", &game::ItemStats::statFillerImage});
};
