// What the game's test worlds share: the engine's and the game's classes, a world on an
// in-memory store (or a given one), frames and seconds at the fixed step, objects and components
// by path, the store's whole numbers, the log, and scene files in a folder of the test's own.
// Each fixture adds its build list and its own ways of loading.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/sdk/Sdk.h"
#include "engine/world/World.h"
#include "tests/support/Support.h"

namespace support {

class GameWorld : public testing::Test {
 public:
  GameWorld() {
    RegisterClasses(reg);
    Fresh();
  }

  // A new world with every class-level variable back at its default, as after a restart of the
  // game; on the given store, or a new one in memory.
  void Fresh(std::unique_ptr<eng::KeyValueStore> store = nullptr) {
    world.reset();
    world = MakeWorld(reg, std::move(store));
  }

  void Frames(int n) { RunFrames(*world, n); }
  void Seconds(double s) { RunSeconds(*world, s); }

  // Objects by path from a root, inactive ones included; a missing one fails the test.
  eng::SceneObject& Obj(std::string_view path) { return ObjectAt(*world, path); }
  template <class T>
  T& Comp(std::string_view path) {
    T* c = Obj(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + std::string(path));
    return *c;
  }

  int Key(const std::string& key) { return world->store().GetInt(key, 0); }
  void SetKey(const std::string& key, int v) { world->store().SetInt(key, v); }

  // Some log line holds the text; LoggedLine: some line is the text.
  bool Logged(std::string_view part) const {
    for (const auto& line : world->log().lines())
      if (line.text.find(part) != std::string::npos) return true;
    return false;
  }
  bool LoggedLine(const std::string& text) const { return world->log().Seen(text); }
  std::string LastLog() const {
    return world->log().lines().empty() ? "" : world->log().lines().back().text;
  }
  std::string LastError() const { return support::LastError(*world); }
  eng::SdkRuntime& Sdk() { return eng::SdkRuntime::Of(*world); }

  eng::Registry reg;
  std::unique_ptr<eng::World> world;
  TempDir dir;  // the scene files a test writes
};

}  // namespace support
