// The models of one world, each read once and shared by every renderer that names it. A scene
// names a model by its path under the project's assets folder ("assets/house.glb"); nothing
// outside that folder is read. Headless runs keep only what logic needs (the node tree, clips and
// bounds); the windowed player asks for the drawing data separately.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/media/Model.h"

namespace eng {

class World;

class ModelLibrary {
 public:
  explicit ModelLibrary(World& world) : world_(world) {}

  // The model for logic; null when it cannot be read (the error is logged once per path as
  // "<path>: <what is wrong>").
  std::shared_ptr<const Model> Get(const std::string& path) { return Load(path, false); }
  // The same model with its vertices and pixels, for drawing.
  std::shared_ptr<const Model> GetForDrawing(const std::string& path) { return Load(path, true); }

  // Why a scene's model path is refused ("" when it is usable): it must be a relative path below
  // "assets/", without "." or ".." steps, a scheme, backslashes or an empty step, ending in .glb.
  static std::string CheckPath(const std::string& path);

  ModelLimits limits;

 private:
  std::shared_ptr<const Model> Load(const std::string& path, bool geometry);

  World& world_;
  std::map<std::string, std::shared_ptr<const Model>> logic_, drawing_;
  std::map<std::string, std::string> failed_;  // path -> error, logged once
};

}  // namespace eng
