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

#include "engine/core/EngineClasses.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "tests/support/Probe.h"

namespace probe {

// A folder of its own per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = "fd-engine-" + std::to_string(::getpid()) + "-" +
                       (info ? std::string(info->name()) : "x") + "-" + std::to_string(++counter);
    for (char& c : leaf)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() / leaf;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::string path = File(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

 private:
  std::filesystem::path dir_;
};

struct TestWorld {
  eng::Registry reg;
  eng::World world;
  TempDir dir;

  TestWorld() : reg(MakeRegistry()), world(reg, nullptr) {
    world.log().SetSink({});
    Singleton::instance = nullptr;
  }

  static eng::Registry MakeRegistry() {
    eng::Registry r;
    eng::RegisterEngineClasses(r);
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
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60.0);
  }
  eng::SceneObject& Obj(const std::string& path) {
    eng::SceneObject* o = nullptr;
    world.ForEachObject([&](eng::SceneObject& x) {
      if (!o && x.path() == path) o = &x;
    });
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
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

}  // namespace probe
