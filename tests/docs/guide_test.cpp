// The "write a behaviour" guide works as written: its code is the example compiled here, and its
// scene and script, run through the headless runner with that class, pass; the refusal it shows
// is the loader's.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "player/runner/Runner.h"
#include "tests/docs/Lantern.h"
#include "tests/support/Support.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fenced blocks of a markdown text, by their info string, in order.
std::map<std::string, std::vector<std::string>> Blocks(const std::string& text) {
  std::map<std::string, std::vector<std::string>> out;
  std::istringstream in(text);
  std::string line, kind, body;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("```", 0) == 0) {
      if (inside) {
        out[kind].push_back(body);
      } else {
        kind = line.substr(3);
        body.clear();
      }
      inside = !inside;
    } else if (inside) {
      body += line + "\n";
    }
  }
  return out;
}

class Guide : public testing::Test {
 protected:
  Guide() : blocks(Blocks(ReadFile(std::string(FD_SOURCE_DIR) + "/docs/write-a-behaviour.md"))) {}

  // Runs the script on the scene with the guide's class; returns the exit code.
  int Run(const std::string& scene, const std::string& script) {
    runner::Options o;
    o.headless = true;
    o.quiet = true;
    o.scenesDir = dir.File("none");
    o.sceneFile = dir.Write("lantern.yaml", scene);
    o.store = ":memory:";
    o.script = dir.File("lantern.play");
    o.scriptText = script;
    o.moreClasses = guide::RegisterLantern;
    runner::Runner r(o, out, err);
    return r.Run();
  }

  std::map<std::string, std::vector<std::string>> blocks;
  support::TempDir dir;
  std::ostringstream out, err;
};

TEST_F(Guide, ShowsTheCodeThatIsBuilt) {
  const std::string source = ReadFile(std::string(FD_SOURCE_DIR) + "/tests/docs/Lantern.h");
  ASSERT_EQ(blocks["cpp"].size(), 2u);
  for (const std::string& code : blocks["cpp"])
    EXPECT_NE(source.find(code), std::string::npos) << "the guide's code differs:\n" << code;
}

TEST_F(Guide, ItsScriptPassesOnItsScene) {
  ASSERT_EQ(blocks["yaml"].size(), 1u);
  ASSERT_EQ(blocks["play"].size(), 1u);
  EXPECT_EQ(Run(blocks["yaml"][0], blocks["play"][0]), runner::kExitOk) << err.str();
}

TEST_F(Guide, ASceneWithoutTheLightIsRefusedAsShown) {
  std::string scene = blocks["yaml"].at(0);
  const std::string light = "        light: Lamp/Light\n";
  ASSERT_NE(scene.find(light), std::string::npos);
  scene.erase(scene.find(light), light.size());
  EXPECT_NE(Run(scene, "expect scene Lantern\n"), runner::kExitOk);
  ASSERT_EQ(blocks["text"].size(), 1u);
  EXPECT_NE(err.str().find(blocks["text"][0]), std::string::npos) << err.str();
}

}  // namespace
