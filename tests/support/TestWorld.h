// Test support: a world on a registry of the engine's classes plus the probes, scenes written
// inline and loaded from a private temp folder, and readers for the probes' notes.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/app/Application.h"
#include "engine/classes/EngineClasses.h"
#include "engine/core/Registry.h"
#include "engine/world/World.h"
#include "tests/support/Probe.h"
#include "tests/support/Support.h"
#include "tests/support/TestModels.h"

namespace probe {

using support::TempDir;

// A world on the engine's classes and the probes.
struct TestWorld {
  eng::Registry reg;
  std::unique_ptr<eng::World> made;
  eng::World& world;
  TempDir dir;

  TestWorld() : reg(MakeRegistry()), made(support::MakeWorld(reg)), world(*made) {}

  static eng::Registry MakeRegistry() {
    eng::Registry r;
    support::RegisterClasses(r, /*withGame=*/false);
    RegisterProbeClasses(r);
    return r;
  }

  // Writes the scene to "<name>.yaml" and loads it at once.
  bool Load(const std::string& name, const std::string& yaml) {
    return world.LoadSceneNow(dir.Write(name + ".yaml", yaml));
  }
  // Registers the scenes as the build list, in order.
  void Build(const std::vector<std::pair<std::string, std::string>>& nameAndYaml) {
    std::vector<std::pair<std::string, std::string>> list;
    for (auto& [n, y] : nameAndYaml) list.emplace_back(n, dir.Write(n + ".yaml", y));
    world.SetBuildList(list);
  }
  void Frames(int n) { support::RunFrames(world, n); }
  eng::SceneObject& Obj(const std::string& path) { return support::ObjectAt(world, path); }
  Probe& P(const std::string& path) { return *Obj(path).GetComponent<Probe>(); }

  // Probe notes since the last call, without the "@".
  std::vector<std::string> Notes() {
    std::vector<std::string> out;
    const auto& lines = world.log().lines();
    for (; seen_ < lines.size(); ++seen_)
      if (lines[seen_].text.rfind('@', 0) == 0) out.push_back(lines[seen_].text.substr(1));
    return out;
  }
  // Notes that start with the given text.
  std::vector<std::string> Notes(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& n : Notes())
      if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
  }
  bool Logged(const std::string& part, eng::Log::Kind kind) {
    for (auto& l : world.log().lines())
      if (l.kind == kind && l.text.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  std::size_t seen_ = 0;
};

// A world whose assets folder holds the test models (tests/support/TestModels), the scene loaded
// and one frame run.
struct ModelWorld : TestWorld {
  explicit ModelWorld(const std::string& yaml) {
    std::filesystem::create_directories(dir.File("assets"));
    testmodels::WriteAll(dir.File("assets"));
    world.app().SetAssetsFolder(dir.File("assets"));
    EXPECT_TRUE(Load("S", yaml));
    Frames(1);
  }
};

}  // namespace probe
