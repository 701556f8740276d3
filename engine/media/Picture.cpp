#include "engine/media/Picture.h"

#include <filesystem>

#include "engine/core/BoundedFile.h"

namespace eng {

std::string CheckAssetPath(const std::string& path, std::string_view kind,
                           std::string_view extension) {
  static constexpr std::string_view kPrefix = "assets/";
  const std::string k(kind);
  if (path.empty()) return "names no " + k;
  if (!IsValidUtf8(path)) return "the path is not valid UTF-8";
  if (path.rfind(kPrefix, 0) != 0) return "a " + k + " path starts with 'assets/'";
  if (path.size() < extension.size() ||
      path.compare(path.size() - extension.size(), extension.size(), extension) != 0)
    return "a " + k + " is a " + std::string(extension) + " file";
  if (path.find_first_of("\\:") != std::string::npos || path.find('\0') != std::string::npos)
    return "a " + k + " path holds no scheme, drive or backslash";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view step(path.data() + start, end - start);
    if (step.empty() || step == "." || step == "..")
      return "a " + k + " path has no empty, '.' or '..' steps";
    start = end + 1;
  }
  return {};
}

std::string ReadPicture(const std::string& assetsFolder, const std::string& path, bool pixels,
                        ModelImage& out, const PictureLimits& limits) {
  if (std::string why = CheckAssetPath(path, "picture", ".png"); !why.empty()) return why;
  std::string bytes;
  const std::filesystem::path file = std::filesystem::path(assetsFolder) / path.substr(7);
  if (std::string e = ReadBoundedFile(file.string(), limits.maxFileBytes, bytes); !e.empty())
    return e;
  return DecodePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                       limits.maxSide, pixels, out);
}

void Codec<PicturePath>::Parse(const Node& n, PicturePath& v, CodecContext& ctx) {
  Codec<std::string>::Parse(n, v.value, ctx);
  if (v.value.empty()) return;
  std::string why = CheckAssetPath(v.value, "picture", ".png");
  // A scene being loaded checks the file too; a value set while running is checked when drawn.
  ModelImage header;
  if (why.empty() && ctx.assetsFolder) {
    // A missing file is reported, not refused: the page fetches a scene's files beside it, and a
    // menu without one picture still plays (the window draws an empty card in its place).
    const std::filesystem::path file = std::filesystem::path(*ctx.assetsFolder) / v.value.substr(7);
    std::error_code ec;
    if (ctx.notes && !std::filesystem::exists(file, ec)) {
      ctx.notes->push_back("'" + v.value + "': no such file");
      return;
    }
    why = ReadPicture(*ctx.assetsFolder, v.value, false, header);
  }
  if (!why.empty()) throw ParseError("'" + v.value + "': " + why);
}

}  // namespace eng
