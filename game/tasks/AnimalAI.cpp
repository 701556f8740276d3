/*
 * Once started, waits 2 s and then calls Animal_AI every 4 s, which plays the clip at index n and
 * flips n for the next call.
 */
#include "game/tasks/AnimalAI.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "game/tasks/HomeHelpers.h"

namespace game {

void AnimalAI::OnWake() {
  if (_animtion.size() < 2)
    ReportField(*this,
                "field '_animtion' needs two clip names, has " + std::to_string(_animtion.size()));
}

void AnimalAI::OnStart() {
  auto* anim = object().GetComponent<eng::LegacyAnimation>();
  if (!anim) ReportField(*this, "no LegacyAnimation on its own object");
  Anim = anim ? anim->HandleAs<eng::LegacyAnimation>() : eng::Handle<eng::LegacyAnimation>();
  InvokeRepeating("Animal_AI", 2.0, 4.0);
}

void AnimalAI::Animal_AI() {
  if (n != 0 && n != 1) return;  // any other value never plays
  const auto index = static_cast<std::size_t>(n);
  // With no animation component or too short a clip list nothing plays, but the flip below still
  // happens, so the alternation continues.
  if (Anim && index < _animtion.size()) Anim->Play(_animtion[index]);
  log().Info(n == 0 ? "Eat" : "Idle_1");
  n = 1 - n;
}

}  // namespace game
