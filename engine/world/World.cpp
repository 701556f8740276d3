#include "engine/world/World.h"

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/world/SceneSwitch.h"

namespace eng {

namespace {
// 20 s of game time per frame at the default step; beyond that the frame would never end.
constexpr int kMaxPhysicsStepsPerFrame = 1000;
}  // namespace

World::World(Registry& registry, std::unique_ptr<KeyValueStore> store)
    : SceneTree(registry, *this),
      store_(std::move(store)),
      settings_(std::make_unique<Settings>()),
      input_(std::make_unique<Input>()),
      app_(std::make_unique<Application>(log_, *settings_)),
      scenes_(std::make_unique<SceneSwitch>(*this)) {
  if (!store_) store_ = std::make_unique<KeyValueStore>(":memory:");
  registry_.WorldMade(*this);
}

World::~World() {
  Teardown();
  registry_.WorldGone(*this);
}

bool World::quitRequested() const {
  return quitRequested_ || app_->quitRequested();
}

void World::RunFrame(double realStep) {
  if (realStep < 0) realStep = 0;
  ++time_.frameCount;  // (1) time
  time_.unscaledDeltaTime = realStep;
  time_.deltaTime = realStep * time_.timeScale;
  time_.unscaledTime += realStep;
  time_.time += time_.deltaTime;
  store_->BeginFrame();  // the frame's writes land together, at its end

  RunStarts();                                             // (2) pending starts
  RunPhysics();                                            // (3) physics steps and overlap events
  input_->BeginFrame();                                    // (4) input edges of this frame
  RunFrameList(kUpdates, &Component::OnUpdate);            // (5) per-frame updates
  scheduler_->RunDue();                                    // (6) timed calls and resumed routines
  RunFrameList(kAfterUpdates, &Component::OnAfterUpdate);  // (7) after-updates
  // (8) drawing happens outside, between RunFrame calls, from the state left here.
  scheduler_->RunEndOfFrame();  // (9) end-of-frame waits
  RunDestruction();             // (10) destruction, then any scene switch
  scenes_->RunPending();
  CompactLists();
  store_->EndFrame();  // (10) commit the frame's writes before it is drawn
}

void World::RunPhysics() {
  time_.physicsAccumulator += time_.deltaTime;
  for (int steps = 0; time_.physicsAccumulator + kTimeTolerance >= time_.fixedDeltaTime; ++steps) {
    if (steps == kMaxPhysicsStepsPerFrame) {
      if (!physicsBehindLogged_)
        log_.Info("Physics fell behind: more than " + std::to_string(kMaxPhysicsStepsPerFrame) +
                  " steps in one frame; the rest is dropped");
      physicsBehindLogged_ = true;
      time_.physicsAccumulator = 0;
      break;
    }
    time_.physicsAccumulator -= time_.fixedDeltaTime;
    RunFrameList(kSteps, &Component::OnStep);
    for (std::size_t i = 0; i < fixedSteps_.size(); ++i) fixedSteps_[i]();
  }
  if (time_.physicsAccumulator < 0) time_.physicsAccumulator = 0;
}

// ---------------------------------------------------------------------------------------------
// Scenes (the switch decides what loads and when; the tree swaps the objects)

void World::SetBuildList(std::vector<std::pair<std::string, std::string>> nameAndFile) {
  scenes_->SetBuildList(std::move(nameAndFile));
}
const std::vector<std::pair<std::string, std::string>>& World::buildList() const {
  return scenes_->buildList();
}
int World::BuildIndexOf(const std::string& name) const {
  return scenes_->BuildIndexOf(name);
}
int World::BuildIndexOfFile(const std::string& path) const {
  return scenes_->BuildIndexOfFile(path);
}
void World::LoadScene(const std::string& name) {
  scenes_->Load(name);
}
void World::LoadScene(int buildIndex) {
  scenes_->Load(buildIndex);
}
void World::LoadSceneFile(const std::string& path) {
  scenes_->LoadFile(path);
}
std::shared_ptr<AsyncLoad> World::LoadSceneAsync(const std::string& name) {
  return scenes_->LoadAsync(name);
}
bool World::LoadSceneNow(const std::string& nameOrPath) {
  return scenes_->LoadNow(nameOrPath);
}
void World::SetSceneFilesReady(std::function<bool(const std::string&)> ready) {
  scenes_->SetFilesReady(std::move(ready));
}
const std::string& World::activeSceneName() const {
  return scenes_->activeName();
}
int World::activeSceneIndex() const {
  return scenes_->activeIndex();
}
const std::string& World::activeSceneFile() const {
  return scenes_->activeFile();
}

}  // namespace eng
