#include "engine/media/ModelLibrary.h"

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Codec.h"
#include "engine/world/World.h"

namespace eng {

std::string ModelLibrary::CheckPath(const std::string& path) {
  static constexpr std::string_view kPrefix = "assets/";
  if (path.empty()) return "names no model";
  if (!IsValidUtf8(path)) return "the path is not valid UTF-8";
  if (path.rfind(kPrefix, 0) != 0) return "a model path starts with 'assets/'";
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".glb") != 0)
    return "a model is a .glb file";
  if (path.find_first_of("\\:") != std::string::npos || path.find('\0') != std::string::npos)
    return "a model path holds no scheme, drive or backslash";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view step(path.data() + start, end - start);
    if (step.empty() || step == "." || step == "..")
      return "a model path has no empty, '.' or '..' steps";
    start = end + 1;
  }
  return {};
}

std::shared_ptr<const Model> ModelLibrary::Load(const std::string& path, bool geometry) {
  auto& cache = geometry ? drawing_ : logic_;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  if (failed_.count(path)) return nullptr;
  std::string error = CheckPath(path);
  std::string bytes;
  if (error.empty()) {
    const std::filesystem::path file =
        std::filesystem::path(world_.app().assetsFolder()) / path.substr(7);
    error = ReadBoundedFile(file.string(), limits.maxFileBytes, bytes);
  }
  auto model = std::make_shared<Model>();
  if (error.empty()) {
    ModelLoadOptions options;
    options.geometry = geometry;
    options.limits = limits;
    error = LoadModel(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), options,
                      *model);
  }
  if (!error.empty()) {
    failed_[path] = error;
    world_.log().Error(path + ": " + error);
    return nullptr;
  }
  model->path = path;
  cache[path] = model;
  return model;
}

}  // namespace eng
