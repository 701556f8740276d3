/*
 * Decides which scene the world shows and when the change happens. Load and LoadFile only record a
 * request in `pending_`, and LoadAsync builds its scene at once and parks it in `held_`; the
 * world's scene is replaced when RunPending finds the files ready and calls Switch. There is one
 * pending slot, so a later request replaces an earlier one. `name_`, `index_` and `file_` describe
 * the current scene, with index -1 for one outside the build list.
 */
#include "engine/world/SceneSwitch.h"

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/scene/SceneLoader.h"
#include "engine/world/World.h"

namespace eng {

void SceneSwitch::SetBuildList(std::vector<std::pair<std::string, std::string>> nameAndFile) {
  buildList_ = std::move(nameAndFile);
}

int SceneSwitch::BuildIndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].first == name) return static_cast<int>(i);
  return -1;
}

std::string SceneSwitch::FileOf(const std::string& name) const {
  int i = BuildIndexOf(name);
  return i < 0 ? std::string() : buildList_[static_cast<std::size_t>(i)].second;
}

// Both sides are made canonical so that different spellings of one path match. An entry whose path
// cannot be resolved is passed over.
int SceneSwitch::BuildIndexOfFile(const std::string& path) const {
  std::error_code ec;
  const auto wanted = std::filesystem::weakly_canonical(path, ec);
  if (ec) return -1;
  for (std::size_t i = 0; i < buildList_.size(); ++i) {
    std::error_code e2;
    if (std::filesystem::weakly_canonical(buildList_[i].second, e2) == wanted && !e2)
      return static_cast<int>(i);
  }
  return -1;
}

// A build list name wins over a path; text that matches neither is returned unchanged and taken as
// a file path.
std::string SceneSwitch::FileToLoad(const std::string& nameOrPath) const {
  int index = BuildIndexOf(nameOrPath);
  if (index < 0) index = BuildIndexOfFile(nameOrPath);
  return index >= 0 ? buildList_[static_cast<std::size_t>(index)].second : nameOrPath;
}

bool SceneSwitch::Ready(const std::string& nameOrPath) const {
  // Without a `ready_` callback, everything counts as ready.
  return !ready_ || ready_(FileToLoad(nameOrPath));
}

void SceneSwitch::Load(const std::string& name) {
  // Reloads the current scene by its own name when it came from a file outside the build list.
  if (BuildIndexOf(name) < 0 && name == name_ && index_ == -1 && !file_.empty()) {
    pending_ = Pending{file_, nullptr, nullptr};
    return;
  }
  if (BuildIndexOf(name) < 0) {
    world_.log().Error("scene '" + name + "' is not in the build list");
    return;
  }
  pending_ = Pending{name, nullptr, nullptr};
  Ready(name);  // starts the fetch of its files
}

void SceneSwitch::Load(int buildIndex) {
  // A scene loaded from a file outside the build list has index -1; asking for that index
  // reloads it from its file, so restart-style reloads work there too.
  if (buildIndex == -1 && index_ == -1 && !file_.empty()) {
    pending_ = Pending{file_, nullptr, nullptr};
    return;
  }
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    world_.log().Error("no scene at build index " + std::to_string(buildIndex));
    return;
  }
  pending_ = Pending{buildList_[static_cast<std::size_t>(buildIndex)].first, nullptr, nullptr};
  Ready(pending_->nameOrPath);
}

void SceneSwitch::LoadFile(const std::string& path) {
  pending_ = Pending{path, nullptr, nullptr};
  Ready(path);
}

std::shared_ptr<AsyncLoad> SceneSwitch::LoadAsync(const std::string& name) {
  auto op = std::make_shared<AsyncLoad>();
  op->scene = name;
  if (BuildIndexOf(name) < 0) {
    world_.log().Error("scene '" + name + "' is not in the build list");
    op->isDone = true;
    return op;
  }
  // Built now, so a broken file is reported when the load is asked for, not when it activates.
  auto built = std::make_shared<SceneBuild>(
      BuildScene(world_, world_.settings(), FileOf(name), world_.app().assetsFolder()));
  if (!built->ok) {
    world_.log().Error(built->error);
    op->isDone = true;
    return op;
  }
  for (const std::string& note : built->notes) world_.log().Error(note);
  // Stays at 0.9 until RunPending has made the switch and sets it to 1.
  op->progress = 0.9f;
  held_.push_back(Pending{name, op, built});
  Ready(name);
  return op;
}

void SceneSwitch::RunPending() {
  if (!pending_) {
    // Held loads are looked at only when nothing is pending. The first one allowed to activate is
    // chosen, and while its files are not ready it also blocks those behind it.
    for (auto it = held_.begin(); it != held_.end(); ++it)
      if (it->async->allowActivation) {
        if (!Ready(it->nameOrPath)) return;
        pending_ = std::move(*it);
        held_.erase(it);
        // The erase invalidates `it`, so the loop must end here.
        break;
      }
  }
  if (!pending_ || !Ready(pending_->nameOrPath)) return;
  // The request is moved out and the slot emptied before switching, so a load asked for while
  // Switch runs stays pending for the next call instead of being wiped.
  Pending load = std::move(*pending_);
  pending_.reset();
  Switch(load.nameOrPath, load.built.get());
  if (load.async) {
    load.async->isDone = true;
    load.async->progress = 1.0f;
  }
}

bool SceneSwitch::Switch(const std::string& nameOrPath, SceneBuild* prebuilt) {
  int index = BuildIndexOf(nameOrPath);
  if (index < 0) index = BuildIndexOfFile(nameOrPath);
  const std::string file = FileToLoad(nameOrPath);
  SceneBuild fresh;
  // Built before ClearScene, so a scene that fails to build leaves the current one in place.
  if (!prebuilt) fresh = BuildScene(world_, world_.settings(), file, world_.app().assetsFolder());
  SceneBuild& built = prebuilt ? *prebuilt : fresh;
  if (!built.ok) {
    world_.log().Error(built.error);
    return false;
  }
  // The notes of a prebuilt scene were already logged by LoadAsync.
  if (!prebuilt)
    for (const std::string& note : fresh.notes) world_.log().Error(note);
  world_.ClearScene();
  for (auto& held : held_)
    world_.log().Info("Held load of scene '" + held.nameOrPath + "' dropped by a scene load");
  held_.clear();
  // A scene outside the build list takes the name found in its build, which Load compares against
  // for a reload.
  name_ = index >= 0 ? buildList_[static_cast<std::size_t>(index)].first : built.name;
  index_ = index;
  file_ = file;
  world_.EnterScene(std::move(built.roots));
  return true;
}

}  // namespace eng
