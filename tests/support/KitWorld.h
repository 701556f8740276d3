// A test fixture for the runtime's own classes: a world without the game, objects made in code
// and components configured before they wake, as the scene loader does.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/Support.h"

namespace support {

class KitWorld : public testing::Test {
 protected:
  KitWorld() {
    RegisterClasses(reg, /*withGame=*/false);
    world = MakeWorld(reg);
  }

  void Run(double seconds) { RunSeconds(*world, seconds); }

  template <class T, class F>
  T& Add(eng::SceneObject& o, F configure) {
    auto c = std::make_unique<T>();
    configure(*c);
    T& ref = *c;
    o.AddComponent(std::move(c), reg.Find(typeid(T)), eng::HooksOf<T>());
    return ref;
  }
  template <class T>
  T& Add(eng::SceneObject& o) {
    return Add<T>(o, [](T&) {});
  }

  eng::Registry reg;
  std::unique_ptr<eng::World> world;
};

}  // namespace support
