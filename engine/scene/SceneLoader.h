// Scene files: YAML documents that describe a scene's objects, their components and field
// values, references by path, bindings of events to named operations, and templates. See
// docs/scenes.md for the format.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"

namespace eng {

class SceneTree;
class Settings;

struct SceneBuild {
  bool ok = false;
  std::string error;             // "file:line: object 'path' field 'name': what"
  std::string name;              // the scene's name (its file's stem unless the file names it)
  std::vector<ObjectPtr> roots;  // detached, not yet woken
  // Problems that did not refuse the scene, each "file:line: ... field 'name': what".
  std::vector<std::string> notes;
};

// Reads and validates the whole file and builds its objects without waking them. On any error
// nothing is returned but the error. Objects come from the tree's pool and classes from its
// registry; setting references read `settings`. Files that fields name (a picture) are checked
// in the `assets` folder; with none they are not.
SceneBuild BuildScene(SceneTree& tree, Settings& settings, const std::string& file,
                      const std::string& assets = {});
SceneBuild BuildSceneFromText(SceneTree& tree, Settings& settings, const std::string& text,
                              const std::string& fileLabel, const std::string& assets = {});

// The build list: "scenes: [{name: N, file: F}, ...]", files relative to the list's folder.
// Returns an error text, empty on success.
std::string ReadBuildList(const std::string& file,
                          std::vector<std::pair<std::string, std::string>>& out);

}  // namespace eng
