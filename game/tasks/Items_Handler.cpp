/*
 * Blinks on a half-second timer until an object tagged "Hand" enters the trigger. That touch
 * switches the object lists, shows the next objective, and then uses Item_Name to choose which
 * hand-held copy to activate before the scene item hides itself. The pizza takes its own path,
 * because it is shown on more than one holder.
 */
#include "game/tasks/Items_Handler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/physics/Collider.h"
#include "engine/world/World.h"
#include "game/tasks/Hand_objects.h"
#include "game/tasks/TaskHelpers.h"

namespace game {

void Items_Handler::OnStart() {
  InvokeRepeating("blinking", 0.5, 0.5);
}

void Items_Handler::blinking() {
  Blink(GetComponent<eng::MeshRenderer>());
}

void Items_Handler::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().CompareTag("Hand")) return;
  // Done before the name is looked at, so an unknown item still switches the lists and shows the
  // objective.
  SetAllActive(nextActiveobjects, true);
  SetAllActive(DeactiveObjects, false);
  ShowObjective(textPanel, nextTask);

  if (Item_Name == "Pizza") {
    object().SetActive(false);
    SetCarryWeight(1.0f);
    if (eng::SceneObject* ride = world().FindWithTag("RidePos"))
      if (eng::SceneObject* marker = ride->child(0)) marker->SetActive(true);
    // Every character model holds the pizza, the hidden ones too.
    world().ForEachObject([](eng::SceneObject& o) {
      for (auto* hands : o.GetComponents<Hand_objects>())
        if (hands->Pizza) hands->Pizza->SetActive(true);
    });
    // The pizza is finished here and does not use the single Hand_objects instance below.
    return;
  }

  Hand_objects* hands = Hand_objects::instance.get();
  const eng::ObjectHandle* copy = nullptr;
  if (Item_Name == "MenuCard")
    copy = hands ? &hands->MenuCard : nullptr;
  else if (Item_Name == "Knife")
    copy = hands ? &hands->Knife : nullptr;
  else if (Item_Name == "Spoon")
    copy = hands ? &hands->Spoon : nullptr;
  else if (Item_Name == "SpiceContainer")
    copy = hands ? &hands->spiceContainer : nullptr;
  else if (Item_Name == "Pan")
    copy = hands ? &hands->Pan : nullptr;
  else
    return;  // an unknown item stays in the scene

  if (!hands) log().Info(Where() + ": no Hand_objects in the scene for '" + Item_Name + "'");
  // Two checks: copy is null without a holder, and *copy is empty when the holder's field is not
  // set.
  if (copy && *copy) (*copy)->SetActive(true);
  object().SetActive(false);
}

}  // namespace game
