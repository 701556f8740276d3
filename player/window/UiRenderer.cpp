/*
 * Draws ImGui's command lists with three small programs that share one vertex shader. Init
 * compiles the programs, uploads the font atlas as a texture and stores the vertex layout in a
 * vertex array; Render then uploads each list, splits its commands into runs and calls Use before
 * each draw. Use compares against current_ and bound_ to leave out repeated program and texture
 * changes, and Render clears both at its start. A GL context has to be current for all of it,
 * including destruction.
 */
#include "player/window/UiRenderer.h"

#include <imgui.h>

#include <cstddef>
#include <cstdint>

namespace window {

namespace {

// Maps pixels to clip space and turns y over, since ImGui's y runs down: on a screen 800 wide, x 0
// becomes -1 and x 800 becomes 1.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kFlat = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The atlas holds coverage in its red channel, so it scales only the alpha; the text colour comes
// from the vertices.
const char* kCoverage = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMap;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uMap, vUv).r); }
)";

const char* kPicture = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMap;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uMap, vUv); }
)";

}  // namespace

bool UiRenderer::Build(Program& p, const char* fragment, std::string* error) {
  p.id = CompileProgram(*gl_, kVertex, fragment, "", error);
  if (!p.id) return false;
  p.screen = gl_->GetUniformLocation(p.id, "uScreen");
  // The flat program has no uMap, so its location is -1. GL ignores writes to that location, which
  // lets Use set it without a test.
  p.map = gl_->GetUniformLocation(p.id, "uMap");
  return true;
}

// Keeps a pointer to gl, which must outlive this object. After a failure the programs already
// built stay with it for the destructor to delete.
bool UiRenderer::Init(const GlApi& gl, std::string* error) {
  gl_ = &gl;
  if (!Build(flat_, kFlat, error) || !Build(coverage_, kCoverage, error) ||
      !Build(picture_, kPicture, error))
    return false;

  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
  glGenTextures(1, &font_);
  glBindTexture(GL_TEXTURE_2D, font_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Atlas rows are one byte per pixel with no padding; GL's default alignment of 4 would skew the
  // glyphs whenever the width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The texture's name doubles as ImGui's id; Render compares against it to tell font commands
  // from picture commands.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(font_)));
  io.BackendRendererName = "familydays";

  gl.GenVertexArrays(1, &vao_);
  gl.GenBuffers(1, &vbo_);
  gl.GenBuffers(1, &ibo_);
  gl.BindVertexArray(vao_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this index buffer, and each attribute pointer remembers the vertex
  // buffer bound when it was set, so both are bound before the layout is described.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  gl.EnableVertexAttribArray(0);
  gl.EnableVertexAttribArray(1);
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                         reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                         reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  // The colour bytes are normalised, so 255 reaches the shader as 1.0.
  gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                         reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  gl.BindVertexArray(0);
  return true;
}

UiRenderer::~UiRenderer() {
  // Without a call to Init there is no GL table and nothing to delete.
  if (!gl_) return;
  for (const Program* p : {&flat_, &coverage_, &picture_})
    if (p->id) gl_->DeleteProgram(p->id);
  if (vao_) gl_->DeleteVertexArrays(1, &vao_);
  if (vbo_) gl_->DeleteBuffers(1, &vbo_);
  if (ibo_) gl_->DeleteBuffers(1, &ibo_);
  if (font_) glDeleteTextures(1, &font_);
}

void UiRenderer::Use(const Program& p, unsigned texture, int width, int height) {
  if (current_ != &p) {
    current_ = &p;
    gl_->UseProgram(p.id);
    gl_->Uniform1i(p.map, 0);
    // Uniforms belong to a program, so the screen size is set again on each switch.
    const float screen[2] = {static_cast<float>(width), static_cast<float>(height)};
    gl_->Uniform2fv(p.screen, 1, screen);
  }
  // A flat run samples nothing, so the texture bound before it stays in place for the next
  // textured run.
  if (&p != &flat_ && texture != bound_) {
    bound_ = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
  }
}

void UiRenderer::Render(const ImDrawData& data, int width, int height) {
  if (data.CmdListsCount == 0 || width <= 0 || height <= 0) return;
  const GlApi& gl = *gl_;
  // Scene drawing changes GL state between frames, so what was bound last time cannot be assumed.
  current_ = nullptr;
  bound_ = 0;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The canvas keeps an opaque alpha (a web page would show through it otherwise).
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindVertexArray(vao_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);

  const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  const ImTextureID fontId = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(font_));
  constexpr GLenum kIndex = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  for (int l = 0; l < data.CmdListsCount; ++l) {
    const ImDrawList& list = *data.CmdLists[l];
    gl.BufferData(GL_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                  list.VtxBuffer.Data, GL_STREAM_DRAW);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                  list.IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) continue;  // the player adds none
      const ImVec4 clip = cmd.ClipRect;
      if (clip.z <= clip.x || clip.w <= clip.y) continue;
      // GL counts the scissor from the bottom: with a height of 720, a clip from y 100 to 300
      // starts at 420 and is 200 high.
      glScissor(static_cast<int>(clip.x), static_cast<int>(static_cast<float>(height) - clip.w),
                static_cast<int>(clip.z - clip.x), static_cast<int>(clip.w - clip.y));
      const unsigned texture =
          static_cast<unsigned>(reinterpret_cast<std::intptr_t>(cmd.TextureId));
      const Program& textured = cmd.TextureId == fontId ? coverage_ : picture_;
      // Split the command into runs of flat and textured triangles, kept in order.
      const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
      // A triangle is flat only if all three corners sit on the white pixel. Exact comparison
      // works because ImGui copies that same coordinate into the vertices of filled shapes.
      auto flatAt = [&](unsigned t) {
        if (&textured != &coverage_) return false;
        for (unsigned k = 0; k < 3; ++k) {
          const ImVec2 uv = list.VtxBuffer.Data[idx[t * 3 + k]].uv;
          if (uv.x != white.x || uv.y != white.y) return false;
        }
        return true;
      };
      const unsigned triangles = cmd.ElemCount / 3;
      unsigned start = 0;
      while (start < triangles) {
        // Runs keep the triangle order because blending depends on it: flat, flat, text, flat
        // becomes three draws of 2, 1 and 1 triangles.
        const bool flat = flatAt(start);
        unsigned end = start + 1;
        while (end < triangles && flatAt(end) == flat) ++end;
        Use(flat ? flat_ : textured, texture, width, height);
        // The last argument is a byte offset into the bound index buffer: offset 30 and start 2
        // with two-byte indices give (30 + 6) * 2 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<int>((end - start) * 3), kIndex,
                       reinterpret_cast<void*>((cmd.IdxOffset + start * 3) * sizeof(ImDrawIdx)));
        start = end;
      }
    }
  }
  gl.BindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

}  // namespace window
