/*
 * Acts on colliders tagged "Player". OnStart fills in handles left unset and logs what is still
 * missing. An entry runs Player_Triggered, whose three switches (animation, remarks, objects) work
 * independently of each other; leaving uses its own switch and its own two lists. The remarks come
 * from a repeating call of startspeak, which cancels itself once they run out.
 */
#include "game/tasks/TriggerAction.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/tasks/TaskHelpers.h"

namespace game {

void TriggerAction::OnStart() {
  if (IsAnimated && !_animation)
    if (auto* own = GetComponent<eng::Animator>()) _animation = own->HandleAs<eng::Animator>();
  // Looking the panel up also restarts the remarks at 0, so an `n` set beforehand counts only when
  // `textPanel` is set too.
  if (Isspeaking && !textPanel) {
    eng::SceneObject* panel = world().Find("TextPanel");
    textPanel = panel ? panel->handle() : eng::ObjectHandle();
    n = 0;
  }
  const std::string who = Where() + ": ";
  if (IsAnimated && !_animation)
    log().Info(who + "field '_animation' is not set and none is on the zone");
  if (n < 0) log().Info(who + "field 'n' is " + std::to_string(n) + "; no remark is shown");
  if (Isspeaking && (!textPanel || !textPanel->child(0)))
    log().Info(who +
               "field 'textPanel' has no speech bubble (a first child); remarks are not shown");
}

void TriggerAction::OnTriggerEnter(eng::Collider& other) {
  if (other.object().CompareTag("Player")) Player_Triggered();
}

void TriggerAction::OnTriggerLeave(eng::Collider& other) {
  if (!IsExitAction || !other.object().CompareTag("Player")) return;
  SetAllActive(Enable_Objts, true);
  SetAllActive(Disable_Objts, false);
}

void TriggerAction::Player_Triggered() {
  if (IsAnimated) {
    if (_animation) _animation->SetBool(AnimationName, true);
    if (auto* box = GetComponent<eng::BoxCollider>()) box->SetEnabled(false);
  }
  // With three remarks, they show at 0.2, 4.2 and 8.2 s; the call at 12.2 s finds `n` at 3 and
  // cancels the series.
  if (Isspeaking) InvokeRepeating("startspeak", 0.2, 4.0);
  if (IsTriggerObj) {
    if (Trig_ActiveObj) Trig_ActiveObj->SetActive(true);
    SetAllActive(Enable_Obj, true);
    SetAllActive(Disable_Obj, false);
    if (Trigger_Deactive) Trigger_Deactive->SetActive(false);
    if (TastText) TastText->SetText(NextTask);
  }
}

void TriggerAction::startspeak() {
  if (n < 0 || n >= static_cast<int>(speakdialog.size())) {
    CancelInvoke("startspeak");
    return;
  }
  eng::SceneObject* bubble = textPanel ? textPanel->child(0) : nullptr;
  if (bubble)
    if (auto* label = bubble->GetComponentInChildren<eng::Label>(true))
      label->SetText(speakdialog[static_cast<std::size_t>(n)]);
  // Counts on even without a bubble, so the series still comes to its end.
  ++n;
  if (bubble) bubble->SetActive(true);
}

}  // namespace game
