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
#include "tests/support/GameWorld.h"

namespace svc_test {

using support::kFrame;

class ServicesWorld : public support::GameWorld {
 protected:
  // Scenes by name, in build order; each is written to a file of its own.
  void Scenes(const std::vector<std::pair<std::string, std::string>>& scenes) {
    std::vector<std::pair<std::string, std::string>> list;
    for (const auto& [name, yaml] : scenes)
      list.emplace_back(name, dir.Write(name + ".yaml", yaml));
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
  void Set(const std::string& key, const std::string& value) { world->settings().Set(key, value); }
  int Coins() const { return world->store().GetInt("Coins"); }
  template <class T>
  T* Find(const std::string& path) {
    eng::SceneObject* o = world->Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
};

}  // namespace svc_test
