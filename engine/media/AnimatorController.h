// An animation controller as data: layers of states (each a clip of the model with a speed and a
// loop flag), transitions between them on bool parameters, and for each layer a weight and a
// mask of the nodes it moves (a node named there and everything below it). One object in a
// scene's asset area carries it; animators refer to it, so every character of a kind shares one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Codec.h"
#include "engine/core/Component.h"

namespace eng {

struct AnimatorState {
  std::string name;
  std::string clip;  // the model's clip; the state's name when empty
  float speed = 1.0f;
  bool loop = true;  // otherwise held at the last key
};

// From `from` (any state when empty) to `to` once the bool parameter `when` reads `value`.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string when;
  bool value = true;
  float fade = 0.2f;  // seconds of crossfade
};

struct AnimatorLayer {
  std::string name;
  int index = -1;       // the layer number operations use (SetLayerWeight); its position if -1
  float weight = 1.0f;  // until the game sets one; layer 0 always weighs 1
  std::vector<std::string> mask;  // nodes it moves, with everything below; all when empty
  std::string initial;            // the first state when empty
  float playFade = 0.2f;          // crossfade of a state played by name
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  int Find(const std::string& state) const;
  int number(std::size_t position) const { return index >= 0 ? index : static_cast<int>(position); }
};

template <>
struct RecordFields<AnimatorState> {
  static constexpr auto fields = std::make_tuple(
      RecordField("name", &AnimatorState::name), RecordField("clip", &AnimatorState::clip),
      RecordField("speed", &AnimatorState::speed), RecordField("loop", &AnimatorState::loop));
};
template <>
struct RecordFields<AnimatorTransition> {
  static constexpr auto fields = std::make_tuple(RecordField("from", &AnimatorTransition::from),
                                                 RecordField("to", &AnimatorTransition::to),
                                                 RecordField("when", &AnimatorTransition::when),
                                                 RecordField("value", &AnimatorTransition::value),
                                                 RecordField("fade", &AnimatorTransition::fade));
};
template <>
struct RecordFields<AnimatorLayer> {
  static constexpr auto fields = std::make_tuple(
      RecordField("name", &AnimatorLayer::name), RecordField("index", &AnimatorLayer::index),
      RecordField("weight", &AnimatorLayer::weight), RecordField("mask", &AnimatorLayer::mask),
      RecordField("initial", &AnimatorLayer::initial),
      RecordField("playFade", &AnimatorLayer::playFade),
      RecordField("states", &AnimatorLayer::states),
      RecordField("transitions", &AnimatorLayer::transitions));
};

class AnimatorController : public Component {
 public:
  std::vector<AnimatorLayer> layers;
};

}  // namespace eng
