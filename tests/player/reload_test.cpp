#include "player/runner/Reload.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "game/gameplay/Game_Controller.h"
#include "player/runner/Runner.h"

using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

const std::string kSource = FD_SOURCE_DIR;

std::string Scene(const std::string& sign, const std::string& playerAt) {
  return "objects:\n"
         "  - {name: Player, tag: Player, position: " +
         playerAt +
         "}\n"
         "  - name: Cam\n"
         "    position: [0, 5, -10]\n"
         "    components: [{type: Camera}]\n"
         "  - name: Sign\n"
         "    components: [{type: Label, text: " +
         sign + "}]\n";
}

struct Edited {
  Edited() {
    file = (fs::temp_directory_path() /
            ("reload-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".yaml"))
               .string();
    Save(Scene("Old", "[0, 0, 0]"));
    runner::Options o;
    o.headless = true;
    o.quiet = true;
    o.scenesDir = kSource + "/scenes";
    o.sceneFile = file;
    o.store = ":memory:";
    o.runSeconds = 60;
    r = std::make_unique<runner::Runner>(o, out, err);
    EXPECT_TRUE(r->Start());
    for (int i = 0; i < 3; ++i) r->Advance();
  }
  ~Edited() { fs::remove(file); }
  void Save(const std::string& text) const { std::ofstream(file, std::ios::trunc) << text; }
  eng::World& world() const { return *r->world(); }
  std::string sign() const {
    eng::SceneObject* o = world().FindPath("Sign");
    return o ? o->GetComponent<eng::Label>()->text : "(none)";
  }

  std::string file;
  std::ostringstream out, err;
  std::unique_ptr<runner::Runner> r;
};

TEST(Reload, TakesTheSavedFileAndKeepsThePlayerCameraAndClassState) {
  Edited e;
  e.world().FindPath("Player")->transform().SetPosition({3, 0, 4});
  e.world().FindPath("Cam")->transform().SetPosition({1, 2, 3});
  game::Game_Controller::isfailed = true;

  // The designer moves the player's start and edits the sign; the scene gains an object.
  e.Save(Scene("New", "[9, 9, 9]") + "  - {name: Tree, position: [5, 0, 5]}\n");
  ASSERT_EQ(runner::ReloadActiveScene(e.world()), "");

  EXPECT_EQ(e.sign(), "New");
  ASSERT_NE(e.world().FindPath("Tree"), nullptr);
  EXPECT_EQ(e.world().FindPath("Player")->transform().position(), glm::vec3(3, 0, 4));
  EXPECT_EQ(e.world().FindPath("Cam")->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(game::Game_Controller::isfailed);
  EXPECT_TRUE(e.r->Advance());
  game::Game_Controller::isfailed = false;
}

TEST(Reload, ABrokenSaveKeepsTheRunningSceneAndSaysWhereAndWhat) {
  Edited e;
  e.world().FindPath("Player")->transform().SetPosition({3, 0, 4});
  e.Save("objects:\n  - name: Sign\n    components: [{type: Label, txt: Oops}]\n");
  const std::string error = runner::ReloadActiveScene(e.world());
  EXPECT_THAT(error, HasSubstr(e.file + ":3:"));
  EXPECT_THAT(error, HasSubstr("txt"));
  EXPECT_EQ(e.sign(), "Old");
  EXPECT_EQ(e.world().FindPath("Player")->transform().position(), glm::vec3(3, 0, 4));
  EXPECT_TRUE(e.r->Advance());

  // Mended, it loads.
  e.Save(Scene("Fixed", "[0, 0, 0]"));
  EXPECT_EQ(runner::ReloadActiveScene(e.world()), "");
  EXPECT_EQ(e.sign(), "Fixed");
}

}  // namespace
