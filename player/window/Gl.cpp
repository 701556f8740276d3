#include "player/window/Gl.h"

#include <SDL.h>

namespace window {

bool GlApi::Load(const char** missing) {
#define FD_GL_LOAD(type, name)                                      \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!name) {                                                      \
    if (missing) *missing = "gl" #name;                             \
    return false;                                                   \
  }
  FD_GL_FUNCTIONS(FD_GL_LOAD)
#undef FD_GL_LOAD
  return true;
}

}  // namespace window
