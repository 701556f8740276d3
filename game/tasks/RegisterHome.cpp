/*
 * Tells the registry which behaviours exist and which of their members can be reached by name.
 * RegisterHomeTaskClasses hands the one registry to three file-local helpers, and each opens a
 * builder per class and chains members onto it. Classes with the same set of members share a
 * template that fills in the common part of the list. Nothing here creates or runs a behaviour;
 * the code only pairs strings with member pointers.
 */
#include "game/tasks/RegisterHome.h"

#include "engine/core/Registry.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "game/tasks/AnimalAI.h"
#include "game/tasks/Child_Anim.h"
#include "game/tasks/Civilain_Handler.h"
#include "game/tasks/Companion_Handler.h"
#include "game/tasks/DestoryObject.h"
#include "game/tasks/DisableObject.h"
#include "game/tasks/DummyPlayer.h"
#include "game/tasks/FillImage.h"
#include "game/tasks/FootStepHighlight.h"
#include "game/tasks/ItemRotationScript.h"
#include "game/tasks/NPCFollow.h"
#include "game/tasks/OrbitCamRotation.h"
#include "game/tasks/PlayerCamRotation.h"
#include "game/tasks/Rotate.h"
#include "game/tasks/SchoolBagPick.h"
#include "game/tasks/SmoothCameraOrbit.h"
#include "game/tasks/SpritesImageAnimation.h"
#include "game/tasks/Table_Obj.h"
#include "game/tasks/Uniformchange.h"
#include "game/tasks/Walk_Handler.h"
#include "game/tasks/WaterSplashing.h"

namespace game {

namespace {

// Each entry pairs a string with a member pointer. The compiler checks the pointer but not the
// string, so renaming a member in C++ leaves the old registered name in place until the string is
// edited too. Correcting a spelling in a string changes the name that is looked up.
void RegisterErrands(eng::Registry& reg) {
  // The three coroutines go through Routine because they return eng::Routine. Table_Obj starts
  // none of them itself; they are started by name, so these strings are the way in.
  reg.Class<Table_Obj>("Table_Obj")
      .Field("keyboard", &Table_Obj::keyboard)
      .Field("book", &Table_Obj::book)
      .Routine("keyboard_On", &Table_Obj::keyboard_On)
      .Routine("book_On", &Table_Obj::book_On)
      .Routine("Level_Completed", &Table_Obj::Level_Completed);

  reg.Class<SchoolBagPick>("SchoolBagPick")
      .Field("ChildBag", &SchoolBagPick::ChildBag)
      .Field("Active_obj", &SchoolBagPick::Active_obj);

  reg.Class<Uniformchange>("Uniformchange")
      .Field("Uniform", &Uniformchange::Uniform)
      .Field("_material", &Uniformchange::_material)
      .Field("Active_obj", &Uniformchange::Active_obj);

  // The class uses both kinds of callable entry: Water_Off is registered as a Routine and
  // splashing as an Op. Moving a method from one kind to the other means changing this call as
  // well as its signature.
  reg.Class<WaterSplashing>("WaterSplashing")
      .Field("watersprite", &WaterSplashing::watersprite)
      .Routine("Water_Off", &WaterSplashing::Water_Off)
      .Op("splashing", &WaterSplashing::splashing);

  // Registered by name alone, with no fields or callable members listed.
  reg.Class<DestoryObject>("DestoryObject");
}

// Lists the six members both walking handlers have in common. W is deduced from the builder, and a
// type lacking a member of one of these names fails to compile, so a rename in one handler must be
// made in the other too.
template <class W>
void WalkerFields(eng::ClassBuilder<W>& c) {
  c.Field("target", &W::target)
      .Field("Speed", &W::Speed)
      .Field("Obj_Active", &W::Obj_Active)
      .Field("ObjectDiactive", &W::ObjectDiactive)
      .Static("instace", &W::instace)
      .Static("IsMove", &W::IsMove);
}

// Registers the people and animals, the footstep marker and the player camera's rotation settings.
void RegisterCharacters(eng::Registry& reg) {
  // The builder is given a name because WalkerFields takes a non-const reference, which a
  // temporary cannot bind to. The same holds for the companion below.
  auto walker = reg.Class<Walk_Handler>("Walk_Handler");
  WalkerFields(walker);
  auto companion = reg.Class<Companion_Handler>("Companion_Handler");
  WalkerFields(companion);
  // Added outside the template because only the companion registers it; in WalkerFields it would
  // also be demanded of Walk_Handler.
  companion.Field("innercam", &Companion_Handler::innercam);

  reg.Class<NPCFollow>("NPCFollow")
      .Field("_player", &NPCFollow::_player)
      .Field("IsFollowing", &NPCFollow::IsFollowing)
      .Field("x", &NPCFollow::x)
      .Field("y", &NPCFollow::y)
      .Field("z", &NPCFollow::z);

  reg.Class<Civilain_Handler>("Civilain_Handler").Field("hitSound", &Civilain_Handler::hitSound);

  // `n` outside 0..1 is allowed: such an animal never plays a clip.
  reg.Class<AnimalAI>("AnimalAI")
      .Field("Anim", &AnimalAI::Anim)
      .Field("n", &AnimalAI::n)
      .Field("_animtion", &AnimalAI::_animtion)
      .Op("Animal_AI", &AnimalAI::Animal_AI);

  reg.Class<Child_Anim>("Child_Anim")
      .Field("anim", &Child_Anim::anim)
      .Op("Anim_Play", &Child_Anim::Anim_Play);

  // Needs only its name registered, so the builder is dropped at once.
  reg.Class<DummyPlayer>("DummyPlayer");

  reg.Class<FootStepHighlight>("FootStepHighlight")
      .Field("footsprite", &FootStepHighlight::footsprite)
      .Field("directionspeed", &FootStepHighlight::directionspeed)
      .Field("n", &FootStepHighlight::n)  // set to 0 when it starts
      .Op("pointing", &FootStepHighlight::pointing);

  reg.Class<PlayerCamRotation>("PlayerCamRotation")
      .Field("rotationSpeed", &PlayerCamRotation::rotationSpeed)
      .Field("MinY", &PlayerCamRotation::MinY)
      .Field("MaxY", &PlayerCamRotation::MaxY);
}

// Lists the 22 fields and the Init operation common to both orbit cameras. SmoothCameraOrbit
// declares none of these fields itself, so there &O::target points to an inherited member. The
// members must stay accessible to a free function. Working state is listed beside the settings:
// idleSmooth, for example, is advanced by SmoothCameraOrbit::RaiseIdle while the camera runs.
template <class O>
void OrbitFields(eng::ClassBuilder<O>& c) {
  c.Field("target", &O::target)
      .Field("targetOffset", &O::targetOffset)
      .Field("distance", &O::distance)
      .Field("maxDistance", &O::maxDistance)
      .Field("minDistance", &O::minDistance)
      .Field("xSpeed", &O::xSpeed)
      .Field("ySpeed", &O::ySpeed)
      .Field("yMinLimit", &O::yMinLimit)
      .Field("yMaxLimit", &O::yMaxLimit)
      .Field("zoomRate", &O::zoomRate)
      .Field("zoomDampening", &O::zoomDampening)
      .Field("autoRotate", &O::autoRotate)
      .Field("xDeg", &O::xDeg)
      .Field("yDeg", &O::yDeg)
      .Field("currentDistance", &O::currentDistance)
      .Field("desiredDistance", &O::desiredDistance)
      .Field("currentRotation", &O::currentRotation)
      .Field("desiredRotation", &O::desiredRotation)
      .Field("rotation", &O::rotation)
      .Field("position", &O::position)
      .Field("idleTimer", &O::idleTimer)
      .Field("idleSmooth", &O::idleSmooth)
      .Op("Init", &O::Init);
}

// Registers the spinners, the image effects, the timed panel and the two orbit cameras.
void RegisterVisuals(eng::Registry& reg) {
  reg.Class<Rotate>("Rotate").Field("speed", &Rotate::speed).Field("Direct", &Rotate::Direct);

  reg.Class<ItemRotationScript>("ItemRotationScript").Field("speed", &ItemRotationScript::speed);

  reg.Class<SpritesImageAnimation>("SpritesImageAnimation")
      .Field("AnimatedImage", &SpritesImageAnimation::AnimatedImage)
      .Field("animimg", &SpritesImageAnimation::animimg);

  reg.Class<FillImage>("FillImage")
      .Field("isFill", &FillImage::isFill)
      .Field("img", &FillImage::img)
      .Field("Speed", &FillImage::Speed);

  reg.Class<DisableObject>("DisableObject")
      .Field("DisableTime", &DisableObject::DisableTime)
      .Op("DisablePanel", &DisableObject::DisablePanel);

  // Each camera declares the whole field list itself, as scenes see it; the shared base is
  // not a class of its own for scenes.
  auto smooth = reg.Class<SmoothCameraOrbit>("SmoothCameraOrbit");
  OrbitFields(smooth);
  auto touch = reg.Class<OrbitCamRotation>("OrbitCamRotation");
  OrbitFields(touch);
  // Only the touch camera has these two, so they are chained after the shared list.
  touch.Field("pressed", &OrbitCamRotation::pressed).Op("IsPressed", &OrbitCamRotation::IsPressed);
}

}  // namespace

// The one function here visible to other sources. No class is registered by more than one of the
// three helpers; a new class should likewise go into just one of them.
void RegisterHomeTaskClasses(eng::Registry& reg) {
  RegisterErrands(reg);
  RegisterCharacters(reg);
  RegisterVisuals(reg);
}

}  // namespace game
