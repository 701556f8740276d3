// Animation, audio and drawing state. Headless, this is all there is; the windowed player reads it
// to draw and play. Every duration counts game time, so time scale 0 freezes clips and sounds.
#pragma once

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Codec.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/media/AnimatorController.h"

namespace eng {

class Registry;
class World;
struct Model;
struct NodePose;

// An animation controller: parameters, layer weights and the state last played. With a
// controller (AnimatorController) it also runs the controller's layers: bool parameters switch
// states, Play crossfades to a state by name, and the models below it are posed from the clips
// (ModelRenderer). Without one it only keeps the values.
class Animator : public Component {
 public:
  std::string currentState;  // the state last played (the base layer's, with a controller)
  std::string avatar;
  float speed = 1.0f;
  std::vector<std::string> boolParams;    // parameters declared up front, all starting false
  Handle<AnimatorController> controller;  // may be empty

  void SetBool(const std::string& name, bool v) { bools_[name] = v; }
  bool GetBool(const std::string& name) const;
  // Layer 0 weighs 1; every other layer its controller's weight, or 0 without one, until set.
  void SetLayerWeight(int layer, float weight) { weights_[layer] = weight; }
  float GetLayerWeight(int layer) const;
  // Every layer of the controller that has the state crossfades to it.
  void Play(std::string state);
  // Triggers stay set until reset: no state machine consumes them here.
  void SetTrigger(std::string name) { triggers_.insert(std::move(name)); }
  void ResetTrigger(std::string name) { triggers_.erase(name); }
  bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }

  bool HasController() const { return static_cast<bool>(controller); }
  // Blends the controller's layers onto `pose` for this model; `who` names the renderer in the
  // one line said when a state has no clip in the model (it then stands still in that state).
  void Pose(const Model& model, std::vector<NodePose>& pose, const std::string& who);
  // What runs, layer by layer in the controller's order (empty without a controller): the state
  // of each layer, its weight now, and the bool parameters as "name=value".
  std::vector<std::string> layerStates() const;
  std::vector<float> layerWeights() const;
  std::vector<std::string> parameters() const;
  // Seconds into the current state of a layer (by position), for tests.
  double stateTime(std::size_t layer) const { return layer < runs_.size() ? runs_[layer].time : 0; }

  void OnWake() override;
  void OnUpdate() override;

 private:
  struct Run {
    int state = -1;
    double time = 0;  // seconds into the state, scaled by the speeds
    int from = -1;    // the state faded out of, while a crossfade runs
    double fromTime = 0;
    double fade = 0, faded = 0;
  };
  void Enter(std::size_t layer, int state, float fade);
  bool SampleState(const Model& model, std::size_t layer, int state, double time,
                   std::vector<NodePose>& pose, const std::string& who);

  std::map<std::string, bool> bools_;
  std::map<int, float> weights_;
  std::set<std::string> triggers_;
  std::vector<Run> runs_;       // one per controller layer
  std::set<std::string> said_;  // lines said once
};

// Named clips of fixed lengths, one playing at a time.
class LegacyAnimation : public Component {
 public:
  std::vector<std::string> clips;
  std::vector<float> lengths;  // seconds, by position in `clips`
  bool playAutomatically = false;
  std::string defaultClip;  // played at start when playAutomatically; the first clip if empty

  std::string playing;  // the clip last played, empty when stopped
  double playingSince = 0.0;

  // Restarts the clip; an unknown clip is logged and changes nothing.
  void Play(std::string clip);
  void Stop() { playing.clear(); }
  bool isPlaying() const;
  bool isPlaying(const std::string& clip) const { return clip == playing && isPlaying(); }
  // 0 for an unknown clip or one without a length.
  float Length(const std::string& clip) const;

  void OnStart() override;
  void OnDisable() override { Stop(); }
};

class AudioSource : public Component {
 public:
  std::string clip;
  bool loop = false;
  bool playOnAwake = false;  // plays each time the source is enabled
  float volume = 1.0f;
  float clipLength = 1.0f;  // nominal; a non-looping play ends after this much game time

  int playCount = 0;
  bool playing = false;  // set by Play, cleared by Stop; see isPlaying for the clip running out
  double playStartTime = 0.0;

  // From the start, also when already playing. An empty clip plays nothing, but the request
  // still stops what played.
  void Play();
  void Stop() { playing = false; }
  bool isPlaying() const;

  // The clips of the latest play requests, oldest first (empty clips too), and how many requests
  // there have been in all, so a reader can take those since a count it noted.
  static constexpr std::size_t kHistory = 256;
  const std::deque<std::string>& history() const { return history_; }
  std::uint64_t requests() const { return requests_; }

  void OnEnable() override;
  void OnDisable() override { Stop(); }

 private:
  std::deque<std::string> history_;
  std::uint64_t requests_ = 0;
};

class SpriteRenderer : public Component {
 public:
  std::string sprite;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  bool flipX = false;
};

enum class PrimitiveShape { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

template <>
struct EnumNames<PrimitiveShape> {
  static constexpr const char* names[] = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
};

// A shared material: one object in a scene's asset area carries it, renderers refer to it.
class Material : public Component {
 public:
  std::string mainTexture;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
};

class MeshRenderer : public Component {
 public:
  PrimitiveShape shape = PrimitiveShape::Cube;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  Handle<Material> material;  // may be empty
  // A wall or other large piece the window may draw cut low while it stands between the camera
  // and the player.
  bool cutaway = false;

  // The colour to draw with: the renderer's own tinted by the material's.
  glm::vec4 drawColor() const { return material ? material->color * color : color; }
};

class Camera : public Component {
 public:
  float depth = 0.0f;         // the enabled camera of highest depth draws the world
  float fieldOfView = 60.0f;  // vertical, degrees
  glm::vec4 background{0.19f, 0.3f, 0.47f, 1.0f};
  // The window may draw from its chase view behind what the player controls; false keeps this
  // camera's own pose, for a view set up to frame a task.
  bool chaseView = true;
};

// The camera that draws: enabled, on an object active in the hierarchy, of the highest depth;
// on a tie the first in enumeration order. Null when there is none.
Camera* ActiveCamera(World& world);

void RegisterMediaClasses(Registry& reg);

}  // namespace eng
