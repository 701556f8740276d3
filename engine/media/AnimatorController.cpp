// The controller's data, and the animator running it: state switches in the update, poses
// sampled for each model on demand.
#include "engine/media/AnimatorController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/media/Model.h"
#include "engine/media/Pose.h"
#include "engine/world/World.h"

namespace eng {

// Gives the first state of that name, or -1, which callers test before indexing.
int AnimatorLayer::Find(const std::string& state) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

void Animator::OnWake() {
  // emplace leaves an existing entry alone, so a bool set before waking keeps its value.
  for (const std::string& p : boolParams) bools_.emplace(p, false);
  runs_.clear();
  if (!controller) return;
  const auto& layers = controller->layers;
  runs_.resize(layers.size());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const AnimatorLayer& l = layers[i];
    int first = -1;
    // The starting state is tried in order: for layer number 0 a currentState set beforehand, then
    // the layer's initial, then its first state. It stays -1 for a layer without states.
    if (l.number(i) == 0 && !currentState.empty()) first = l.Find(currentState);
    if (first < 0 && !l.initial.empty()) first = l.Find(l.initial);
    if (first < 0 && !l.states.empty()) first = 0;
    runs_[i].state = first;
    // A transition with an unknown state is reported here but stays in the list; OnUpdate passes
    // over it because its names match nothing.
    for (const AnimatorTransition& t : l.transitions)
      if (l.Find(t.to) < 0 || (!t.from.empty() && l.Find(t.from) < 0))
        log().Error(object().path() + ": Animator: layer '" + l.name + "' has a transition to '" +
                    t.to + "' from '" + t.from + "', a state it does not have");
    if (l.number(i) == 0 && first >= 0)
      currentState = l.states[static_cast<std::size_t>(first)].name;
  }
}

// Switches a layer to a state from time 0. The caller must pass a valid state index. With a fade,
// the old state and its time move to from and fromTime, so it keeps playing while it is blended
// out; a fade already running is replaced, and its older state dropped.
void Animator::Enter(std::size_t layer, int state, float fade) {
  Run& r = runs_[layer];
  if (fade > 0 && r.state >= 0) {
    r.from = r.state;
    r.fromTime = r.time;
    r.fade = fade;
    r.faded = 0;
  } else {
    r.from = -1;
  }
  r.state = state;
  r.time = 0;
  const AnimatorLayer& l = controller->layers[layer];
  if (l.number(layer) == 0) currentState = l.states[static_cast<std::size_t>(state)].name;
}

void Animator::Play(std::string state) {
  // Stored before the controller check, so an animator without one still records the name.
  currentState = state;
  if (!controller) return;
  bool found = false;
  for (std::size_t i = 0; i < runs_.size() && i < controller->layers.size(); ++i)
    if (int s = controller->layers[i].Find(state); s >= 0) {
      Enter(i, s, controller->layers[i].playFade);
      found = true;
    }
  if (!found && said_.insert("state " + state).second)
    log().Info(object().path() + ": Animator: no layer has a state '" + state + "'");
}

void Animator::OnUpdate() {
  // The runs are indexed alongside the layers, so nothing moves unless OnWake has made one run per
  // layer.
  if (!controller || runs_.size() != controller->layers.size()) return;
  const double step = world().time().deltaTime * speed;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const AnimatorLayer& l = controller->layers[i];
    Run& r = runs_[i];
    for (const AnimatorTransition& t : l.transitions) {
      const bool fromOk =
          t.from.empty() ||
          (r.state >= 0 && l.states[static_cast<std::size_t>(r.state)].name == t.from);
      const int to = l.Find(t.to);
      // The first transition that fits wins, at most one per layer and update. Barring the current
      // state as the goal keeps an any-state transition from restarting its state each frame while
      // its bool holds.
      if (fromOk && to >= 0 && to != r.state && GetBool(t.when) == t.value) {
        Enter(i, to, t.fade);
        break;
      }
    }
    // Runs after the switch, so a state just entered already gets this frame's step. State speeds
    // scale the clip times, while the fade advances by the animator's step alone.
    if (r.state >= 0) r.time += step * l.states[static_cast<std::size_t>(r.state)].speed;
    if (r.from >= 0) {
      r.fromTime += step * l.states[static_cast<std::size_t>(r.from)].speed;
      r.faded += step;
      if (r.faded >= r.fade) r.from = -1;
    }
  }
}

// Samples one state's clip into pose. When the model lacks the clip, pose stays as the caller
// filled it and the line is logged once per renderer, model and clip.
bool Animator::SampleState(const Model& model, std::size_t layer, int state, double time,
                           std::vector<NodePose>& pose, const std::string& who) {
  const AnimatorState& s = controller->layers[layer].states[static_cast<std::size_t>(state)];
  const std::string& clipName = s.clip.empty() ? s.name : s.clip;
  const int c = model.FindClip(clipName);
  if (c < 0) {
    if (said_.insert(who + "|" + model.path + "|" + clipName).second)
      log().Info(who + ": model '" + model.path + "' has no clip '" + clipName + "' for state '" +
                 s.name + "'; it stands still");
    return false;
  }
  const ModelClip& clip = model.clips[static_cast<std::size_t>(c)];
  double t = time;
  // A looping clip wraps: 5 seconds into a clip of 2 samples at 1. A length of 0 skips the
  // division.
  if (s.loop && clip.length > 0) t = std::fmod(t, static_cast<double>(clip.length));
  SampleClip(clip, static_cast<float>(t), pose);
  return true;
}

// Each layer starts from a copy of the pose built by the layers before it, is sampled and
// crossfaded on its own, and is then blended back by its weight. Layer order therefore matters:
// later layers lie on top.
void Animator::Pose(const Model& model, std::vector<NodePose>& pose, const std::string& who) {
  if (!controller || runs_.size() != controller->layers.size()) return;
  std::vector<NodePose> layerPose, fromPose;
  std::vector<std::uint8_t> mask;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const AnimatorLayer& l = controller->layers[i];
    const Run& r = runs_[i];
    const float weight = l.number(i) == 0 ? 1.0f : GetLayerWeight(l.number(i));
    if (!(weight > 0) || r.state < 0) continue;
    layerPose = pose;
    SampleState(model, i, r.state, r.time, layerPose, who);
    if (r.from >= 0 && r.fade > 0) {
      fromPose = pose;
      SampleState(model, i, r.from, r.fromTime, fromPose, who);
      // The share of the new state grows with the fade: 0.05 of 0.2 seconds gives 0.25. The mix
      // lands in fromPose, hence the swap.
      BlendPose(fromPose, layerPose, static_cast<float>(r.faded / r.fade));
      layerPose.swap(fromPose);
    }
    mask.clear();
    if (!l.mask.empty()) {
      mask.assign(model.nodes.size(), 0);
      // model.order puts parents before children, so a parent's mark is final when its children
      // inherit it. Going by plain index could miss descendants.
      for (int n : model.order) {
        const ModelTreeNode& node = model.nodes[static_cast<std::size_t>(n)];
        const bool named = std::find(l.mask.begin(), l.mask.end(), node.name) != l.mask.end();
        mask[static_cast<std::size_t>(n)] =
            named || (node.parent >= 0 && mask[static_cast<std::size_t>(node.parent)]);
      }
    }
    BlendPose(pose, layerPose, weight, mask);
  }
}

std::vector<std::string> Animator::layerStates() const {
  std::vector<std::string> out;
  if (!controller) return out;
  // Bounded by both lists, as they may differ in length before waking; a layer with no state gives
  // an empty string to keep positions aligned.
  for (std::size_t i = 0; i < runs_.size() && i < controller->layers.size(); ++i)
    out.push_back(runs_[i].state >= 0
                      ? controller->layers[i].states[static_cast<std::size_t>(runs_[i].state)].name
                      : std::string());
  return out;
}

std::vector<float> Animator::layerWeights() const {
  std::vector<float> out;
  if (!controller) return out;
  for (std::size_t i = 0; i < controller->layers.size(); ++i)
    out.push_back(GetLayerWeight(controller->layers[i].number(i)));
  return out;
}

std::vector<std::string> Animator::parameters() const {
  std::vector<std::string> out;
  if (!controller) return out;
  for (const auto& [name, v] : bools_) out.push_back(name + "=" + (v ? "true" : "false"));
  return out;
}

}  // namespace eng
