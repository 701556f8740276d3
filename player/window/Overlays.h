// What the player draws above every canvas and what takes the pointer there first: the touch
// joystick of the control overlays, the navigation markers, the simulated ads (an interstitial
// that can be closed after a delay, a rewarded video that plays through or is skipped) and the
// share panel with the text handed to the share sheet.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "player/window/UiPainter.h"

struct ImDrawList;

namespace eng {
class World;
}

namespace window {

class Recorder;
class SceneRenderer;

// The touch joystick: where it sits this frame and where its knob is pushed (-1 to 1, y up).
struct Stick {
  glm::vec2 center{0.0f};
  float radius = 80.0f;
  glm::vec2 value{0.0f};
  void Place(const Box& box) {
    radius = box.size().x * 0.5f;
    center = box.center();
  }
};

class Overlays {
 public:
  Overlays(const UiPainter& painter, Recorder& recorder, double step)
      : painter_(painter), recorder_(recorder), step_(step) {}

  // Ends a rewarded video that has played through, as watched.
  void Update(eng::World& world, long long frame);
  // `stick` is drawn when the control overlays show it (null otherwise).
  void Draw(eng::World& world, ImDrawList& list, glm::vec2 size, long long frame,
            const SceneRenderer& scene, const Stick* stick);
  // True when an overlay took the pointer (an ad or the share panel lies above everything).
  bool PointerDown(eng::World& world, glm::vec2 p, long long frame);
  // The markers drawn last frame and the player's figures they kept clear of.
  const std::vector<Box>& markerBoxes() const { return markerBoxes_; }
  const std::vector<Box>& figures() const { return figures_; }

 private:
  void Markers(eng::World& world, ImDrawList& list, glm::vec2 size, const SceneRenderer& scene);
  void Ad(eng::World& world, ImDrawList& list, glm::vec2 size, long long frame);
  void Share(eng::World& world, ImDrawList& list, glm::vec2 size);
  void CallSdk(eng::World& world, const char* op, long long frame);
  bool VideoShowing(eng::World& world) const;

  const UiPainter& painter_;
  Recorder& recorder_;
  double step_;
  // The ad showing and since which frame; its buttons.
  std::string adShowing_;
  long long adSince_ = 0;
  Box adClose_, adSkip_;
  std::vector<Box> markerBoxes_, figures_;
  // The share panel: open since the last share, and its buttons.
  std::size_t sharesSeen_ = 0;
  bool shareOpen_ = false;
  Box shareCopy_, shareClose_;
};

}  // namespace window
