// A world with the game's classes and the mission framework's fixture scenes in its build list:
// "MainMenu" is the framework menu, "GamePlay" its five-level gameplay scene, "Objectives" the
// objective display.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/app/Settings.h"
#include "engine/classes/EngineClasses.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/frontend/ItemSelectionManager.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MainMenuController.h"
#include "game/missions/GameManager.h"
#include "game/missions/GlobalScripts.h"
#include "game/missions/ObjectiveHandler_SG4.h"
#include "game/missions/SoundManager.h"
#include "game/missions/UiController.h"
#include "game/registration.h"
#include "game/services/RewardedVideo.h"
#include "game/services/ShareGame.h"
#include "game/services/ZantivAds.h"
#include "game/state/GameConfiguration.h"
#include "tests/support/Support.h"

namespace missions_test {

inline const std::string kDir = std::string(FD_SOURCE_DIR) + "/tests/game/missions/";
constexpr double kFrame = 1.0 / 60;

class MissionsWorld : public testing::Test {
 public:
  MissionsWorld() {
    support::RegisterClasses(reg);
    Fresh();
  }

  // A new world and store, every class-level variable at its default (for table cases).
  void Fresh() {
    world.reset();
    world = support::MakeWorld(reg);
    world->SetBuildList({{"MainMenu", kDir + "FrameworkMenu.yaml"},
                         {"GamePlay", kDir + "FrameworkLevels.yaml"},
                         {"Objectives", kDir + "Objectives.yaml"}});
  }

  // Loads a scene and runs its first frame (the starts).
  void Load(const std::string& name) {
    ASSERT_TRUE(world->LoadSceneNow(name));
    Frames(1);
  }
  // A scene written here, loaded and started.
  void LoadText(const std::string& yaml) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string file =
        testing::TempDir() + "missions_" + info->test_suite_name() + "_" + info->name() + ".yaml";
    std::ofstream(file) << yaml;
    ASSERT_TRUE(world->LoadSceneNow(file)) << LastLog();
    Frames(1);
  }

  // Bad scene data is refused by the loader with the field named, or loads and is reported in
  // the log by the class itself; either way nothing crashes. Returns whether it loaded.
  bool LoadBad(const std::string& yaml, const std::string& report) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string file =
        testing::TempDir() + "missions_" + info->test_suite_name() + "_" + info->name() + ".yaml";
    std::ofstream(file) << yaml;
    const std::size_t before = world->log().lines().size();
    if (!world->LoadSceneNow(file)) {
      bool named = false;
      for (std::size_t i = before; i < world->log().lines().size(); ++i)
        named = named || world->log().lines()[i].text.find(report) != std::string::npos;
      EXPECT_TRUE(named) << "refused without naming " << report << ": " << LastLog();
      return false;
    }
    Frames(1);
    EXPECT_TRUE(Logged(report)) << LastLog();
    return true;
  }

  void Frames(int n) { support::RunFrames(*world, n, kFrame); }
  void Seconds(double s) { support::RunSeconds(*world, s, kFrame); }

  eng::SceneObject& Obj(std::string_view path) {
    std::string_view root = path.substr(0, path.find('/'));
    for (auto& r : world->roots())
      if (r->name() == root) {
        if (root.size() == path.size()) return *r;
        if (eng::SceneObject* o = r->FindChild(path.substr(root.size() + 1))) return *o;
      }
    throw std::runtime_error("no object " + std::string(path));
  }
  bool Exists(std::string_view path) {
    try {
      Obj(path);
      return true;
    } catch (const std::runtime_error&) {
      return false;
    }
  }
  template <class T>
  T& Comp(std::string_view path) {
    T* c = Obj(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + std::string(path));
    return *c;
  }
  bool Active(std::string_view path) { return Obj(path).activeInHierarchy(); }
  bool Click(std::string_view path) { return Comp<eng::Button>(path).Click(); }

  int Key(const std::string& key) { return world->store().GetInt(key, 0); }
  void SetKey(const std::string& key, int v) { world->store().SetInt(key, v); }
  // Some log line contains the text.
  bool Logged(const std::string& text) const {
    for (const auto& line : world->log().lines())
      if (line.text.find(text) != std::string::npos) return true;
    return false;
  }
  std::string LastLog() const {
    return world->log().lines().empty() ? "" : world->log().lines().back().text;
  }
  eng::SdkRuntime& Sdk() { return eng::SdkRuntime::Of(*world); }

  eng::Registry reg;
  std::unique_ptr<eng::World> world;
};

}  // namespace missions_test
