/*
 * Checks the script runner from parsing to exit code: how script text becomes steps, how those
 * steps act on a world frame by frame, and what is printed when something fails. Parser tests call
 * the parse functions directly with a registry of known classes. Most runner tests build a Play,
 * which runs a whole script inside its constructor and leaves the exit code, the captured output
 * and the final world to be examined. Tests that need other options set up a Runner themselves.
 * Exit codes separate a run that could not begin (kExitUsage) from a script that began and went
 * wrong (kExitFailed).
 */
#include "player/runner/Runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Settings.h"
#include "engine/classes/EngineClasses.h"
#include "engine/core/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/world/World.h"
#include "game/registration.h"
#include "player/runner/Fixtures.h"
#include "player/runner/Script.h"
#include "player/runner/Steps.h"
#include "tests/support/Support.h"

using testing::HasSubstr;

namespace {

// Defined before the two paths below because they are built from it: globals in one source file
// are initialised in the order they are written.
const std::string kSource = FD_SOURCE_DIR;
const std::string kWidgets = kSource + "/tests/engine/scenes/widgets.yaml";
const std::string kCounter = kSource + "/tests/engine/scenes/counter.yaml";

// A script played in-process on a fresh in-memory store, starting in the widgets scene.
struct Play {
  // Runs the script to its end before the constructor returns, so a test only looks at results. A
  // script that fails does not throw here; it shows up in code and err.
  explicit Play(const std::string& script, double step = 1.0 / 60.0,
                const std::string& store = ":memory:") {
    runner::Options o;
    o.headless = true;
    // Keeps ordinary log output away, so tests can compare err with the exact text of a step's
    // failure.
    o.quiet = true;
    o.scenesDir = kSource + "/scenes";
    o.sceneFile = kWidgets;
    o.store = store;
    // Has the run begin with an emptied store, which matters when a test passes a file path
    // instead of the in-memory default.
    o.freshStore = true;
    o.step = step;
    // Serves as the name in messages such as "t.play:3: ..."; the steps themselves come from
    // scriptText.
    o.script = "t.play";
    o.scriptText = script;
    r = std::make_unique<runner::Runner>(o, out, err);
    code = r->Run();
  }
  // Needs a world, and a script with a parse error leaves none, so check code before calling this.
  long long frames() const { return r->world()->time().frameCount; }
  // The path must name an object that exists in the final scene, since the result of the lookup is
  // dereferenced without a check.
  eng::SceneObject& object(const std::string& path) const {
    return *runner::FindPath(*r->world(), path);
  }

  // Declared before r on purpose: members are destroyed in reverse order, so the streams handed to
  // the runner outlive it.
  std::ostringstream out, err;
  std::unique_ptr<runner::Runner> r;
  // Stays -1 until Run() returns, so a value of -1 means that no run was completed.
  int code = -1;
};

// Builds the registry on first use and shares it between calls. It is never deleted, so the
// reference stays valid until the process ends. Engine, game and fixture classes are all
// registered because the parser looks up class, operation and field names while it reads a script.
const eng::Registry& FullRegistry() {
  static const eng::Registry* registry = [] {
    auto* reg = new eng::Registry();
    eng::RegisterEngineClasses(*reg);
    game::RegisterGameClasses(*reg);
    runner::RegisterFixtureClasses(*reg);
    return reg;
  }();
  return *registry;
}

TEST(ScriptParse, ReportsTheFirstBadLineWithItsNumber) {
  struct Case {
    std::string script, error;
  };
  // Several cases sit just past a numeric limit. 1e400 overflows a double and so is not read as a
  // number at all, while 1e39 fits a double but exceeds the largest float, about 3.4e38, and gets
  // the "too large" message. 99999999999 does not fit a 32-bit integer. 2023-02-29 is refused
  // because 2023 is not a leap year. The runs of 50000 brackets must end in the nesting error at
  // 32 levels.
  const std::vector<Case> cases = {
      {"jump", "t.play:1: unknown step 'jump'"},
      {"# note\n\nwait 1\nexpect size A 1", "t.play:4: unknown expectation 'size'"},
      {"frames 2\n  wait x   # slow", "t.play:2: expected a number, found 'x'"},
      {"wait -1", "t.play:1: expected a number of at least 0, found '-1'"},
      {"frames 1.5", "t.play:1: expected a frame count 0..10000000, found '1.5'"},
      {"expect text A \"open", "t.play:1: unterminated quoted text"},
      {"expect text A \"a\"b", "t.play:1: a quoted text must be followed by a space"},
      {"expect field A Label color [1, 0", "t.play:1: unterminated list"},
      {"move A B", "t.play:1: usage: move <path> to <target path>"},
      {"walk A to B 0", "t.play:1: the speed must be more than 0"},
      {"click", "t.play:1: usage: click <path>"},
      {"dump now", "t.play:1: usage: dump"},
      {"online maybe", "t.play:1: expected true or false, found 'maybe'"},
      {"key space pressed", "t.play:1: expected down or up, found 'pressed'"},
      {"setkey coins 99999999999", "t.play:1: integer out of range: '99999999999'"},
      {"call A Nope Op", "t.play:1: unknown component class 'Nope'"},
      {"call A Label Nope", "t.play:1: no operation 'Nope' on Label"},
      {"call A Label SetText", "t.play:1: Label.SetText takes a string"},
      {"call A Button Click 1", "t.play:1: Button.Click takes no argument"},
      {"call A Image SetFillAmount half",
       "t.play:1: Image.SetFillAmount: expected a number, found 'half'"},
      {"call A SceneObject Destroy", "t.play:1: objects have only the operation 'SetActive'"},
      {"routine A FixtureCounter Increment", "t.play:1: FixtureCounter has no routine 'Increment'"},
      {"set Nope.value 1", "t.play:1: unknown class variable 'Nope.value'"},
      {"expect var FixtureCounter.count 1",
       "t.play:1: unknown class variable 'FixtureCounter.count'"},
      {"expect field A Label colour [1, 1, 1, 1]", "t.play:1: Label has no field 'colour'"},
      {"expect field A Label color " + std::string(50000, '[') + std::string(50000, ']'),
       "t.play:1: a list nests deeper than 32 levels"},
      {"set FixtureCounter.presses " + std::string(50000, '{'),
       "t.play:1: a list nests deeper than 32 levels"},
      {"wait 1e9", "t.play:1: expected a number of at most 86400, found '1e9'"},
      {"wait 1e400", "t.play:1: expected a number, found '1e400'"},
      {"frames 9223372036854775807",
       "t.play:1: expected a frame count 0..10000000, found '9223372036854775807'"},
      {"setkey ratio 1e39", "t.play:1: the number '1e39' is too large"},
      {"place A 1e39 0 0", "t.play:1: the number '1e39' is too large"},
      {"clock 2024-13-01 10:00:00",
       "t.play:1: expected a date and time like 2024-05-17 09:30:00, found '2024-13-01 10:00:00'"},
      {"clock 2023-02-29 10:00:00",
       "t.play:1: expected a date and time like 2024-05-17 09:30:00, found '2023-02-29 10:00:00'"},
      {"clock 2024-05-17 9:30:00",
       "t.play:1: expected a date and time like 2024-05-17 09:30:00, found '2024-05-17 9:30:00'"},
      {"reachability wifi", "t.play:1: expected none, mobile or local, found 'wifi'"},
      {"expect enabled A Nope true", "t.play:1: unknown component class 'Nope'"},
      {"expect near A FixtureProbe reading high 0.1",
       "t.play:1: expected a number or a list of numbers, found 'high'"},
      {"expect between A FixtureProbe reading 2 1",
       "t.play:1: expected a number of at least 2, found '1'"},
      {"expect shared a b c",
       "t.play:1: usage: expect shared <action> <type> [<extra name> "
       "\"<extra value>\"]"},
      {"expect", "t.play:1: 'expect' needs what to check, such as 'expect text'"},
      {"invoke GameConfiguration.Nope",
       "t.play:1: unknown class-level operation "
       "'GameConfiguration.Nope'"},
      {"invoke GameConfiguration.SetIntegerKeyValue coins many",
       "t.play:1: GameConfiguration.SetIntegerKeyValue: expected an integer, found 'many'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    runner::ParsedScript parsed = runner::ParseScript(c.script, "t.play", &FullRegistry());
    EXPECT_EQ(parsed.error, c.error);
    EXPECT_TRUE(parsed.steps.empty());
  }
}

TEST(ScriptParse, TokensKeepQuotedTextsAndListsWhole) {
  struct Case {
    std::string line;
    std::vector<std::string> tokens;
  };
  // A quoted text loses its outer quotes and its escapes, but a list is kept exactly as written,
  // inner quotes included. That is why the bracket inside "x, ]" does not close the list. A #
  // starts a comment at the beginning of a word, not inside one, so b#c survives whole.
  const std::vector<Case> cases = {
      {"  expect text A/B \"Coins: 5\"  ", {"expect", "text", "A/B", "Coins: 5"}},
      {R"(say "he said \"hi\" \\ ok")", {"say", R"(he said "hi" \ ok)"}},
      {"a [1, \"x, ]\", [2, 3]] b", {"a", "[1, \"x, ]\", [2, 3]]", "b"}},
      {"a # rest \"is\" ignored", {"a"}},
      {"a \"# kept\" b#c", {"a", "# kept", "b#c"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<runner::Token> tokens;
    // Tokenize returns an error message, so an empty string means success.
    ASSERT_EQ(runner::Tokenize(c.line, tokens), "");
    std::vector<std::string> texts;
    for (const auto& t : tokens) texts.push_back(t.text);
    EXPECT_EQ(texts, c.tokens);
  }
}

TEST(ScriptValues, CompareNumbersTextsAndListsAsWritten) {
  struct Case {
    std::string expected, found;
    bool match;
  };
  // Fractions match within a small tolerance: 0.5 equals 0.50001 but not 0.5002. The tolerance
  // also reaches numbers nested in lists and records. Quotes and spacing around list items make no
  // difference, while letter case, list length and the difference between 1 and [1] do.
  const std::vector<Case> cases = {
      {"0.1", "0.10000001", true},
      {"0.5", "0.5002", false},
      {"3", "3", true},
      {"2000000000", "2000000001", false},  // integers compare exactly
      {"Sam", "\"Sam\"", true},
      {"\"Count: 2\"", "\"Count: 2\"", true},
      {"Sam", "\"sam\"", false},
      {"[1, 0.5, 0, 1]", "[1, 0.50001, 0, 1]", true},
      {"[1,0.5,0,1]", "[1, 0.5, 0, 1]", true},
      {"[1, 0.5, 0]", "[1, 0.5, 0, 1]", false},
      {"[\"a, b\", c]", "[\"a, b\", \"c\"]", true},
      {"[]", "[]", true},
      {"1", "[1]", false},
      {"null", "null", true},
      {"Canvas/Label", "Canvas/Label", true},
      {"[[1, 2], [3]]", "[[1, 2.00001], [3]]", true},
      {"['a b', c]", "[\"a b\", \"c\"]", true},
      {"[{a: 1, b: x}]", "[{a: 1.00001, b: \"x\"}]", true},  // records, field by field
      {"[{a: 1}]", "[[a, 1]]", false},
      {"[\"say \"hi\"\"]", "[\"say \"hi\"\"]", true},  // not YAML: compared as written
      {"\"a \\\" b\"", "\"a \" b\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected + " vs " + c.found);
    EXPECT_EQ(runner::ValuesMatch(runner::ParseValue(c.expected), runner::ParseValue(c.found)),
              c.match);
  }
  runner::Token quoted{"[1, 2]", true};  // a quoted list is a text
  EXPECT_FALSE(runner::ValuesMatch(runner::ValueOf(quoted), runner::ParseValue("[1, 2]")));
}

TEST(ScriptWait, RunsEnoughFixedStepsToCoverTheTime) {
  struct Case {
    std::string script;
    double step;
    long long frames;
  };
  // The frame count is the time divided by the step, rounded up: 0.25 s at 0.1 s is 2.5 steps, so
  // 3 frames, and 0.01 s at 1/60 s still costs a whole frame. 0.3 and 0.7 have no exact binary
  // form, yet must give 3 and 7 frames without an extra one from rounding. The last case adds up
  // three steps: 2 + 2 + 4 = 8.
  const std::vector<Case> cases = {
      {"wait 0.5", 1.0 / 60.0, 30}, {"wait 1", 1.0 / 60.0, 60},
      {"wait 0.01", 1.0 / 60.0, 1}, {"wait 0", 1.0 / 60.0, 0},
      {"wait 0.3", 0.1, 3},         {"wait 0.7", 0.1, 7},
      {"wait 0.25", 0.1, 3},        {"frames 7", 1.0 / 60.0, 7},
      {"frames 0", 0.5, 0},         {"wait 0.5\nframes 2\nwait 1", 0.25, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Play play(c.script, c.step);
    ASSERT_EQ(play.code, 0) << play.err.str();
    EXPECT_EQ(play.frames(), c.frames);
  }
}

TEST(Runner, ParseErrorStopsBeforeAnythingRuns) {
  Play play("load " + kCounter + "\nwait 1\nexpect txt Canvas/Label \"x\"");
  EXPECT_EQ(play.code, runner::kExitUsage);
  EXPECT_EQ(play.err.str(), "t.play:3: unknown expectation 'txt'\n");
  // The first two lines are valid, yet no world was created: the script is parsed to its end
  // before the scene is loaded or a step is run.
  EXPECT_EQ(play.r->world(), nullptr);
}

TEST(Runner, FailedExpectationPrintsLineExpectedAndFoundThenStops) {
  Play play(
      "load " + kCounter +
      "\nclick Canvas/Button\n\n  expect text Canvas/Label \"Count: 3\"  # off by two\nframes 5");
  EXPECT_EQ(play.code, runner::kExitFailed);
  EXPECT_EQ(play.err.str(),
            "t.play:4: expect text Canvas/Label \"Count: 3\"  # off by two\n"
            "  expected: \"Count: 3\"\n"
            "  found: \"Count: 1\"\n");
  // Load, click and expect run no frames of their own, so a count of 0 shows that "frames 5" was
  // not reached. The label had also changed without a frame passing.
  EXPECT_EQ(play.frames(), 0);  // nothing after the failure ran
}

TEST(Runner, StepsThatCannotActSayWhy) {
  struct Case {
    std::string line, error;
  };
  // These lines parse correctly and fail when they act, hence kExitFailed instead of kExitUsage.
  // Click, press and release go through the same kinds of check on their target: it must exist, be
  // active and visible, and carry an enabled, interactable Button. A load argument can be a scene
  // name, a build index such as 9, or a file path, and each has its own message.
  const std::vector<Case> cases = {
      {"click Canvas/Nope", "no object at path 'Canvas/Nope'"},
      {"click Canvas/Label", "no Button on 'Canvas/Label'"},
      {"press Canvas/Off", "'Canvas/Off' is inactive"},
      {"release Canvas/Locked", "the Button on 'Canvas/Locked' is not interactable"},
      {"click Canvas/Disabled", "the Button on 'Canvas/Disabled' is disabled"},
      {"click HiddenCanvas/Button",
       "'HiddenCanvas/Button' is hidden: a canvas above it is disabled"},
      {"expect text Counter \"x\"", "no Label on 'Counter'"},
      {"expect fill Canvas/Label 1", "no Image on 'Canvas/Label'"},
      {"expect field Counter Label text \"x\"", "no Label on 'Counter'"},
      {"load Nowhere", "scene 'Nowhere' is not in the build list"},
      {"load 9", "no scene at build index 9"},
      {"load missing/scene.yaml", "cannot load 'missing/scene.yaml'"},
      {"walk Walker to Nope", "no object at path 'Nope'"},
      {"load /dev/null", "cannot load '/dev/null': not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Play play(c.line);
    EXPECT_EQ(play.code, runner::kExitFailed);
    EXPECT_THAT(play.err.str(), HasSubstr("t.play:1: " + c.line + "\n  error: " + c.error));
  }
}

TEST(Runner, WalkMovesAtTheGivenSpeedInGameTime) {
  // 2 m at 4 m/s takes 0.5 s, which is 30 frames at the default step of 1/60 s. The position is
  // compared exactly, so the walk has to end on the target and not merely near it.
  Play fast("walk Walker to Goal");  // 2 m at the default 4 m/s
  ASSERT_EQ(fast.code, 0) << fast.err.str();
  EXPECT_EQ(fast.frames(), 30);
  EXPECT_EQ(fast.object("Walker").transform().position(), glm::vec3(2, 0, 0));

  // Half the time scale and twice the speed cancel out: 8 m/s at 0.5 covers 4 m per second of
  // stepped time, so the walk again takes 30 frames.
  Play slow("timescale 0.5\nwalk Walker to Goal 8");
  ASSERT_EQ(slow.code, 0) << slow.err.str();
  EXPECT_EQ(slow.frames(), 30);

  // With the time scale at 0 the walker makes no progress. The limit of 120 s is counted in
  // stepped frames, not in scaled game time; otherwise this walk would wait forever. It gives up
  // after 120 * 60 = 7200 frames with the full 2 m left.
  Play stuck("timescale 0\nwalk Walker to Goal");
  EXPECT_EQ(stuck.code, runner::kExitFailed);
  EXPECT_THAT(stuck.err.str(), HasSubstr("did not reach 'Goal' within 120 s (2 m left)"));
  EXPECT_EQ(stuck.frames(), 120 * 60);
}

TEST(Runner, SameScriptGivesTheSameDump) {
  const std::string script = "load " + kCounter +
                             "\nclick Canvas/Button\nwait 0.3\nclick Canvas/Button\ndump\n"
                             "setkey ratio 0.75\nframes 3\ndump";
  // Both runs happen in one process, each with its own in-memory store, so the second does not
  // begin with the count saved by the first. A difference between the dumps would mean that some
  // state leaks between runs or that a step depends on real time.
  Play first(script), second(script);
  ASSERT_EQ(first.code, 0) << first.err.str();
  ASSERT_EQ(second.code, 0) << second.err.str();
  EXPECT_EQ(first.out.str(), second.out.str());
  EXPECT_THAT(first.out.str(), HasSubstr("        text: \"Count: 2\"\n"));
  EXPECT_THAT(first.out.str(), HasSubstr("store:\n  fixture.count = 2\n  ratio = 0.75\n"
                                         "timescale: 1\nscene: Counter\n"));
}

TEST(Runner, DumpShowsTreeComponentsAndFieldsInOrder) {
  Play play("call Canvas/Off SceneObject SetActive true\nplace Goal 1.5 -2 0.25\ndump");
  ASSERT_EQ(play.code, 0) << play.err.str();
  // Binding the temporary string to a const reference keeps it alive until the end of the test.
  const std::string& dump = play.out.str();
  // Matching several lines as one piece fixes their order and indentation as well as their text. A
  // child object is two spaces deeper than its parent, a component's dash two deeper than its
  // object, and fields four deeper than that dash.
  EXPECT_THAT(dump, HasSubstr("Canvas active=true/true pos=(0, 0, 0)\n"
                              "  - Canvas (enabled)\n"
                              "      sortOrder: 0\n"
                              "      controls: false\n"
                              "  Live active=true/true pos=(0, 0, 0)\n"
                              "    - Button (enabled)\n"
                              "        interactable: true\n"
                              "        onClick: [Counter.FixtureCounter.Increment]\n"));
  EXPECT_THAT(dump,
              HasSubstr("  Disabled active=true/true pos=(0, 0, 0)\n    - Button (disabled)\n"));
  EXPECT_THAT(dump, HasSubstr("Walker [Player] active=true/true pos=(0, 0, 0)\n"
                              "Goal active=true/true pos=(1.5, -2, 0.25)\n"));
}

TEST(CommandLine, ReadsOptionsAndRejectsBadOnes) {
  {
    // Mixes both ways of giving a value, as the next argument ("--scenes s") and after an equals
    // sign ("--scene=Menu"), with flags that take none.
    const char* argv[] = {
        "familydays", "--headless",    "--scenes", "s",      "--scene=Menu", "--script",
        "a.play",     "--run",         "2",        "--step", "0.1",          "--store",
        "x.db",       "--fresh-store", "--dump",   "--quiet"};
    runner::Options o;
    ASSERT_EQ(runner::ParseCommandLine(static_cast<int>(std::size(argv)), argv, o), "");
    EXPECT_TRUE(o.headless && o.freshStore && o.dump && o.quiet);
    EXPECT_EQ(o.scenesDir, "s");
    EXPECT_EQ(o.scene, "Menu");
    EXPECT_EQ(o.script, "a.play");
    EXPECT_EQ(o.runSeconds, 2.0);
    EXPECT_EQ(o.step, 0.1);
    EXPECT_EQ(o.store, "x.db");
  }
  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  // A step of 0 and one of 1e-30 get different messages: the first is not above 0, while the
  // second is positive but below the smallest step allowed, 0.0001 s. The last case has two
  // options that are valid alone but exclude each other.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--script"}, "'--script' needs a value"},
      {{"--run", "soon"}, "'--run' needs a number of seconds, not 'soon'"},
      {{"--step", "0"}, "'--step' needs a number of seconds above 0, not '0'"},
      {{"--step", "1e-30"}, "'--step' must be from 0.0001 to 1 s, not '1e-30'"},
      {{"--run", "1e20"}, "'--run' must be at most 86400 s, not '1e20'"},
      {{"--dump=yes"}, "'--dump' takes no value"},
      {{"--scene", "A", "--scene-file", "b.yaml"},
       "'--scene' and '--scene-file' cannot be used together"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // The program name takes the first place, as in a real argv; parsing starts with the argument
    // after it.
    std::vector<const char*> argv = {"familydays"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    runner::Options o;
    EXPECT_EQ(runner::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o), c.error);
  }
}

TEST(Runner, ABadSettingsFileIsNamedOnce) {
  support::TempDir dir;
  runner::Options o;
  o.quiet = true;
  o.store = ":memory:";
  o.sceneFile = kWidgets;
  o.settings = dir.Write("bad.yaml", "a: [1\n");
  std::ostringstream out, err;
  runner::Runner r(o, out, err);
  EXPECT_EQ(r.Run(), runner::kExitUsage);
  EXPECT_THAT(err.str(), testing::StartsWith(o.settings + ":2: "));
  // The search starts at position 1 to step over the mention at the very start of the message, so
  // finding the path again means it was printed twice.
  EXPECT_EQ(err.str().find(o.settings, 1), std::string::npos) << err.str();
}

// Quiet keeps the log to itself, but not the news that the saved data was damaged.
TEST(Runner, QuietStillPrintsTheStoresErrors) {
  for (bool quiet : {true, false}) {
    SCOPED_TRACE(quiet);
    support::TempDir dir;
    runner::Options o;
    o.quiet = quiet;
    // 4096 letters are not a valid database, so opening the store logs an error. freshStore is
    // left off here, unlike in Play, so that the damaged file is what the run meets.
    o.store = dir.Write("prefs.db", std::string(4096, 'x'));
    o.sceneFile = kWidgets;
    o.script = "t.play";
    o.scriptText = "expect errorcount 1\n";
    std::ostringstream out, err;
    runner::Runner r(o, out, err);
    // Damaged saved data does not fail the run: the script counts exactly one logged error and
    // ends normally.
    EXPECT_EQ(r.Run(), runner::kExitOk) << err.str();
    std::string stored;
    for (const auto& l : r.world()->log().lines())
      if (l.kind == eng::Log::Kind::Error) stored = l.text;
    ASSERT_FALSE(stored.empty());
    // Compares the whole of err, so the error may be neither missing when quiet nor repeated when
    // not.
    EXPECT_EQ(err.str(), stored + "\n") << "once, quiet or not";
  }
}

TEST(Runner, SettingsAndScriptsMustBeRegularFiles) {
  // The loop value picks which option points at a folder. The conditional expression below yields
  // the chosen member itself, so the assignment overwrites that one; in the scene case it replaces
  // kWidgets.
  for (const std::string& dir :
       {std::string("settings"), std::string("script"), std::string("scene")}) {
    SCOPED_TRACE(dir);
    runner::Options o;
    o.quiet = true;
    o.store = ":memory:";
    o.sceneFile = kWidgets;
    (dir == "settings" ? o.settings
     : dir == "script" ? o.script
                       : o.sceneFile) = kSource + "/tests";
    std::ostringstream out, err;
    runner::Runner r(o, out, err);
    // A folder given as an option stops the run before it begins, whereas the same problem in a
    // load step counts as a failed step.
    EXPECT_EQ(r.Run(), runner::kExitUsage);
    EXPECT_EQ(err.str(), kSource + "/tests: not a regular file\n");
  }
}

// A file that cannot be opened gives an empty string and no error, so callers that depend on the
// content have to check for it.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

// docs/scripts.md lists every step by its usage in a table row of its own; the table and the
// document must name the same steps.
TEST(StepTable, DocumentationListsExactlyTheStepsOfTheTable) {
  const std::string doc = ReadFile(kSource + "/docs/scripts.md");
  // Cuts out the text between the two headings, so the Steps section must come before Fixtures in
  // the document. The leading newline in each search ties the match to the start of a line.
  const std::string steps =
      doc.substr(doc.find("\n## Steps"), doc.find("\n## Fixtures") - doc.find("\n## Steps"));
  std::set<std::string> documented;
  std::istringstream lines(steps);
  for (std::string line; std::getline(lines, line);) {
    // Skips table headings, separator rows and prose: a step's row begins with a pipe, a space and
    // a backquote. Those three characters are also why the usage text starts at position 3.
    if (line.rfind("| `", 0) != 0) continue;
    std::string usage = line.substr(3, line.find("` |") - 3);
    // A pipe inside a Markdown table cell is written with a backslash before it. Erasing only the
    // backslash turns \| back into |, as the step table spells it.
    for (std::size_t at; (at = usage.find("\\|")) != std::string::npos;) usage.erase(at, 1);
    documented.insert(usage);
  }
  std::set<std::string> table;
  for (const runner::StepDef& def : runner::StepTable()) {
    // insert() reports false in second for a value already present, so two steps with the same
    // usage are caught here before the set could hide them.
    EXPECT_TRUE(table.insert(std::string(def.usage)).second) << def.usage;
    // The usage must begin with the step's own name, followed by a space unless the name is the
    // entire usage, as with "dump". The space keeps a name from matching a longer word that merely
    // starts with it. Calling rfind with position 0 tests the start of the text only.
    EXPECT_EQ(std::string(def.usage).rfind(
                  std::string(def.name) + (def.name.size() == def.usage.size() ? "" : " "), 0),
              0u)
        << def.usage;
  }
  EXPECT_EQ(documented, table);
}

// The dependency check finishes on a real thread, but its result must reach the game at the same
// frame every run.
TEST(Runner, PushStartupLandsOnTheSameFrameEveryRun) {
  std::string script = ReadFile(kSource + "/tests/player/scripts/push_startup.play");
  // Stops here if the script could not be read, since playing an empty text would prove nothing.
  // The loop after it inserts the root five characters into each match, right behind "load ".
  ASSERT_FALSE(script.empty());
  // Its scene paths are written from the repository root.
  for (std::size_t at = 0; (at = script.find("load tests/", at)) != std::string::npos;)
    script.insert(at + 5, kSource + "/");
  // Repeated because a result that depends on thread timing can land on the expected frame once by
  // luck.
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE(run);
    Play play(script);
    EXPECT_EQ(play.code, 0) << play.err.str();
  }
}

TEST(Runner, RestartKeepsTheStoreAndResetsCarryOverVariables) {
  // This is a static variable shared by the whole test process, so an earlier test may have left
  // another value in it. The restart is expected to bring it back to 0.
  runner::FixtureCounter::presses = 0;  // as a new process starts
  support::TempDir dir;  // its own: builds side by side run this test at the same time
  Play play(
      "set FixtureCounter.presses 4\nsetkey kept 7\nplace Goal 5 0 0\nsetting a.b c\n"
      "restart\nexpect var FixtureCounter.presses 0\nexpect key kept 7\n"
      "expect position Goal 2 0 0\ndump",
      1.0 / 60.0, dir.File("restart.db"));
  ASSERT_EQ(play.code, 0) << play.err.str();
  // Settings changed by the script outlive the restart, as does the stored key, while the class
  // variable and the moved Goal go back to their starting values. Play asks for a fresh store, so
  // "kept" surviving also shows that the store is emptied at the start of the run and not again on
  // restart.
  EXPECT_EQ(play.r->world()->settings().Get("a.b"), "c");
  EXPECT_THAT(play.out.str(), HasSubstr("scene: Widgets\n"));
}

// A fresh start never deletes a store another copy of the game holds open: it is refused, and
// the other copy's saved progress stays.
TEST(Runner, FreshStoreIsRefusedWhileAnotherCopyHoldsTheStore) {
  const support::TempDir dir;
  const std::string path = dir.File("held.db");
  // Has to stay open for the whole test: the lock it holds is what makes the runner refuse to
  // start with a fresh store.
  eng::KeyValueStore held(path);
  held.SetInt("Coins", 1234);
  // The lock belongs to each open of the lock file, so a second open here stands for a second
  // process.
  Play play("expect key Coins 1234", 1.0 / 60.0, path);
  EXPECT_EQ(play.code, runner::kExitFailed);
  EXPECT_THAT(play.err.str(), HasSubstr("cannot start with a fresh store"));
  EXPECT_THAT(play.err.str(), HasSubstr("in use by another copy of the game"));
  // Read through the first handle after the refused start, to show that its data was left alone.
  EXPECT_EQ(held.GetInt("Coins"), 1234);
}

}  // namespace
