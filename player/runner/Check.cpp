/*
 * Runs the .yaml files under a folder through the engine's own loaders and prints each mistake
 * with its file and line. CheckFolder reads the settings first, builds one world with them, and
 * then treats each remaining file by its kind: build list, template file or scene. Mistakes go
 * through Report, which adds to one shared count. That count decides the summary and the result: 0
 * for no errors, 1 for some, while 2 means the path is not a folder.
 */
#include "player/runner/Check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/core/Yaml.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/KeyValueStore.h"
#include "engine/world/World.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// "file:line: rest" becomes "file:line: error: rest"; a message without a line names the file.
void Report(std::ostream& out, const std::string& file, const std::string& message, int& errors) {
  // A message may hold several lines; each one that is not empty counts as an error of its own.
  std::istringstream lines(message);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    ++errors;
    if (line.rfind(file + ":", 0) == 0) {
      const std::size_t afterLine = line.find(": ", file.size() + 1);
      const std::string where = line.substr(0, afterLine);
      const bool numbered = afterLine != std::string::npos &&
                            std::all_of(where.begin() + static_cast<long>(file.size()) + 1,
                                        where.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (numbered) {
        out << where << ": error: " << line.substr(afterLine + 2) << "\n";
        continue;
      }
    }
    out << file << ":1: error: " << line << "\n";
  }
}

// The first line of a file that holds `text`, for messages about what a list names.
int LineOf(const std::string& file, const std::string& text) {
  std::ifstream in(file);
  int n = 1;
  for (std::string line; std::getline(in, line); ++n)
    if (line.find(text) != std::string::npos) return n;
  return 1;
}

std::vector<fs::path> YamlFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".yaml") files.push_back(it->path());
  }
  // The directory walk has no fixed order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// A file of templates only (`include` and `templates`) is read as a scene that includes it would
// read it; its mistakes are reported at its own lines, not at the include's. Templates that no
// instance uses are checked for their structure only, as the loader does.
void CheckTemplateFile(eng::World& world, const fs::path& f, std::ostream& out, int& errors) {
  const std::string file = f.string();
  // For `x/t.yaml` the label is `x/.check-t.yaml`: a scene name in the same folder, because the
  // include below gives the bare file name. The scene exists only as text and is not written to
  // disk.
  const std::string label = (f.parent_path() / (".check-" + f.filename().string())).string();
  const std::string text = "include: [" + f.filename().string() + "]\nobjects: []\n";
  eng::SceneBuild b =
      eng::BuildSceneFromText(world, world.settings(), text, label, world.app().assetsFolder());
  for (const std::string& note : b.notes) Report(out, file, note, errors);
  if (b.ok) return;
  std::istringstream lines(b.error);
  for (std::string line; std::getline(lines, line);) {
    // Cuts off what stands before the last mention of the file, such as the include's own place:
    // "x/.check-t.yaml:1: x/t.yaml:4: bad" becomes "x/t.yaml:4: bad".
    const std::size_t at = line.rfind(file + ":");
    Report(out, file, at == std::string::npos ? line : line.substr(at), errors);
  }
}

}  // namespace

std::string AssetsBeside(const std::string& scenesDir) {
  fs::path scenes = fs::path(scenesDir).lexically_normal();
  // A trailing slash leaves an empty file name; with it dropped, `game/scenes/` and `game/scenes`
  // both give `game/assets`.
  if (!scenes.has_filename()) scenes = scenes.parent_path();
  return (scenes.parent_path() / "assets").string();
}

int CheckFolder(const std::string& dir, eng::Registry& registry, std::ostream& out) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    out << dir << ": error: not a folder\n";
    return 2;
  }
  int errors = 0;
  const std::vector<fs::path> files = YamlFiles(dir);

  // Scenes read the folder's settings, as the game does.
  eng::Settings settings;
  const fs::path settingsFile = fs::path(dir) / "settings.yaml";
  // A settings.yaml in a subfolder is checked too, but only the one directly in the folder is used
  // for the scenes. If that one fails to load, the default settings stay.
  for (const fs::path& f : files) {
    if (f.filename() != "settings.yaml") continue;
    eng::Settings own;
    if (std::string e = own.LoadFile(f.string()); !e.empty())
      Report(out, f.string(), e, errors);
    else if (f == settingsFile)
      settings = own;
  }

  eng::World world(registry, std::make_unique<eng::KeyValueStore>(":memory:"));
  world.log().SetSink({});
  world.settings() = settings;
  world.app().SetAssetsFolder(AssetsBeside(dir));
  for (const fs::path& f : files) {
    const std::string file = f.string();
    if (f.filename() == "settings.yaml") continue;
    if (f.filename() == "build.yaml") {
      std::vector<std::pair<std::string, std::string>> build;
      if (std::string e = eng::ReadBuildList(file, build); !e.empty()) {
        Report(out, file, e, errors);
        continue;
      }
      for (const auto& [name, sceneFile] : build) {
        if (fs::is_regular_file(sceneFile, ec)) continue;  // the list's folder already joined
        // `sceneFile` already carries the list's folder, which the list itself does not spell out,
        // so LineOf searches for the bare file name.
        const std::string written = fs::path(sceneFile).filename().string();
        Report(out, file,
               file + ":" + std::to_string(LineOf(file, written)) + ": scene '" + name +
                   "': no file '" + written + "'",
               errors);
      }
      continue;
    }
    eng::Node doc;
    if (std::string e = eng::LoadYamlFile(file, eng::YamlLimits{}, doc); !e.empty()) {
      Report(out, file, e, errors);
      continue;
    }
    // A map with `templates` or `include` but no `objects` is not a scene by itself. Everything
    // else, even a document that is not a map, goes to the scene builder.
    if (doc.IsMap() && !doc.Find("objects") && (doc.Find("templates") || doc.Find("include"))) {
      CheckTemplateFile(world, f, out, errors);
      continue;
    }
    eng::SceneBuild b = eng::BuildScene(world, world.settings(), file, world.app().assetsFolder());
    if (!b.ok) Report(out, file, b.error, errors);
    // Notes count as errors as well, so a scene that builds can still make the check fail.
    for (const std::string& note : b.notes) Report(out, file, note, errors);
  }
  out << "checked " << files.size() << " file" << (files.size() == 1 ? "" : "s") << " in " << dir
      << ": "
      << (errors ? std::to_string(errors) + " error" + (errors == 1 ? "" : "s") : "no errors")
      << "\n";
  return errors ? 1 : 0;
}

}  // namespace runner
