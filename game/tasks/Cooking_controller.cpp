/*
 * Fills a progress bar while the task button is held and finishes the step when it is full. The
 * button sets the pressed flag and the matching animation, the frame update adds the elapsed
 * share, and Complete then swaps objects, shows the next objective and runs the ending for the
 * task type. Missing scene references are mostly skipped, but without CookingImg the step never
 * progresses.
 */
#include "game/tasks/Cooking_controller.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/LevelSelectionHandler.h"
#include "game/gameplay/Game_Controller.h"
#include "game/tasks/Hand_objects.h"
#include "game/tasks/TaskHelpers.h"

namespace game {

namespace {

constexpr float kFillSeconds = 6.0f;
// Float sums of frame steps land a hair below 1 after exactly 6 s.
constexpr float kFull = 1.0f - 1e-4f;

// Mixing and Baking have no entry and give null, so pressing their button sets the flag without
// touching the Animator.
const char* AnimationBool(TaskType t) {
  switch (t) {
    case TaskType::Cutting:
      return "Cutting";
    case TaskType::Pouring:
      return "Pouring";
    case TaskType::Grilling:
      return "Grilling";
    default:
      return nullptr;
  }
}

// Takes a pointer to a member, so one helper can hide whichever held item a step used; an absent
// instance or an empty handle is ignored.
void Hide(eng::ObjectHandle Hand_objects::*copy) {
  if (Hand_objects* hands = Hand_objects::instance.get(); hands && hands->*copy)
    (hands->*copy)->SetActive(false);
}

}  // namespace

void Cooking_controller::OnWake() {
  const std::string who = Where() + ": ";
  if (!CookingImg) log().Info(who + "field 'CookingImg' is not set; the step cannot fill");
  if (!textPanel) log().Info(who + "field 'textPanel' is not set");
}

void Cooking_controller::OnStart() {
  auto* own = GetComponent<eng::Animator>();
  anim = own ? own->HandleAs<eng::Animator>() : eng::Handle<eng::Animator>();
}

// Releasing the button stops the filling but keeps the progress, which continues at the next
// press.
void Cooking_controller::PlayAnimation(bool val) {
  IsPressed = val;
  if (const char* b = AnimationBool(taskType); b && anim) anim->SetBool(b, val);
}

void Cooking_controller::OnUpdate() {
  if (done_ || !IsPressed || !CookingImg || CookingImg->fillAmount >= 1.0f) return;
  // At 0.02 s per frame this adds about 0.0033, so a full bar takes about 300 frames.
  CookingImg->SetFillAmount(CookingImg->fillAmount +
                            static_cast<float>(world().time().deltaTime) / kFillSeconds);
  if (CookingImg->fillAmount >= kFull) Complete();
}

void Cooking_controller::Complete() {
  // Needed because the bar is emptied next: with the button still held, the fill test alone would
  // let the step start over.
  done_ = true;
  CookingImg->SetFillAmount(0.0f);
  ShowObjective(textPanel, nextTask);
  for (const auto& o : enableObjects) {
    if (o) o->SetActive(true);
    log().Info("Enabled....");
  }
  for (const auto& o : disableObjects) {
    if (o) o->SetActive(false);
    log().Info("Disabled....");
  }
  // Hides the bar's parent, and with it the bar.
  if (eng::SceneObject* holder = CookingImg->object().parent()) holder->SetActive(false);

  Game_Controller* hub = Game_Controller::instance.get();
  switch (taskType) {
    case TaskType::Cutting:
      Hide(&Hand_objects::Knife);
      break;
    case TaskType::Pouring:
      Hide(&Hand_objects::spiceContainer);
      break;
    case TaskType::Mixing:
      if (taskbtn) taskbtn->SetActive(false);
      if (hub) hub->StartRoutine(hub->stirringEnd(), "stirringEnd");
      Hide(&Hand_objects::Spoon);
      break;
    case TaskType::Baking:
      Hide(&Hand_objects::Pan);
      // Level_No counts from 0 here: 1 ends the second level and 3 starts the fourth level's
      // delivery. Other levels just hide the pan.
      if (hub && LevelSelectionHandler::Level_No == 1)
        hub->level2Complete();
      else if (hub && LevelSelectionHandler::Level_No == 3)
        hub->level4Delivery();
      break;
    case TaskType::Grilling:
      if (taskbtn) taskbtn->SetActive(false);
      if (hub) hub->StartRoutine(hub->grillingEnd(), "grillingEnd");
      Hide(&Hand_objects::spiceContainer);
      break;
  }
}

}  // namespace game
