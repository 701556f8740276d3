// Scene files: YAML documents that describe a scene's objects, their components and field
// values, references by path, bindings of events to named operations, and templates. See
// docs/scenes.md for the format.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"

namespace eng {

class World;

struct SceneBuild {
  bool ok = false;
  std::string error;             // "file:line: object 'path' field 'name': what"
  std::string name;              // the scene's name (its file's stem unless the file names it)
  std::vector<ObjectPtr> roots;  // detached, not yet woken
};

// Reads and validates the whole file and builds its objects without waking them. On any error
// nothing is returned but the error.
SceneBuild BuildScene(World& world, const std::string& file);
SceneBuild BuildSceneFromText(World& world, const std::string& text, const std::string& fileLabel);

// A file of shared templates (what a scene's `include` names) checked on its own: its includes,
// its keys and its template names; the templates themselves are checked where a scene uses them.
// Returns an error, empty when it reads.
std::string CheckTemplateFile(World& world, const std::string& file);
// Whether a parsed file holds templates to include rather than a scene: no objects, and
// templates or includes.
bool IsTemplateFile(const Node& doc);

// The build list: "scenes: [{name: N, file: F}, ...]", files relative to the list's folder.
// Returns an error text, empty on success.
std::string ReadBuildList(const std::string& file,
                          std::vector<std::pair<std::string, std::string>>& out);

}  // namespace eng
