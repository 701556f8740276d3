// Small models made for the tests, the fuzz target's seeds and the benchmarks, written as .glb
// bytes from here so no binary file is kept. The figure is a skinned stick figure whose every
// vertex follows exactly one bone; the door is a frame with a door leaf that slides open.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testmodels {

using Bytes = std::vector<std::uint8_t>;

// A document under construction: the JSON and its binary buffer.
struct Doc {
  nlohmann::json json;
  Bytes bin;
  // Appends floats (or 16-bit integers) as a new buffer view and accessor; returns the accessor.
  int AddFloats(const std::vector<float>& values, const char* type, bool minMax = false);
  int AddIndices(const std::vector<std::uint16_t>& values);
  int AddJoints(const std::vector<std::uint8_t>& values);
  Bytes Pack() const;  // the .glb
};

// Figure nodes: 0 Figure (the skinned mesh), 1 Hips, 2 LegL, 3 LegR, 4 Spine, 5 ArmL, 6 ArmR,
// 7 Hand.L. Vertices: 0 left foot (LegL), 1 right foot (LegR), 2 left hand (ArmL),
// 3 right hand (ArmR), 4 hips (Hips), 5 head (Spine).
// Clips: "Walk" turns LegL from 0 to 90 degrees about +x over 1 s (LegR the other way);
// "Idle" holds the hips at (0, 1, 0); "Slide" holds them at (2, 1, 0); "Carry" turns both arms
// 90 degrees about z and the legs too (a mask keeps the legs out); "Wave" turns ArmR about x.
Doc FigureDoc();
// Door nodes: 0 House (a box), 1 Door (a box at (1, 0, 0)); clip "DoorOpen" moves the door from
// (1, 0, 0) to (3, 0, 0) over 1 s.
Doc DoorDoc();
// Sign nodes: 0 Sign, a 1 x 1 quad facing -z (the runtime's view of glTF's +z front), textured
// with an 8 x 8 checker of red and white.
Doc SignDoc();
// A flat grid of side x side vertices (at most 256 a side), normals and texture coordinates: a
// model of a chosen size for the benchmarks.
Doc GridDoc(int side);
// A 1x1 PNG of the given size in its header (the pixels are not valid past the header).
Bytes PngHeader(std::uint32_t width, std::uint32_t height);
// A PNG of RGBA pixels, stored without compression.
Bytes Png(int width, int height, const std::vector<std::uint8_t>& rgba);

inline Bytes Figure() {
  return FigureDoc().Pack();
}
inline Bytes Door() {
  return DoorDoc().Pack();
}
inline Bytes Sign() {
  return SignDoc().Pack();
}

void Write(const std::string& path, const Bytes& bytes);
// Writes the test models into a folder as <name>.glb (the fuzz seeds, the benchmarks' assets).
void WriteAll(const std::string& folder);

// Scene text: an inactive "Assets" object holding the animator controller "Assets/Walker" with
// the given layers (a flow list), as an entry of a scene's top-level objects.
std::string WalkerAssets(const std::string& layers);

}  // namespace testmodels
