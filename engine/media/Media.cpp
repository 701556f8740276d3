/*
 * Answers what is playing, how much a layer weighs and which camera draws. Playing something just
 * notes its name and start time; nothing counts down, and isPlaying compares start plus length
 * with the world's clock when asked.
 */
#include "engine/media/Media.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Model.h"
#include "engine/media/Pose.h"
#include "engine/world/World.h"

namespace eng {

namespace {
// A clip due to end at this frame has ended.
bool Running(const World& world, double since, double length) {
  // Started at 2 with length 1, a clip has ended in the frame at 3; the tolerance absorbs rounding
  // in the summed time.
  return world.time().time + kTimeTolerance < since + length;
}
}  // namespace

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::GetLayerWeight(int layer) const {
  auto it = weights_.find(layer);
  // A weight set by the game wins over the controller's; a layer number found in neither weighs 0,
  // except layer 0.
  if (it != weights_.end()) return it->second;
  if (layer != 0 && controller)
    for (std::size_t i = 0; i < controller->layers.size(); ++i)
      if (controller->layers[i].number(i) == layer) return controller->layers[i].weight;
  return layer == 0 ? 1.0f : 0.0f;
}

void LegacyAnimation::Play(std::string clip) {
  if (std::find(clips.begin(), clips.end(), clip) == clips.end()) {
    log().Info("LegacyAnimation on " + object().path() + ": no clip '" + clip + "'");
    return;
  }
  playing = std::move(clip);
  playingSince = world().time().time;
}

bool LegacyAnimation::isPlaying() const {
  return !playing.empty() && Running(world(), playingSince, Length(playing));
}

float LegacyAnimation::Length(const std::string& clip) const {
  auto it = std::find(clips.begin(), clips.end(), clip);
  auto i = static_cast<std::size_t>(it - clips.begin());
  // A clip without a matching length gives 0, so isPlaying is false at once.
  return it != clips.end() && i < lengths.size() ? lengths[i] : 0.0f;
}

void LegacyAnimation::OnStart() {
  if (!playAutomatically) return;
  if (!defaultClip.empty())
    Play(defaultClip);
  else if (!clips.empty())
    Play(clips.front());
}

void AudioSource::Play() {
  ++playCount;
  ++requests_;
  history_.push_back(clip);
  // Only the list is cut to kHistory; requests_ keeps counting, so a reader can tell how many
  // requests it missed.
  if (history_.size() > kHistory) history_.pop_front();
  playing = !clip.empty();
  playStartTime = world().time().time;
}

bool AudioSource::isPlaying() const {
  return playing && (loop || Running(world(), playStartTime, clipLength));
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

Camera* ActiveCamera(World& world) {
  Camera* best = nullptr;
  // The strict comparison keeps the earlier camera on equal depth.
  for (Camera* c : world.FindObjectsOfType<Camera>())
    if (c->enabled() && (!best || c->depth > best->depth)) best = c;
  return best;
}

}  // namespace eng
