/*
 * Turns a model path from a scene into a loaded model that is shared afterwards. A request tries
 * the cache for its kind first, then the known failures, and only then checks the path, reads the
 * file and decodes it.
 */
#include "engine/media/ModelLibrary.h"

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Codec.h"
#include "engine/media/Picture.h"
#include "engine/world/World.h"

namespace eng {

std::string ModelLibrary::CheckPath(const std::string& path) {
  return CheckAssetPath(path, "model", ".glb");
}

std::shared_ptr<const Model> ModelLibrary::Load(const std::string& path, bool geometry) {
  auto& cache = geometry ? drawing_ : logic_;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // Failures are shared by both kinds of request, so a path that failed for logic is not read
  // again for drawing.
  if (failed_.count(path)) return nullptr;
  std::string error = CheckPath(path);
  std::string bytes;
  if (error.empty()) {
    // Drops the 7 characters of "assets/": "assets/house.glb" becomes "house.glb" under the assets
    // folder.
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
