/*
 * Works out the image from the world's clock on each update and keeps no counter; without images
 * or a renderer it reports that on waking and then does nothing.
 */
#include "game/tasks/SpritesImageAnimation.h"

#include <cmath>

#include "engine/media/Media.h"
#include "engine/world/World.h"
#include "game/tasks/HomeHelpers.h"

namespace game {

void SpritesImageAnimation::OnWake() {
  if (AnimatedImage.empty()) ReportField(*this, "field 'AnimatedImage' is empty; nothing is shown");
  if (!animimg) ReportField(*this, "field 'animimg' is not set; nothing is shown");
}

void SpritesImageAnimation::OnUpdate() {
  if (AnimatedImage.empty() || !animimg) return;
  // At 1.27 s, 12.7 floors to 12; with 5 images, 12 % 5 gives entry 2.
  const auto frame = static_cast<long long>(std::floor(world().time().time * 10.0));
  const auto count = static_cast<long long>(AnimatedImage.size());
  animimg->sprite = AnimatedImage[static_cast<std::size_t>(frame % count)];
}

}  // namespace game
