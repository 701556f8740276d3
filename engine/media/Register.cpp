/*
 * Tells a Registry about the media classes: for each one, a chain of calls pairs text names with
 * member pointers. Model classes go in first, through RegisterModelClasses, and the rest follow in
 * the order written. The strings are separate from the C++ identifiers, so renaming a member
 * leaves its registered name as it was until the string is changed too. Everything goes into the
 * Registry passed in; no state is kept here.
 */
#include "engine/core/Registry.h"
#include "engine/media/AnimatorLink.h"
#include "engine/media/MaterialLink.h"
#include "engine/media/Media.h"
#include "engine/media/ModelRenderer.h"

namespace eng {

void RegisterMediaClasses(Registry& reg) {
  RegisterModelClasses(reg);
  // ShownWhenSet() takes no name, so its place in the chain matters: it comes straight after
  // controller, and a field inserted between the two would change what it follows.
  reg.Class<Animator>("Animator")
      .Field("currentState", &Animator::currentState)
      .Field("avatar", &Animator::avatar)
      .Field("speed", &Animator::speed)
      .Field("boolParams", &Animator::boolParams)
      .Field("controller", &Animator::controller)
      .ShownWhenSet()
      .Computed("parameters", &Animator::parameters)
      .Computed("layerStates", &Animator::layerStates)
      .Computed("layerWeights", &Animator::layerWeights)
      .Op("Play", &Animator::Play)
      .Op("SetTrigger", &Animator::SetTrigger)
      .Op("ResetTrigger", &Animator::ResetTrigger);
  reg.Class<AnimatorLink>("AnimatorLink")
      .Field("target", &AnimatorLink::target)
      .Field("bools", &AnimatorLink::bools)
      .Field("gate", &AnimatorLink::gate);
  reg.Class<AnimatorController>("AnimatorController").Field("layers", &AnimatorController::layers);
  reg.Class<LegacyAnimation>("LegacyAnimation")
      .Field("clips", &LegacyAnimation::clips)
      .Field("lengths", &LegacyAnimation::lengths)
      .Field("playAutomatically", &LegacyAnimation::playAutomatically)
      .Field("defaultClip", &LegacyAnimation::defaultClip)
      .Op("Play", &LegacyAnimation::Play)
      .Op("Stop", &LegacyAnimation::Stop);
  // isPlaying goes in through Query while Play and Stop go through Op, so a new member has to use
  // the call that matches its kind.
  reg.Class<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("volume", &AudioSource::volume)
      .Field("clipLength", &AudioSource::clipLength)
      .Field("playCount", &AudioSource::playCount)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Query("isPlaying", &AudioSource::isPlaying);
  reg.Class<SpriteRenderer>("SpriteRenderer")
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX);
  reg.Class<Material>("Material")
      .Field("mainTexture", &Material::mainTexture)
      .Field("color", &Material::color);
  // Required() comes after each of the first three fields, while textures and colors go without
  // it. Keep a field and its Required() together when adding another.
  reg.Class<MaterialLink>("MaterialLink")
      .Field("material", &MaterialLink::material)
      .Required()
      .Field("renderer", &MaterialLink::renderer)
      .Required()
      .Field("modelMaterial", &MaterialLink::modelMaterial)
      .Required()
      .Field("textures", &MaterialLink::textures)
      .Field("colors", &MaterialLink::colors);
  reg.Class<MeshRenderer>("MeshRenderer")
      .Field("shape", &MeshRenderer::shape)
      .Field("color", &MeshRenderer::color)
      .Field("material", &MeshRenderer::material)
      .Field("cutaway", &MeshRenderer::cutaway)
      .ShownWhenSet();
  reg.Class<Camera>("Camera")
      .Field("depth", &Camera::depth)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("background", &Camera::background)
      .Field("chaseView", &Camera::chaseView);
}

}  // namespace eng
