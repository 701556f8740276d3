/*
 * Copies a stat's name and value to its widgets, skipping a widget whose handle is empty.
 */
#include "game/frontend/ItemStats.h"

#include "engine/ui/Ui.h"

namespace game {

void ItemStats::Init() {
  SetHeadingTxt();
  SetImageFill();
}

void ItemStats::SetHeadingTxt() {
  if (eng::Label* l = statHeadingTxt.get()) l->SetText(statName);
}

void ItemStats::SetImageFill() {
  // A value of 75 fills 0.75 of the bar; 130 is clamped to a full one.
  if (eng::Image* i = statFillerImage.get()) i->SetFillAmount(statValue / 100.0f);
}

}  // namespace game
