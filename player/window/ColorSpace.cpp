/*
 * Decodes sRGB colours to linear light on the CPU and holds the GLSL text that encodes them back.
 */
#include "player/window/ColorSpace.h"

#include <cmath>

namespace window {

// 0.5 decodes to about 0.214; the straight part ends at 0.04045 / 12.92, about 0.0031308, the same
// point where ToScreen switches curves.
float SrgbToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

glm::vec4 SrgbToLinear(const glm::vec4& c) {
  return {SrgbToLinear(c.x), SrgbToLinear(c.y), SrgbToLinear(c.z), c.w};
}

const char* const kGlslToScreen = R"(
precision highp float;
vec3 ToScreen(vec3 linear) {
  vec3 c = clamp(linear, 0.0, 1.0);
  // 1.055 c^(1/2.4) - 0.055 from three square roots, within 0.4 of a step of 255: a power costs
  // the software renderer a logarithm and an exponential for each channel of each vertex.
  vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
  vec3 curve = max(0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3, 0.0);
  return mix(c * 12.92, curve, step(0.0031308, c));
}
)";

}  // namespace window
