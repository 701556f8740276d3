// The world: the scene tree (engine/core/SceneTree.h) with the services behaviours reach through
// their component (store, input, application, settings), the frame loop and the scene switch.
// Services of layers above the world (physics, the model library) are per-world caches, made on
// first use; physics steps through the fixed-step hook. Everything runs on one thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/SceneTree.h"
#include "engine/store/KeyValueStore.h"

namespace eng {

class Input;
class Application;
class Settings;
class SceneSwitch;

// An asynchronous scene load: built at once, activated at the end of a frame once allowed.
struct AsyncLoad {
  std::string scene;
  bool allowActivation = true;
  bool isDone = false;
  float progress = 0.0f;  // 0.9 while activation is held back, 1 when done
};

class World : public SceneTree {
 public:
  World(Registry& registry, std::unique_ptr<KeyValueStore> store);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  KeyValueStore& store() { return *store_; }
  Input& input() { return *input_; }
  Application& app() { return *app_; }
  Settings& settings() { return *settings_; }
  // A per-world cache of a layer above the world (physics, the model library), made from the
  // world on first use and dropped with it.
  template <class T>
  T& Cache() {
    std::shared_ptr<void>& slot = caches_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>(*this);
    return *static_cast<T*>(slot.get());
  }
  // Runs after each fixed step's OnStep hooks, in the order added, for the world's life.
  void AddFixedStep(std::function<void()> step) { fixedSteps_.push_back(std::move(step)); }

  // ---- frames ----
  void RunFrame(double realStep);
  // Set by the application's quit; the runner stops when it reads true.
  bool quitRequested() const;
  void RequestQuit() { quitRequested_ = true; }

  // ---- scenes (see SceneSwitch) ----
  // Scene files by name, in build order; the scene loader reads them.
  void SetBuildList(std::vector<std::pair<std::string, std::string>> nameAndFile);
  const std::vector<std::pair<std::string, std::string>>& buildList() const;
  int BuildIndexOf(const std::string& name) const;
  int BuildIndexOfFile(const std::string& path) const;
  // Takes effect at the end of the frame. Unknown names and indexes are logged and ignored.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  void LoadSceneFile(const std::string& path);  // a scene outside the build list
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  // Loads at once, outside any frame (start-up and tests). Returns false (logged) on error.
  bool LoadSceneNow(const std::string& nameOrPath);
  // Loads wait for their scene's files until `ready` says they are there (SceneSwitch).
  void SetSceneFilesReady(std::function<bool(const std::string& file)> ready);
  const std::string& activeSceneName() const;
  int activeSceneIndex() const;
  const std::string& activeSceneFile() const;  // empty before the first scene

 private:
  friend class SceneSwitch;
  void RunPhysics();

  bool quitRequested_ = false;
  bool physicsBehindLogged_ = false;  // the dropped-steps line is written once
  std::vector<std::function<void()>> fixedSteps_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Application> app_;
  std::unique_ptr<SceneSwitch> scenes_;
  // Last, so they go before the services they may hold on to.
  std::unordered_map<std::type_index, std::shared_ptr<void>> caches_;
};

}  // namespace eng
