// Colours are picked in sRGB (the scenes' own, the palette behind the models) and lit in linear
// light; what reaches the screen is encoded back to sRGB by the shaders. The UI and sprites are
// not lit and keep their sRGB values throughout, so they look as they are written.
#pragma once

#include <glm/glm.hpp>

namespace window {

float SrgbToLinear(float c);
glm::vec4 SrgbToLinear(const glm::vec4& c);  // alpha is kept

// GLSL put before a shader's body: `vec3 ToScreen(vec3 linear)`, the sRGB encoding (clamped to
// 0..1). It sets highp as the default float precision, which a fragment body may lower after.
extern const char* const kGlslToScreen;

}  // namespace window
