/*
 * Reloads a scene file while the game runs, by a direct call and through the file watch. Edited
 * drives ReloadActiveScene by hand after each save; Watched lets the runner's own loop notice the
 * save and reads the outcome from the log. Either way the new file replaces the scene, while the
 * player's place and class state carry over, and a file that does not load leaves the running
 * scene as it was, with an error giving file and line. FileWatch is also tested alone: it reports
 * a change only on the look after the one that first met it.
 */
#include "player/runner/Reload.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/gameplay/Game_Controller.h"
#include "player/runner/FileWatch.h"
#include "player/runner/Runner.h"
#include "tests/support/Support.h"

using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

const std::string kSource = FD_SOURCE_DIR;

// The sign is pasted into a one-line mapping as it stands, so text with characters special to YAML
// has to bring its own quotes, as the "${setting:sign.text}" caller does.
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
    file = dir.File("level.yaml");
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
    // A few frames run first, so a reload meets a scene in play and not one just loaded.
    for (int i = 0; i < 3; ++i) r->Advance();
  }
  // The stream is a temporary and closes at the end of the statement, so the whole text is in the
  // file before the caller reloads.
  void Save(const std::string& text) const { std::ofstream(file, std::ios::trunc) << text; }
  eng::World& world() const { return *r->world(); }
  // Finds the object anew each time, because a reload replaces the scene's objects and an old
  // pointer would dangle.
  std::string sign() const {
    eng::SceneObject* o = world().FindPath("Sign");
    return o ? o->GetComponent<eng::Label>()->text : "(none)";
  }

  support::TempDir dir;
  std::string file;
  std::ostringstream out, err;
  std::unique_ptr<runner::Runner> r;
};

// The saved file puts the player at 9, 9, 9 and the camera at 0, 5, -10, but both must stay where
// play had moved them. The sign's text and the new Tree, which play did not touch, come from the
// file.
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
  // The misspelt "txt" stands on the third line of the saved text, so the error has to point
  // there.
  EXPECT_THAT(error, HasSubstr(e.file + ":3:"));
  EXPECT_THAT(error, HasSubstr("txt"));
  // The old sign and the moved player show that the scene was not partly replaced before the error
  // was found.
  EXPECT_EQ(e.sign(), "Old");
  EXPECT_EQ(e.world().FindPath("Player")->transform().position(), glm::vec3(3, 0, 4));
  EXPECT_TRUE(e.r->Advance());

  // Mended, it loads.
  e.Save(Scene("Fixed", "[0, 0, 0]"));
  EXPECT_EQ(runner::ReloadActiveScene(e.world()), "");
  EXPECT_EQ(e.sign(), "Fixed");
}

}  // namespace

namespace {

// A folder of its own per test and process, removed after.
struct Folder {
  // TempDir is asked for the path of a file, and the folder is that path's parent.
  Folder() : path(fs::path(dir.File("x")).parent_path()) {}
  std::string Write(const std::string& name, const std::string& text) const {
    return dir.Write(name, text);
  }
  // Must stay declared before path, which is computed from it; members are initialised in this
  // order.
  support::TempDir dir;
  fs::path path;
};

TEST(FileWatch, ReportsASaveOnceItSettlesAndAFileThatComesOrGoes) {
  Folder f;
  const std::string a = f.Write("a.yaml", "one");
  runner::FileWatch watch({f.path.string()});
  // A file that was there when the watch began is the starting point and not a change.
  EXPECT_TRUE(watch.Look().empty());

  f.Write("a.yaml", "one two");  // being written: held back once
  EXPECT_TRUE(watch.Look().empty());
  // The second look finds the file unchanged since the first and reports it, once; the look after
  // that is empty again.
  EXPECT_EQ(watch.Look(), std::vector<std::string>{a});
  EXPECT_TRUE(watch.Look().empty());

  const std::string b = f.Write("b.yaml", "new");
  fs::remove(a);
  // This look meets both changes and holds them back, so its result is not needed. The next one
  // gives the removed a.yaml and the new b.yaml together.
  watch.Look();
  EXPECT_EQ(watch.Look(), (std::vector<std::string>{a, b}));
}

// The windowed player's loop: --watch looks for saves between frames, twenty times a second.
struct Watched {
  // Keeps only a reference to the folder, so the Folder has to outlive this object. The scene and
  // settings files must be written before it is made, because Start() loads them here.
  explicit Watched(const Folder& f) : folder(f) {
    runner::Options o;
    o.headless = true;
    o.quiet = true;
    o.scenesDir = f.path.string();
    o.sceneFile = (f.path / "Level.yaml").string();
    o.store = ":memory:";
    o.runSeconds = 3600;
    o.watch = true;
    r = std::make_unique<runner::Runner>(o, out, err);
    EXPECT_TRUE(r->Start());
  }
  // Frames until the log says the scene reloaded or could not (real time passes between them).
  // (Two seconds at most: the watch looks every 50 ms.)
  std::string FramesUntilReload(int limit = 400) {
    // Lines logged before this call are skipped, so an earlier reload cannot answer for the save
    // being waited for.
    const std::size_t before = r->world()->log().lines().size();
    for (int i = 0; i < limit; ++i) {
      r->Advance();
      const auto& lines = r->world()->log().lines();
      for (std::size_t k = before; k < lines.size(); ++k)
        if (lines[k].text.rfind("reload", 0) == 0) return lines[k].text;
      // The watch goes by real time, so the loop has to let some pass: 400 rounds of 5 ms make the
      // two seconds, and about ten rounds fit between two looks.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return "(no reload)";
  }
  std::string sign() const {
    eng::SceneObject* o = r->world()->FindPath("Sign");
    return o ? o->GetComponent<eng::Label>()->text : "(none)";
  }
  const Folder& folder;
  std::ostringstream out, err;
  std::unique_ptr<runner::Runner> r;
};

TEST(Watch, ASavedSceneOrSettingReloadsAndABrokenOneKeepsTheLastGoodScene) {
  Folder f;
  f.Write("settings.yaml", "sign:\n  text: Hello\n");
  f.Write("build.yaml", "scenes:\n  - {name: Other, file: Other.yaml}\n");
  f.Write("Other.yaml", "objects: []\n");
  const std::string level = f.Write("Level.yaml", Scene("\"${setting:sign.text}\"", "[0, 0, 0]"));
  Watched w(f);
  EXPECT_EQ(w.sign(), "Hello");
  w.r->world()->FindPath("Player")->transform().SetPosition({2, 0, 2});

  f.Write("settings.yaml", "sign:\n  text: Welcome\n");
  // Only the settings file was saved, yet the scene is what reloads, since its sign takes its text
  // from the setting.
  EXPECT_EQ(w.FramesUntilReload(), "reloaded " + level);
  EXPECT_EQ(w.sign(), "Welcome");
  EXPECT_EQ(w.r->world()->FindPath("Player")->transform().position(), glm::vec3(2, 0, 2));

  f.Write("Level.yaml", "objects:\n  - {name: Sign, colour: red}\n");
  EXPECT_THAT(w.FramesUntilReload(), HasSubstr("reload: " + level + ":2:"));
  EXPECT_THAT(w.r->reloadError(), HasSubstr(level + ":2:"));
  EXPECT_EQ(w.sign(), "Welcome");

  f.Write("Level.yaml", Scene("Mended", "[0, 0, 0]"));
  EXPECT_EQ(w.FramesUntilReload(), "reloaded " + level);
  // A good save must clear the error as well as replace the scene.
  EXPECT_EQ(w.r->reloadError(), "");
  EXPECT_EQ(w.sign(), "Mended");

  // Another scene of the build list is read when it loads, not reloaded into this one.
  f.Write("Other.yaml", "objects:\n  - {name: Elsewhere}\n");
  // Nothing is expected here, so this wait runs its full two seconds.
  EXPECT_EQ(w.FramesUntilReload(), "(no reload)");
}

}  // namespace
