/*
 * Shows the display model at the list position of the chosen vehicle and gives the animator the
 * avatar at that same position. The index is read once at start, so a later choice does not change
 * this object.
 */
#include "game/frontend/DummyCharactor.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "game/frontend/Character_Selection.h"
#include "game/frontend/MenuHelpers.h"

namespace game {

void DummyCharactor::OnStart() {
  const int index = Character_Selection::character_no;
  for (const eng::ObjectHandle& m : FatherModel) SetActive(m, false);
  SetActive(At(FatherModel, index), true);
  eng::Animator* animator = dummy_Cha ? dummy_Cha->GetComponent<eng::Animator>() : nullptr;
  // The model is already switched by now, so a missing animator or avatar leaves only the avatar
  // unset.
  if (!animator) {
    log().Info("DummyCharactor: dummy_Cha has no Animator");
    return;
  }
  if (index < 0 || index >= static_cast<int>(FatherAvator.size())) {
    log().Info("DummyCharactor: no avatar for vehicle " + std::to_string(index));
    return;
  }
  animator->avatar = FatherAvator[static_cast<std::size_t>(index)];
}

}  // namespace game
