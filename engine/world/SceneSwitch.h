// Scene loading for the world: the build list, loads asked for by name, index or file (taken at
// the end of the frame), asynchronous loads held back until allowed, and the switch itself. A
// scene is built in full before the old one goes; a broken file leaves the running scene as it
// was.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class World;
struct AsyncLoad;
struct SceneBuild;

class SceneSwitch {
 public:
  explicit SceneSwitch(World& world) : world_(world) {}
  SceneSwitch(const SceneSwitch&) = delete;
  SceneSwitch& operator=(const SceneSwitch&) = delete;

  void SetBuildList(std::vector<std::pair<std::string, std::string>> nameAndFile);
  const std::vector<std::pair<std::string, std::string>>& buildList() const { return buildList_; }
  int BuildIndexOf(const std::string& name) const;
  // A path that names a file of the build list loads that scene, with its index and name.
  int BuildIndexOfFile(const std::string& path) const;

  void Load(const std::string& name);
  void Load(int buildIndex);
  void LoadFile(const std::string& path);
  std::shared_ptr<AsyncLoad> LoadAsync(const std::string& name);
  bool LoadNow(const std::string& nameOrPath) { return Switch(nameOrPath, nullptr); }
  // The frame's last phase: a requested load, else the first held load now allowed.
  void RunPending();

  // Where a scene's files arrive later than its scene file (the page fetches each scene's models
  // and pictures), a load waits until `ready(file)` says they are there: the running scene goes
  // on meanwhile, its loading screen showing. It is asked when the load is requested, so the
  // fetch starts then, and at every frame's end until it says yes. None: loads never wait.
  void SetFilesReady(std::function<bool(const std::string& file)> ready) {
    ready_ = std::move(ready);
  }

  const std::string& activeName() const { return name_; }
  int activeIndex() const { return index_; }
  const std::string& activeFile() const { return file_; }

 private:
  struct Pending {
    std::string nameOrPath;
    std::shared_ptr<AsyncLoad> async;
    std::shared_ptr<SceneBuild> built;  // asynchronous loads are built when asked for
  };

  std::string FileOf(const std::string& name) const;
  std::string FileToLoad(const std::string& nameOrPath) const;
  bool Ready(const std::string& nameOrPath) const;
  bool Switch(const std::string& nameOrPath, SceneBuild* prebuilt);

  World& world_;
  std::vector<std::pair<std::string, std::string>> buildList_;
  std::string name_;
  int index_ = -1;
  std::string file_;  // the active scene's file
  std::optional<Pending> pending_;
  std::vector<Pending> held_;
  std::function<bool(const std::string&)> ready_;
};

}  // namespace eng
