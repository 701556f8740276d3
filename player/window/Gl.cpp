/*
 * Resolves the GL entry points and turns shader bodies into linked programs with their uniform
 * locations looked up. GlApi::Load has to succeed before the rest runs, since compiling calls
 * through its pointers. DrawProgram::Build passes its text to CompileProgram, and a driver's log
 * travels back through `error`.
 */
#include "player/window/Gl.h"

#include <SDL.h>

#include <string>

namespace window {

bool GlApi::Load(const char** missing) {
// The name is a string literal, such as "glCreateShader", so `*missing` stays valid after the
// return; entries after the first miss are not looked up.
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

unsigned CompileProgram(const GlApi& gl, const char* vs, const char* fs, const char* defines,
                        std::string* error) {
  auto stage = [&](GLenum kind, const char* body) -> unsigned {
#ifdef __EMSCRIPTEN__
    std::string text = "#version 300 es\n";
#else
    std::string text = "#version 330 core\n";
#endif
    // GLSL wants the version line ahead of everything else, so the defines follow it.
    text += defines;
    text += body;
    const char* src = text.c_str();
    unsigned s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &src, nullptr);
    gl.CompileShader(s);
    int ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
      if (error) *error = std::string("shader: ") + log;
      gl.DeleteShader(s);
      return 0;
    }
    return s;
  };
  unsigned v = stage(GL_VERTEX_SHADER, vs);
  // After a failed vertex stage the fragment stage is skipped, so `error` keeps the first log and
  // `f` is 0 for either failure.
  unsigned f = v ? stage(GL_FRAGMENT_SHADER, fs) : 0;
  if (!f) {
    if (v) gl.DeleteShader(v);
    return 0;
  }
  unsigned p = gl.CreateProgram();
  gl.AttachShader(p, v);
  gl.AttachShader(p, f);
  gl.LinkProgram(p);
  // An attached shader is only marked for deletion here; it goes when the program does.
  gl.DeleteShader(v);
  gl.DeleteShader(f);
  int ok = 0;
  gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("program: ") + log;
    gl.DeleteProgram(p);
    return 0;
  }
  return p;
}

bool DrawProgram::Build(const GlApi& gl, const char* vs, const char* fs, const std::string& head,
                        std::string* error) {
  id = CompileProgram(gl, vs, fs, head.c_str(), error);
  if (!id) return false;
  // A location of -1 is silently ignored by the glUniform calls.
  viewProj = gl.GetUniformLocation(id, "uViewProj");
  model = gl.GetUniformLocation(id, "uModel");
  color = gl.GetUniformLocation(id, "uColor");
  lightDir = gl.GetUniformLocation(id, "uLightDir");
  lightViewProj = gl.GetUniformLocation(id, "uLightViewProj");
  shadowMap = gl.GetUniformLocation(id, "uShadowMap");
  map = gl.GetUniformLocation(id, "uMap");
  skinned = gl.GetUniformLocation(id, "uSkinned");
  joints = gl.GetUniformLocation(id, "uJoints");
  return true;
}

}  // namespace window
