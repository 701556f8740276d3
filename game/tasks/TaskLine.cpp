/*
 * Each update first copies a new source text, then, once when play starts, fills in the level's
 * task, and last decides whether the panel shows. Because of that order a copied text wins over
 * the level's entry, which is written only into an empty label.
 */
#include "game/tasks/TaskLine.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/frontend/LevelSelectionHandler.h"

namespace game {

namespace {

bool Shown(const eng::ObjectHandle& o) {
  return o && o->activeInHierarchy();
}

}  // namespace

void TaskLine::OnUpdate() {
  if (!text) return;
  if (source && source->object().activeInHierarchy() && source->text != copied_) {
    // Remembered even when the text is in `news`, so a skipped message is not looked up again
    // every frame.
    copied_ = source->text;
    if (std::find(news.begin(), news.end(), copied_) == news.end()) text->SetText(copied_);
  }
  const bool playing = !showWith || Shown(showWith);
  if (playing && !started_) {
    started_ = true;
    const int level = LevelSelectionHandler::Level_No;
    if (text->text.empty() && level >= 0 && level < static_cast<int>(levelTasks.size()))
      text->SetText(levelTasks[static_cast<std::size_t>(level)]);
  }
  const bool shown =
      playing && !text->text.empty() && std::none_of(hideWhile.begin(), hideWhile.end(), Shown);
  if (panel && panel->activeSelf() != shown) panel->SetActive(shown);
}

}  // namespace game
