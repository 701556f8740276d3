// Scene switching through the build list, survivors, asynchronous loads held back, and the
// key-value store as a world sees it across restarts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/store/KeyValueStore.h"
#include "player/runner/Runner.h"
#include "tests/support/TestWorld.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace probe {
namespace {

// Stay and Old are set up alike: nothing in the text makes Stay a survivor. It outlives a load
// only in a test that calls MarkSurvivesSceneLoads, and is destroyed along with Old otherwise.
const char* kFirst = R"(
objects:
  - name: Stay
    components: [{type: Probe}]
  - name: Old
    components: [{type: Probe}]
)";
const char* kSecond = "objects: [{name: New, components: [{type: Probe}]}]";

// Gives a test a world already running First, with Second at index 1 to switch to. The constructor
// runs one frame and then empties the notes, so the first scene's wake, enable and start don't
// show up in the test's own checks.
struct Scenes : TestWorld {
  Scenes() {
    Build({{"First", kFirst}, {"Second", kSecond}});
    EXPECT_TRUE(world.LoadSceneNow("First"));
    Frames(1);
    Notes();
  }
};

TEST(Scenes, LoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
  Scenes t;
  EXPECT_EQ(t.world.activeSceneName(), "First");
  EXPECT_EQ(t.world.activeSceneIndex(), 0);
  t.world.MarkSurvivesSceneLoads(t.Obj("Stay"));
  eng::ObjectHandle old = t.Obj("Old").handle();
  t.world.LoadScene("Second");
  EXPECT_EQ(t.world.activeSceneName(), "First") << "nothing changes before the frame ends";
  EXPECT_TRUE(old);
  t.Frames(1);
  // The old scene is torn down before the new one wakes, within the same frame. Stay leaves no
  // note, and New's start is held over to the next frame because the load comes at the end of this
  // one.
  EXPECT_THAT(t.Notes(), ElementsAre("Old disable", "Old destroy", "New wake", "New enable"));
  EXPECT_EQ(t.world.activeSceneName(), "Second");
  EXPECT_EQ(t.world.activeSceneIndex(), 1);
  EXPECT_FALSE(old);
  ASSERT_NE(t.world.Find("Stay"), nullptr);
  EXPECT_TRUE(t.world.Find("Stay")->survivesSceneLoads());
  t.Frames(1);
  EXPECT_THAT(t.Notes(), ElementsAre("New start"));

  // Reloading by index builds the scene afresh; the survivor is untouched.
  eng::ObjectHandle first = t.Obj("New").handle();
  // Index 1 is the scene already active, yet the load isn't skipped: New is destroyed and another
  // takes its place, so the handle turns false while Find still succeeds.
  t.world.LoadScene(1);
  t.Frames(1);
  EXPECT_THAT(t.Notes(), ElementsAre("New disable", "New destroy", "New wake", "New enable"));
  EXPECT_FALSE(first);
  EXPECT_NE(t.world.Find("New"), nullptr);
  EXPECT_NE(t.world.Find("Stay"), nullptr);
}

TEST(Scenes, UnknownScenesAndBrokenFilesAreLoggedAndIgnored) {
  Scenes t;
  t.world.LoadScene("Nowhere");
  t.world.LoadScene(7);
  // An index of -1 is an error here, with a build-list scene active. With a loose file active it
  // is what activeSceneIndex returns, and passing it back reloads that file.
  t.world.LoadScene(-1);
  t.Frames(1);
  EXPECT_TRUE(t.Logged("scene 'Nowhere' is not in the build list", eng::Log::Kind::Error));
  EXPECT_TRUE(t.Logged("no scene at build index 7", eng::Log::Kind::Error));
  EXPECT_TRUE(t.Logged("no scene at build index -1", eng::Log::Kind::Error));

  // Replaces the file after the build list was made; the error expected below shows that it is
  // read at load time.
  t.dir.Write("Second.yaml", "objects: [{name: New, components: [{type: Nope}]}]");
  t.world.LoadScene("Second");
  t.Frames(1);
  EXPECT_TRUE(t.Logged("unknown component type 'Nope'", eng::Log::Kind::Error));
  EXPECT_EQ(t.world.activeSceneName(), "First");
  EXPECT_THAT(t.Notes(), IsEmpty()) << "the running scene is left alone";
}

TEST(Scenes, AsynchronousLoadActivatesOnlyOnceAllowed) {
  Scenes t;
  auto op = t.world.LoadSceneAsync("Second");
  op->allowActivation = false;
  t.Frames(10);
  EXPECT_FALSE(op->isDone);
  // A held load stops at 0.9, so waiting for 1.0 would never end while allowActivation is false.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_EQ(t.world.activeSceneName(), "First");
  EXPECT_THAT(t.Notes(), IsEmpty());

  op->allowActivation = true;
  t.Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(t.world.activeSceneName(), "Second");

  // An unknown name still gives an operation, done from the outset without a frame, so code that
  // waits on isDone doesn't hang.
  auto bad = t.world.LoadSceneAsync("Nowhere");
  EXPECT_TRUE(bad->isDone);
  EXPECT_TRUE(t.Logged("scene 'Nowhere' is not in the build list", eng::Log::Kind::Error));
}

// A load whose files have not arrived waits, the running scene going on, and goes at the first
// frame's end after they have; the files are asked for as soon as the load is requested.
TEST(Scenes, LoadsWaitForTheirFiles) {
  for (bool async : {false, true}) {
    Scenes t;
    bool arrived = false;
    std::vector<std::string> asked;
    t.world.SetSceneFilesReady([&](const std::string& file) {
      asked.push_back(std::filesystem::path(file).filename().string());
      return arrived;
    });
    std::shared_ptr<eng::AsyncLoad> op;
    if (async) {
      op = t.world.LoadSceneAsync("Second");
    } else {
      t.world.LoadScene("Second");
    }
    // Checked before any frame has run, so the question must come from the request itself.
    ASSERT_FALSE(asked.empty()) << "async: " << async;
    EXPECT_EQ(asked[0], "Second.yaml");
    t.Frames(5);
    EXPECT_EQ(t.world.activeSceneName(), "First") << "async: " << async;
    EXPECT_THAT(t.Notes(), IsEmpty());
    if (op) {
      EXPECT_FALSE(op->isDone);
    }

    arrived = true;
    t.Frames(1);
    EXPECT_EQ(t.world.activeSceneName(), "Second") << "async: " << async;
    if (op) {
      EXPECT_TRUE(op->isDone);
    }
    // Stay goes too, as this test never marks it as a survivor.
    EXPECT_THAT(t.Notes(), ElementsAre("Stay disable", "Stay destroy", "Old disable", "Old destroy",
                                       "New wake", "New enable"));
  }
}

// Reloads by index or name also work for a scene loaded from a file; a file of the build list
// loads as that scene, with its index and name.
TEST(Scenes, FileScenesReloadAndBuildListFilesKeepTheirIndex) {
  TestWorld t;
  t.Build({{"Menu", "objects: [{name: MenuRoot}]"}, {"Play", "objects: [{name: PlayRoot}]"}});
  // The path is matched to its build-list entry, hence index 1 rather than -1.
  ASSERT_TRUE(t.world.LoadSceneNow(t.dir.File("Play.yaml")));
  EXPECT_EQ(t.world.activeSceneName(), "Play");
  EXPECT_EQ(t.world.activeSceneIndex(), 1);

  ASSERT_TRUE(t.Load("Loose", "objects: [{name: LooseRoot}]"));
  EXPECT_EQ(t.world.activeSceneIndex(), -1);
  for (bool byName : {false, true}) {
    eng::ObjectHandle before = t.world.Find("LooseRoot")->handle();
    if (byName) {
      t.world.LoadScene(t.world.activeSceneName());
    } else {
      t.world.LoadScene(t.world.activeSceneIndex());
    }
    t.Frames(1);
    EXPECT_FALSE(before) << "by name: " << byName;
    ASSERT_NE(t.world.Find("LooseRoot"), nullptr);
    EXPECT_EQ(t.world.activeSceneName(), "Loose");
  }
}

// The store through the start-up path the runner uses: defaults, a value kept across a restart,
// and a damaged file set aside with an error naming both files.
struct RunResult {
  int code;
  std::string out, err;
  std::vector<std::string> errors;
};

// Plays one whole session: the runner is local, so it is gone when this returns. Calls with the
// same directory share prefs.db but no runner, which makes a second call act as a restart.
RunResult RunOnce(const TempDir& dir, const std::string& script) {
  runner::Options o;
  o.headless = true;
  o.quiet = true;
  o.scenesDir = dir.File("no-scenes");
  o.sceneFile = dir.Write("Empty.yaml", "objects: [{name: Root}]");
  o.store = dir.File("prefs.db");
  o.script = "store.play";
  o.scriptText = script;
  std::ostringstream out, err;
  runner::Runner r(o, out, err);
  // Braces evaluate their items left to right, so Run finishes before the streams are read; as
  // function arguments the order wouldn't be certain.
  RunResult res{r.Run(), out.str(), err.str(), {}};
  if (r.world())
    for (auto& l : r.world()->log().lines())
      if (l.kind == eng::Log::Kind::Error) res.errors.push_back(l.text);
  return res;
}

TEST(Store, ThroughTheWorldDefaultsPersistAndDamagedFilesAreSetAside) {
  TempDir dir;
  RunResult first = RunOnce(dir, "setkey coins 41\nexpect key coins 41\n");
  ASSERT_EQ(first.code, 0) << first.err;
  {
    // Opens the file directly to see what was really written; the block closes the store before
    // the next run opens it.
    eng::KeyValueStore s(dir.File("prefs.db"));
    EXPECT_EQ(s.GetInt("coins"), 41);
    EXPECT_EQ(s.GetInt("absent"), 0);
    EXPECT_EQ(s.GetInt("absent", 7), 7);
    EXPECT_FLOAT_EQ(s.GetFloat("absent"), 0.0f);
    EXPECT_EQ(s.GetString("absent"), "");
  }
  // No setkey this time, so 41 can come only from the file.
  RunResult again = RunOnce(dir, "expect key coins 41\n");
  EXPECT_EQ(again.code, 0) << again.err;

  // SQLite gives these names to its write-ahead log and shared memory files. Left behind, they
  // could be read together with the text written below; remove just returns false when one is
  // absent.
  for (const char* suffix : {"-wal", "-shm"})
    std::filesystem::remove(dir.File("prefs.db") + suffix);
  dir.Write("prefs.db", "this is not a store at all, just some text that fills a page");
  RunResult damaged = RunOnce(dir, "frames 1\n");
  EXPECT_EQ(damaged.code, 0) << damaged.err;
  ASSERT_EQ(damaged.errors.size(), 1u);
  EXPECT_THAT(damaged.errors[0], HasSubstr(dir.File("prefs.db") + "\" is damaged"));
  EXPECT_THAT(damaged.errors[0], HasSubstr(dir.File("prefs.db.damaged")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("prefs.db.damaged")));
  eng::KeyValueStore fresh(dir.File("prefs.db"));
  EXPECT_FALSE(fresh.HasKey("coins"));
}

}  // namespace
}  // namespace probe
