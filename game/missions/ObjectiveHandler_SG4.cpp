/*
 * Walks the current level's objectives in order, with the position in Progress and the kills still
 * needed in Enemies. InitObjeiveMech shows the first objective's objects directly; after that
 * Progressed, which EnemyKilled also calls at the last kill, raises Progress and sets the fade
 * flags. OnUpdate then covers the view, swaps the objects at full cover and uncovers it again.
 * OnStart has to run before InitObjeiveMech, because it picks the level and resets Started,
 * without which no fade advances.
 */
#include "game/missions/ObjectiveHandler_SG4.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/missions/GlobalScripts.h"

namespace game {

eng::Handle<ObjectiveHandler_SG4> ObjectiveHandler_SG4::instance;

void ObjectiveHandler_SG4::OnWake() {
  instance = HandleAs<ObjectiveHandler_SG4>();
}

void ObjectiveHandler_SG4::OnStart() {
  Started = false;
  currentLevel = GlobalScripts::CurrLevelIndex;
  if (!Objectives())
    log().Info(Where() +
               ": field 'AllObjectives' has no "
               "entry " +
               std::to_string(currentLevel));
  else if (Objectives()->empty())
    log().Info(Where() + ": level " + std::to_string(currentLevel) +
               " of field 'AllObjectives' has no objectives");
}

const std::vector<Objective>* ObjectiveHandler_SG4::Objectives() const {
  if (currentLevel < 0 || currentLevel >= static_cast<int>(AllObjectives.size())) return nullptr;
  return &AllObjectives[static_cast<std::size_t>(currentLevel)].All;
}

// Progress equals the list size after the last objective, and EnemyKilled relies on the null
// returned here to ignore further kills.
const Objective* ObjectiveHandler_SG4::At(int index) const {
  const std::vector<Objective>* all = Objectives();
  if (!all || index < 0 || index >= static_cast<int>(all->size())) return nullptr;
  return &(*all)[static_cast<std::size_t>(index)];
}

void ObjectiveHandler_SG4::InitObjeiveMech() {
  const Objective* first = At(0);
  if (!first) return;
  Started = true;
  Progress = 0;
  if (first->type == ObjectiveTypes::Kill)
    Enemies = static_cast<int>(first->AsociatedObjects.size());
  for (const AssociatedObject& a : first->AsociatedObjects)
    if (eng::SceneObject* o = a.AObject.get()) o->SetActive(true);
}

// With three objectives, Progress going from 0 to 1 and from 1 to 2 starts a fade. Going from 2 to
// 3 does not, so the last objective's objects stay as they are.
void ObjectiveHandler_SG4::Progressed() {
  const std::vector<Objective>* all = Objectives();
  if (!all) return;
  ++Progress;
  level_caseScenerio();
  if (Progress < static_cast<int>(all->size())) {
    // A call during a running fade turns it back into a covering fade from the current alpha.
    if (eng::Image* fade = toFade.get()) fade->object().SetActive(true);
    fading = true;
    fadeIn = true;
    fadeOut = false;
  }
}

void ObjectiveHandler_SG4::EnemyKilled() {
  const Objective* current = At(Progress);
  if (!current || current->type != ObjectiveTypes::Kill) return;
  // A Kill objective with three entries counts 2, 1, 0 and moves on at the third report.
  --Enemies;
  if (Enemies > 0) return;
  Progressed();
}

void ObjectiveHandler_SG4::OnUpdate() {
  if (!Started || !fading) return;
  if (fadeIn)
    FadingIn();
  else if (fadeOut)
    FadingOut();
}

void ObjectiveHandler_SG4::FadingIn() {
  eng::Image* fade = toFade.get();
  // Alpha rises by deltaTime, so a fade from 0 takes about one second at any frame rate. Without
  // an image the swap happens at once.
  if (fade && fade->color.w < 1.0f) {
    fade->color.w += static_cast<float>(world().time().deltaTime);
    return;
  }
  fadeIn = false;
  fadeOut = true;
  OutOfViewProcess();
}

void ObjectiveHandler_SG4::OutOfViewProcess() {
  // Hiding comes before showing, so an object listed under both objectives ends up active even
  // with DisableOnNext set.
  if (const Objective* previous = At(Progress - 1))
    for (const AssociatedObject& a : previous->AsociatedObjects)
      if (a.DisableOnNext)
        if (eng::SceneObject* o = a.AObject.get()) o->SetActive(false);
  const Objective* current = At(Progress);
  if (!current) return;
  for (const AssociatedObject& a : current->AsociatedObjects)
    if (eng::SceneObject* o = a.AObject.get()) o->SetActive(true);
  // Entries are counted, not live handles: an entry with an empty handle still needs its own
  // EnemyKilled report.
  if (current->type == ObjectiveTypes::Kill)
    Enemies = static_cast<int>(current->AsociatedObjects.size());
}

void ObjectiveHandler_SG4::FadingOut() {
  eng::Image* fade = toFade.get();
  if (fade && fade->color.w > 0.0f) {
    fade->color.w -= static_cast<float>(world().time().deltaTime);
    return;
  }
  fadeOut = false;
  fading = false;
  fadeIn = false;
  if (fade) fade->object().SetActive(false);
}

void ObjectiveHandler_SG4::level_caseScenerio() {
  if (currentLevel == 0) log().Info("Current " + std::to_string(Progress));
}

void ObjectiveHandler_SG4::checklastobjective(std::string text) {
  if (eng::Label* l = lastcheckpointtext.get()) l->SetText(std::move(text));
  // Both delays count from this call, so the text stays up for about 12 seconds. The methods are
  // given by name, so renaming one means changing its string here too.
  Invoke("on_highlightedtext", 3.0);
  Invoke("off_highlightedtext", 15.0);
}

void ObjectiveHandler_SG4::settextontext(std::string text) {
  if (eng::Label* l = lastcheckpointtext.get()) l->SetText(std::move(text));
  Invoke("on_highlightedtext", 0.1);
  Invoke("off_highlightedtext", 5.0);
}

void ObjectiveHandler_SG4::SetHighlightShown(bool shown) {
  if (eng::Label* l = lastcheckpointtext.get())
    if (eng::SceneObject* parent = l->object().parent()) parent->SetActive(shown);
}

void ObjectiveHandler_SG4::on_highlightedtext() {
  SetHighlightShown(true);
}

void ObjectiveHandler_SG4::off_highlightedtext() {
  SetHighlightShown(false);
}

}  // namespace game
