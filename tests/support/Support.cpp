/*
 * Builds quiet worlds for tests, advances them by whole frames, and looks up objects and logged
 * errors. It also gives each test a scratch folder that lives as long as its TempDir object.
 */
#include "tests/support/Support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/classes/EngineClasses.h"
#include "game/registration.h"
#include "player/runner/Script.h"

namespace support {

void RegisterClasses(eng::Registry& registry, bool withGame) {
  eng::RegisterEngineClasses(registry);
  if (withGame) game::RegisterGameClasses(registry);
}

std::unique_ptr<eng::World> MakeWorld(eng::Registry& registry,
                                      std::unique_ptr<eng::KeyValueStore> store) {
  auto world = std::make_unique<eng::World>(registry, std::move(store));
  world->log().SetSink({});
  return world;
}

void RunFrames(eng::World& world, int frames, double step) {
  for (int i = 0; i < frames; ++i) world.RunFrame(step);
}

void RunSeconds(eng::World& world, double seconds, double step) {
  // The count is worked out once, before the first frame runs.
  for (long long i = runner::FramesFor(seconds, step); i > 0; --i) world.RunFrame(step);
}

eng::SceneObject& ObjectAt(const eng::World& world, std::string_view path) {
  if (eng::SceneObject* o = world.FindPath(path, /*activeOnly=*/false)) return *o;
  // Throwing lets callers use the reference without a null check.
  throw std::runtime_error("no object at " + std::string(path));
}

std::string LastError(const eng::World& world) {
  const auto& lines = world.log().lines();
  // Walks backwards, so later lines of other kinds are skipped and the newest error wins.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->kind == eng::Log::Kind::Error) return it->text;
  return {};
}

bool LoggedError(const eng::World& world, std::string_view part) {
  for (const auto& line : world.log().lines())
    if (line.kind == eng::Log::Kind::Error && line.text.find(part) != std::string::npos)
      return true;
  return false;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  // The process id separates test programs running at once, and the counter separates folders
  // within one. The first folder of test "Load/coin" in process 41 is "fd-test-41-Load_coin-1"; a
  // slash left in would nest folders.
  std::string leaf = "fd-test-" + std::to_string(::getpid()) + "-" +
                     (info ? std::string(info->name()) : "x") + "-" + std::to_string(++counter);
  for (char& c : leaf)
    if (c == '/') c = '_';
  const auto dir = std::filesystem::temp_directory_path() / leaf;
  // A reused process id could otherwise bring back an earlier run's files.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  dir_ = dir.string();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(dir_, ec);
}

std::string TempDir::File(const std::string& name) const {
  return (std::filesystem::path(dir_) / name).string();
}

std::string NameOf(const char* what) {
  std::string n;
  // isalnum is undefined for negative char values, hence the cast. "2 coins, no ad" gives
  // "2_coins__no_ad"; texts differing only in punctuation can collide.
  for (const char* p = what; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
}

std::string TempDir::Write(const std::string& name, const std::string& text) const {
  std::string path = File(name);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

}  // namespace support
