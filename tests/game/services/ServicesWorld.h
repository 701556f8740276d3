// A small world for the service tests: engine and game classes, an in-memory store, scenes
// written to temporary files so they can be loaded (and loaded again) by name.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Settings.h"
#include "engine/classes/EngineClasses.h"
#include "engine/core/Registry.h"
#include "engine/sdk/Sdk.h"
#include "engine/world/World.h"
#include "game/registration.h"
#include "game/services/Cross_promotion.h"
#include "game/services/FacebookInterstitial.h"
#include "game/services/RewardedVideo.h"
#include "game/services/ShareGame.h"
#include "game/services/ZantivAds.h"
#include "game/state/GameConfiguration.h"
#include "tests/support/Support.h"

namespace svc_test {

constexpr double kFrame = 1.0 / 60;

class ServicesWorld : public testing::Test {
 protected:
  ServicesWorld() {
    support::RegisterClasses(reg);
    Fresh();
  }

  // A new world with every class-level variable back at its default (for table cases).
  void Fresh() {
    world.reset();
    world = support::MakeWorld(reg);
  }

  // Scenes by name, in build order; each is written to a file of its own.
  void Scenes(const std::vector<std::pair<std::string, std::string>>& scenes) {
    std::vector<std::pair<std::string, std::string>> list;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    for (const auto& [name, yaml] : scenes) {
      std::string file =
          testing::TempDir() + info->test_suite_name() + "_" + info->name() + "_" + name + ".yaml";
      std::ofstream(file) << yaml;
      list.emplace_back(name, file);
    }
    world->SetBuildList(list);
  }
  // One scene, loaded at once and started.
  void Load(const std::string& yaml) {
    Scenes({{"Fixture", yaml}});
    ASSERT_TRUE(world->LoadSceneNow("Fixture"));
    Frames(1);
  }
  void LoadByName(const std::string& name) {
    world->LoadScene(name);
    Frames(2);
  }
  void Frames(int n) { support::RunFrames(*world, n, kFrame); }
  void Seconds(double s) { support::RunSeconds(*world, s, kFrame); }
  void Set(const std::string& key, const std::string& value) { world->settings().Set(key, value); }
  eng::SdkRuntime& Sdk() { return eng::SdkRuntime::Of(*world); }
  bool Logged(const std::string& line) const { return world->log().Seen(line); }
  int Coins() const { return world->store().GetInt("Coins"); }
  template <class T>
  T* Find(const std::string& path) {
    eng::SceneObject* o = world->Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  eng::Registry reg;
  std::unique_ptr<eng::World> world;
};

}  // namespace svc_test
