// Draws Dear ImGui's draw data with the player's own GL code. Most of the UI is flat colour (the
// buttons, bars, panels and the joystick), so runs of triangles that only use the font atlas's
// white pixel go through a shader that samples nothing; text and images sample their texture.
// On a software renderer the texture lookup is most of what a UI pixel costs. The atlas is kept
// as one channel (coverage), a quarter of the memory of a colour one.
#pragma once

#include <string>

#include "player/window/Gl.h"

struct ImDrawData;

namespace window {

class UiRenderer {
 public:
  // Needs a current context and ImGui's context with its fonts added; builds the font atlas.
  bool Init(const GlApi& gl, std::string* error);
  ~UiRenderer();

  // Draws over the bound framebuffer of `width` x `height` pixels (ImGui's units are pixels).
  void Render(const ImDrawData& data, int width, int height);

 private:
  struct Program {
    unsigned id = 0;
    int screen = -1, map = -1;
  };
  bool Build(Program& p, const char* fragment, std::string* error);
  void Use(const Program& p, unsigned texture, int width, int height);

  const GlApi* gl_ = nullptr;
  Program flat_, coverage_, picture_;  // no texture; the font atlas's coverage; a colour image
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, font_ = 0;
  const Program* current_ = nullptr;
  unsigned bound_ = 0;
};

}  // namespace window
