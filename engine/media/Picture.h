// Pictures the UI shows, named by scenes like models: a path below the project's assets folder
// ("assets/ui/level-1.png"). A scene that names one is refused at load, at the field's line, when
// the file is not a picture; only its header is read then, so a headless run holds no pixels. A
// missing file is reported at that line without refusing the scene. The windowed player decodes the
// pixels once per path when it first draws one.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Codec.h"
#include "engine/media/Model.h"

namespace eng {

// Why a scene's path to a `kind` of asset ("model", "picture") is refused ("" when it is usable):
// a relative path below "assets/", without "." or ".." steps, a scheme, backslashes or an empty
// step, ending in `extension`.
std::string CheckAssetPath(const std::string& path, std::string_view kind,
                           std::string_view extension);

struct PictureLimits {
  std::size_t maxFileBytes = 16u << 20;
  int maxSide = 4096;
};

// Reads the picture at a checked path under `assetsFolder`: its size, and with `pixels` its
// pixels. Returns the error (without the path), empty on success.
std::string ReadPicture(const std::string& assetsFolder, const std::string& path, bool pixels,
                        ModelImage& out, const PictureLimits& limits = {});

// A picture's path as a scene writes it: "" for none, else a .png below "assets/".
struct PicturePath {
  std::string value;
  bool empty() const { return value.empty(); }
};
template <>
struct Codec<PicturePath> {
  static void Parse(const Node& n, PicturePath& v, CodecContext& ctx);
  static std::string Format(const PicturePath& v) { return Codec<std::string>::Format(v.value); }
  static std::string Schema() { return R"({"type": "string", "pattern": "^(assets/.+[.]png)?$"})"; }
};

}  // namespace eng
