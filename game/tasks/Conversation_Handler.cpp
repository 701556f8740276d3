#include "game/tasks/Conversation_Handler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/gameplay/Game_Controller.h"
#include "game/state/Activation.h"
#include "game/tasks/Hand_objects.h"
#include "game/tasks/TaskHelpers.h"

namespace game {

eng::Handle<Conversation_Handler> Conversation_Handler::instance;

namespace {

void SetMainCamera(eng::World& world, bool enabled) {
  if (eng::SceneObject* main = world.FindWithTag("MainCamera"))
    if (auto* cam = main->GetComponent<eng::Camera>()) cam->SetEnabled(enabled);
}

void MoveToPose(eng::SceneObject& what, const eng::SceneObject& where) {
  what.transform().SetPosition(where.transform().position());
  what.transform().SetRotation(where.transform().rotation());
}

}  // namespace

void Conversation_Handler::OnWake() {
  instance = HandleAs<Conversation_Handler>();
  if (Dialogs.empty())
    log().Info(Where() + ": field 'Dialogs' is empty; the conversation closes on the first press");
}

void Conversation_Handler::OnEnable() {
  SetMainCamera(world(), false);
  Game_Controller* hub = Game_Controller::instance.get();
  if (!hub) return;
  SetActive(hub->StartCamera, true);
  if (hub->dialogText)
    if (eng::SceneObject* panel = hub->dialogText->object().parent()) {
      panel->SetActive(true);
      // Both the label's parent and its grandparent are switched on, since an inactive ancestor
      // would keep the panel hidden.
      if (eng::SceneObject* outer = panel->parent()) outer->SetActive(true);
    }
}

void Conversation_Handler::OnStart() {
  n = 0;
  if (!Dialogs.empty()) ShowDlgBar(Dialogs[0]);
  // Typing mode hides the button until typeText ends. With no lines no typing starts, so the
  // button must show at once or the conversation could not be closed.
  if (Game_Controller* hub = Game_Controller::instance.get())
    SetActive(hub->next_dialogBtn, !istype || Dialogs.empty());
}

void Conversation_Handler::ShowDlgBar(std::string messege) {
  Game_Controller* hub = Game_Controller::instance.get();
  // A line shown under the pause panel (a zone entered as the player paused) leaves the game
  // paused: the panel's Resume restarts time.
  if (!hub || !hub->PausePanelShown()) world().SetTimeScale(1.0);
  CharText = std::move(messege);
  Complete_Text.clear();
  eng::Label* text = hub ? hub->dialogText.get() : nullptr;
  if (text) {
    text->SetText("");
    text->SetEnabled(true);
  }

  // The camera cut needs both camera positions and the hub; without them the line still appears,
  // but nobody moves or plays "Talk".
  if (ch_1CamPos && ch_2CamPos && hub) {
    const bool first = n % 2 == 0;
    const eng::Handle<eng::Animator>& speaker = first ? ch_1 : ch_2;
    const eng::ObjectHandle& cam = first ? ch_1CamPos : ch_2CamPos;
    const eng::ObjectHandle& talk = first ? ch_1TalkPos : ch_2TalkPos;
    if (hub->StartCamera) MoveToPose(*hub->StartCamera, *cam);
    if (speaker) {
      if (talk) MoveToPose(speaker->object(), *talk);
      speaker->Play("Talk");
    }
  }

  if (istype) {
    StartRoutine(typeText(), "typeText");
  } else if (text && n >= 0 && n < static_cast<int>(Dialogs.size())) {
    text->SetText(Dialogs[static_cast<std::size_t>(n)]);
  }
}

eng::Routine Conversation_Handler::typeText() {
  // The routine keeps its own copy, as CharText may be replaced while it waits.
  const std::string line = CharText;
  // The bound includes size(), which adds one more wait after the full line: "Hi" types two
  // characters and waits three times.
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size()) {
      Complete_Text += line[i];
      if (Game_Controller* hub = Game_Controller::instance.get(); hub && hub->dialogText)
        hub->dialogText->SetText(Complete_Text);
    }
    const std::int64_t frame = world().time().frameCount;
    co_await eng::WaitSeconds{TimePause};
    // A very short wait can end within the same frame; the extra frame wait keeps typing to one
    // character per frame at most.
    if (world().time().frameCount == frame) co_await eng::WaitFrame{};
  }
  if (Game_Controller* hub = Game_Controller::instance.get()) SetActive(hub->next_dialogBtn, true);
}

void Conversation_Handler::next_dialog() {
  Game_Controller* hub = Game_Controller::instance.get();
  // The cast to int matters for an empty list: 0 - 1 gives -1 and the conversation closes, where
  // an unsigned size would wrap to a huge value.
  if (n < static_cast<int>(Dialogs.size()) - 1) {
    ++n;
    ShowDlgBar(Dialogs[static_cast<std::size_t>(n)]);
    if (istype && hub) SetActive(hub->next_dialogBtn, false);
    return;
  }
  if (hub) {
    if (hub->dialogText)
      if (eng::SceneObject* panel = hub->dialogText->object().parent()) panel->SetActive(false);
    SetActive(hub->StartCamera, false);
  }
  // Clears activeSelf, which is how OnDisable tells this close from a scene unload.
  object().SetActive(false);
}

void Conversation_Handler::OnDisable() {
  SetMainCamera(world(), true);
  Game_Controller* hub = Game_Controller::instance.get();
  if (hub) SetActive(hub->StartCamera, false);
  // Only the conversation's own close completes the level; a scene being unloaded under an
  // open final conversation pays nothing.
  if (finalDiscussion && hub && !object().activeSelf()) hub->level2Complete();
  // Unlike the level completion above, this also happens when the object is disabled in some other
  // way.
  SetAllActive(objects_enable, true);
  if (IsCarry) {
    SetCarryWeight(0.0f);
    if (Hand_objects* hands = Hand_objects::instance.get(); hands && hands->Pizza)
      hands->Pizza->SetActive(false);
  }
}

}  // namespace game
