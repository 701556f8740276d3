// The UI's picture files as GL textures: each path decoded and uploaded once, the first time an
// image draws it, and kept for the window's life (scene loads draw the same few again). One that
// cannot be read is said once in the world's log and drawn as the image's flat look.
#pragma once

#include <map>
#include <string>

#include "player/window/Gl.h"

namespace eng {
class World;
}

namespace window {

struct UiPicture {
  unsigned texture = 0;
  int width = 0, height = 0;
};

class UiPictures {
 public:
  explicit UiPictures(const GlApi& gl) : gl_(gl) {}
  ~UiPictures();
  UiPictures(const UiPictures&) = delete;
  UiPictures& operator=(const UiPictures&) = delete;

  // The texture for a picture path; null when it cannot be read.
  const UiPicture* Get(eng::World& world, const std::string& path);

 private:
  const GlApi& gl_;
  std::map<std::string, UiPicture> pictures_;  // texture 0: refused, said once
};

}  // namespace window
