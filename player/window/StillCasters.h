// Which shadow casters go into a depth map kept from frame to frame, and when that map has to be
// drawn again. The software renderer pays for every caster's vertices each time the shadow map is
// drawn; most casters (props, buildings, the ground) never move, so their depth is drawn once into
// a kept map, copied into each frame's map, and only what moves is drawn over it.
//
// A caster is kept from the first frame it is seen. One that moves leaves the kept map (which is
// drawn again without it) and is drawn every frame until it has stood still for `kSettleFrames`;
// then it joins the kept map again (drawn once more). The kept map is drawn again too when the
// light's box moves, or when a kept caster is gone or changed what it draws.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>

namespace window {

class StillCasters {
 public:
  static constexpr int kSettleFrames = 30;

  // Starts a frame whose shadow map covers the light's box of `lightViewProj`.
  void Begin(const glm::mat4& lightViewProj);
  // A caster of this frame: `id` names it from frame to frame (its renderer), `what` is what it
  // draws (a model or a shape), `place` its world matrix. True when it is in the kept map.
  bool Keep(const void* id, std::uintptr_t what, const glm::mat4& place);
  // Ends the frame: true when the kept map must be drawn (again) this frame from the casters kept.
  bool End();
  // Forgets everything (frames drawn without shadows): the next frame draws the kept map.
  void Reset();

  int kept() const { return kept_; }

 private:
  struct State {
    glm::mat4 place;
    std::uintptr_t what;
    long long seen;   // the last frame it was given
    long long moved;  // the last frame its place or what it draws changed
    bool kept;
  };

  std::unordered_map<const void*, State> casters_;
  glm::mat4 box_{0.0f};
  long long frame_ = 0;
  bool valid_ = false;  // the kept map holds the kept casters in `box_`
  bool dirty_ = false;  // the kept set changed this frame
  int kept_ = 0;
};

}  // namespace window
