/*
 * Describes the task components to the engine's registry by giving each class, field and callable
 * method a text name beside its C++ member. RegisterTasksClasses is the entry point: it runs the
 * three group functions, adds two more classes and then hands over to the home tasks. In each
 * chain, a rule such as Required, Range or MinCount belongs to the field named just before it.
 * Methods that return eng::Routine go in through Routine, plain ones through Op.
 */
#include "engine/core/Registry.h"
#include "engine/kits/BikeCamera.h"
#include "engine/kits/BikeSwitcher.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "game/tasks/BikePlayerHandler.h"
#include "game/tasks/Car_Controller.h"
#include "game/tasks/Character_Controller.h"
#include "game/tasks/Conversation_Handler.h"
#include "game/tasks/Cooking_controller.h"
#include "game/tasks/Direction_Arroq.h"
#include "game/tasks/Door_Action.h"
#include "game/tasks/FoodItem.h"
#include "game/tasks/Hand_objects.h"
#include "game/tasks/HeliPlayerHandler.h"
#include "game/tasks/ITSTyreRotation.h"
#include "game/tasks/Items_Handler.h"
#include "game/tasks/Objects_Handler.h"
#include "game/tasks/RegisterHome.h"
#include "game/tasks/TaskLine.h"
#include "game/tasks/TriggerAction.h"
#include "game/tasks/TypingText.h"
#include "game/tasks/TyreBlastAnim.h"
#include "game/tasks/Walk_Handler.h"
#include "game/tasks/WrongWayAlert.h"

namespace game {

namespace {

// Registers the components that deal with spoken or typed text, together with the trigger that can
// start speech.
void RegisterDialogs(eng::Registry& reg) {
  // IndexInto ties n to the Dialogs list, and MinCount asks for at least one entry there, so that
  // an index of 0 has something to point at. Moving either rule behind another field would change
  // which field it guards.
  reg.Class<Conversation_Handler>("Conversation_Handler")
      .Field("ch_1", &Conversation_Handler::ch_1)
      .Field("ch_2", &Conversation_Handler::ch_2)
      .Field("ch_1CamPos", &Conversation_Handler::ch_1CamPos)
      .Field("ch_2CamPos", &Conversation_Handler::ch_2CamPos)
      .Field("ch_1TalkPos", &Conversation_Handler::ch_1TalkPos)
      .Field("ch_2TalkPos", &Conversation_Handler::ch_2TalkPos)
      .Field("istype", &Conversation_Handler::istype)
      .Field("TimePause", &Conversation_Handler::TimePause)
      .Range(0.0, 60.0)
      .Field("Dialogs", &Conversation_Handler::Dialogs)
      .MinCount(1)
      .Field("Complete_Text", &Conversation_Handler::Complete_Text)
      .Field("CharText", &Conversation_Handler::CharText)
      .Field("n", &Conversation_Handler::n)
      .IndexInto("Dialogs")
      .Field("IsCarry", &Conversation_Handler::IsCarry)
      .Field("finalDiscussion", &Conversation_Handler::finalDiscussion)
      .Field("objects_enable", &Conversation_Handler::objects_enable)
      .Op("next_dialog", &Conversation_Handler::next_dialog)
      .Op("ShowDlgBar", &Conversation_Handler::ShowDlgBar)
      .Routine("typeText", &Conversation_Handler::typeText)
      .Static("instance", &Conversation_Handler::instance);

  // DlgBar_Text is the one field marked as required. The list is called Dialog here but Dialogs in
  // Conversation_Handler, so the two names cannot be swapped.
  reg.Class<TypingText>("TypingText")
      .Field("TimePause", &TypingText::TimePause)
      .Range(0.0, 60.0)
      .Field("Complete_Text", &TypingText::Complete_Text)
      .Field("CharText", &TypingText::CharText)
      .Field("DlgBar_Text", &TypingText::DlgBar_Text)
      .Required()
      .Field("typeSound", &TypingText::typeSound)
      .Field("OkBtn", &TypingText::OkBtn)
      .Field("istype", &TypingText::istype)
      .Field("Dialog", &TypingText::Dialog)
      .MinCount(1)
      .Op("ShowDlgBar", &TypingText::ShowDlgBar)
      .Routine("typeText", &TypingText::typeText);

  // None of these fields is required. The range on n only rules out negative values in practice;
  // unlike the n of Conversation_Handler, it is not tied to the length of a list.
  reg.Class<TriggerAction>("TriggerAction")
      .Field("IsAnimated", &TriggerAction::IsAnimated)
      .Field("_animation", &TriggerAction::_animation)
      .Field("AnimationName", &TriggerAction::AnimationName)
      .Field("IsTriggerObj", &TriggerAction::IsTriggerObj)
      .Field("Trigger_Deactive", &TriggerAction::Trigger_Deactive)
      .Field("Trig_ActiveObj", &TriggerAction::Trig_ActiveObj)
      .Field("Disable_Obj", &TriggerAction::Disable_Obj)
      .Field("Enable_Obj", &TriggerAction::Enable_Obj)
      .Field("TastText", &TriggerAction::TastText)
      .Field("NextTask", &TriggerAction::NextTask)
      .Field("IsExitAction", &TriggerAction::IsExitAction)
      .Field("Disable_Objts", &TriggerAction::Disable_Objts)
      .Field("Enable_Objts", &TriggerAction::Enable_Objts)
      .Field("Isspeaking", &TriggerAction::Isspeaking)
      .Field("textPanel", &TriggerAction::textPanel)
      .Field("n", &TriggerAction::n)
      .Range(0.0, 1e9)
      .Field("speakdialog", &TriggerAction::speakdialog)
      .Op("Player_Triggered", &TriggerAction::Player_Triggered)
      .Op("startspeak", &TriggerAction::startspeak);
}

// Registers the kitchen and pick-up components, along with the character controller.
void RegisterCooking(eng::Registry& reg) {
  // The copies are optional, which fits Items_Handler testing each handle before it activates one.
  // The key spiceContainer starts with a small letter, while the matching Item_Name is
  // "SpiceContainer".
  reg.Class<Hand_objects>("Hand_objects")
      .Field("MenuCard", &Hand_objects::MenuCard)
      .Field("Knife", &Hand_objects::Knife)
      .Field("Spoon", &Hand_objects::Spoon)
      .Field("spiceContainer", &Hand_objects::spiceContainer)
      .Field("Pan", &Hand_objects::Pan)
      .Field("Pizza", &Hand_objects::Pizza)
      .Static("instance", &Hand_objects::instance);

  // Item_Name is required because it decides what a touch does; an empty name would match no item
  // and leave the object in the scene. The two object lists may stay empty. The name "blinking" is
  // the same string that OnStart passes to InvokeRepeating.
  reg.Class<Items_Handler>("Items_Handler")
      .Field("Item_Name", &Items_Handler::Item_Name)
      .Required()
      .Field("nextActiveobjects", &Items_Handler::nextActiveobjects)
      .Field("DeactiveObjects", &Items_Handler::DeactiveObjects)
      .Field("textPanel", &Items_Handler::textPanel)
      .Required()
      .Field("nextTask", &Items_Handler::nextTask)
      .Op("blinking", &Items_Handler::blinking);

  // Only the image and the text panel must be set; the animation, button and object lists carry no
  // such rule.
  reg.Class<Cooking_controller>("Cooking_controller")
      .Field("taskType", &Cooking_controller::taskType)
      .Field("anim", &Cooking_controller::anim)
      .Field("CookingImg", &Cooking_controller::CookingImg)
      .Required()
      .Field("IsPressed", &Cooking_controller::IsPressed)
      .Field("enableObjects", &Cooking_controller::enableObjects)
      .Field("disableObjects", &Cooking_controller::disableObjects)
      .Field("taskbtn", &Cooking_controller::taskbtn)
      .Field("textPanel", &Cooking_controller::textPanel)
      .Required()
      .Field("nextTask", &Cooking_controller::nextTask)
      .Op("PlayAnimation", &Cooking_controller::PlayAnimation);

  // Both lists are optional, and with no Op or Routine the class offers only data here.
  reg.Class<Objects_Handler>("Objects_Handler")
      .Field("Active_obj", &Objects_Handler::Active_obj)
      .Field("deactive_obj", &Objects_Handler::deactive_obj);

  // FoodBox is marked as required, yet FoodItem still checks it on waking and at each blink, since
  // the handle can also be empty while the game runs.
  reg.Class<FoodItem>("FoodItem")
      .Field("FoodBox", &FoodItem::FoodBox)
      .Required()
      .Op("blinking", &FoodItem::blinking);

  reg.Class<Character_Controller>("Character_Controller")
      .Field("rideBtn", &Character_Controller::rideBtn)
      .Required()
      .Static("instance", &Character_Controller::instance);
}

// Registers the cars, the bike, the helicopter and the pointers and alerts that go with driving.
void RegisterVehicles(eng::Registry& reg) {
  // Both level endings are routines, so they can wait between steps. No field is required.
  reg.Class<Car_Controller>("Car_Controller")
      .Field("waitngtime", &Car_Controller::waitngtime)
      .Field("ParkingSlider", &Car_Controller::ParkingSlider)
      .Field("Direction_Arrow", &Car_Controller::Direction_Arrow)
      .Routine("levelFail", &Car_Controller::levelFail)
      .Routine("Level_Completed", &Car_Controller::Level_Completed)
      .Static("instance", &Car_Controller::instance);

  reg.Class<WrongWayAlert>("WrongWayAlert")
      .Field("AlertText", &WrongWayAlert::AlertText)
      .Required()
      .Field("isOn", &WrongWayAlert::isOn)
      .Op("colorChange", &WrongWayAlert::colorChange);

  // Not marked as required: when the field is left empty, the component looks for the object
  // tagged "target" by itself.
  reg.Class<Direction_Arroq>("Direction_Arroq").Field("_target", &Direction_Arroq::_target);

  reg.Class<TyreBlastAnim>("TyreBlastAnim").Routine("PlayerActive", &TyreBlastAnim::PlayerActive);

  // Each of the four object fields carries its own Required, because the rule covers just one
  // field at a time.
  reg.Class<BikePlayerHandler>("BikePlayerHandler")
      .Field("pizzaBoy", &BikePlayerHandler::pizzaBoy)
      .Required()
      .Field("pizzaGirl", &BikePlayerHandler::pizzaGirl)
      .Required()
      .Field("bikeCam", &BikePlayerHandler::bikeCam)
      .Required()
      .Field("bike_Switch", &BikePlayerHandler::bike_Switch)
      .Required()
      .Op("Init_Bikers", &BikePlayerHandler::Init_Bikers)
      .Routine("levelFail", &BikePlayerHandler::levelFail);

  // Has no fields to set; the failure routine is the only member named.
  reg.Class<HeliPlayerHandler>("HeliPlayerHandler")
      .Routine("levelFail", &HeliPlayerHandler::levelFail);

  reg.Class<ITSTyreRotation>("ITSTyreRotation").Field("Tyre", &ITSTyreRotation::Tyre).Required();
}

}  // namespace

// A new task class has to be added here or in one of the functions called from here, or this call
// does not register it.
void RegisterTasksClasses(eng::Registry& reg) {
  RegisterDialogs(reg);
  RegisterCooking(reg);
  RegisterVehicles(reg);

  // _this is registered as a field as well, and OnWake does not reset it, so a value of true set
  // beforehand lets Open work without the player entering. _door is optional because Open_Delay
  // tests it before playing. The name "Open_Delay" is the same string Open gives to StartRoutine.
  reg.Class<Door_Action>("Door_Action")
      .Field("_door", &Door_Action::_door)
      .Field("door_knob", &Door_Action::door_knob)
      .Field("innertriger", &Door_Action::innertriger)
      .Field("ActiveObjs", &Door_Action::ActiveObjs)
      .Field("DeactiveObjs", &Door_Action::DeactiveObjs)
      .Field("_this", &Door_Action::_this)
      .Op("Open", &Door_Action::Open)
      .Routine("Open_Delay", &Door_Action::Open_Delay)
      .Static("instance", &Door_Action::instance);

  // The panel and its text are required; the fields that follow them are optional.
  reg.Class<TaskLine>("TaskLine")
      .Field("panel", &TaskLine::panel)
      .Required()
      .Field("text", &TaskLine::text)
      .Required()
      .Field("showWith", &TaskLine::showWith)
      .Field("hideWhile", &TaskLine::hideWhile)
      .Field("levelTasks", &TaskLine::levelTasks)
      .Field("source", &TaskLine::source)
      .Field("news", &TaskLine::news);

  RegisterHomeTaskClasses(reg);
}

}  // namespace game
