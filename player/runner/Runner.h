// The headless runner: builds the registry, store and world, loads the start scene, then plays
// a script step by step on a fixed real step, or runs freely. It advances one frame per Advance()
// call, so a loop the platform owns (the browser's frames) can drive it as well as Run() does.
// The command line and the script language are described in docs/scripts.md.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "player/runner/FileWatch.h"
#include "player/runner/Script.h"

namespace eng {
class World;
class SceneObject;
class Settings;
class Button;
class AudioSource;
}  // namespace eng

namespace runner {

struct Options {
  bool headless = false;
  bool help = false;
  std::string scenesDir = "scenes";
  std::string scene;                      // start scene by name; empty: build index 0
  std::string sceneFile;                  // start scene outside the build list
  std::string script;                     // script file, or the label of scriptText
  std::optional<std::string> scriptText;  // a script given in memory instead of read from `script`
  std::optional<double> runSeconds;
  double step = 1.0 / 60.0;
  std::string store;  // empty: $FAMILYDAYS_STORE, else <data folder>/prefs.db
  bool freshStore = false;
  bool commitMarker = false;  // "store commit: key=value ..." on stdout after each commit
  std::string settings;
  bool dump = false;
  bool quiet = false;
  // --monkey SEED --frames N: random play over the build list instead of a script (Monkey.h).
  std::optional<std::uint64_t> monkeySeed;
  long long monkeyFrames = 100000;
  std::string monkeyScript;  // where a failure's script goes; empty: monkey-SEED.play
  // Tools for level designers: print the scene format's JSON Schema, or check a folder's files;
  // either runs instead of the game.
  bool schema = false;
  std::string checkDir;
  // Reload the active scene when a scene, settings or asset file is saved (`--watch`).
  bool watch = false;
  // Classes registered after the game's (examples and tests of the runner).
  std::function<void(eng::Registry&)> moreClasses;
  // Called after every frame the runner runs (the window draws there); false ends the run.
  std::function<bool(eng::World&)> onFrame;
  // Called when a world is made, before its first scene loads (the page hooks its fetch of
  // each scene's files there).
  std::function<void(eng::World&)> onWorld;
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a failed expectation or a runtime failure
inline constexpr int kExitUsage = 2;   // command line, script, settings or start scene unusable

// The fixed step's bounds: finer steps would make a bounded wait run without end in practice.
inline constexpr double kMinStep = 0.0001;  // as the command line's message says
inline constexpr double kMaxStep = 1.0;

inline constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;
inline constexpr unsigned long long kMaxMonkeyFrames = 1'000'000'000'000ULL;

// The local clock of every headless run until a script sets it: 2025-01-01 12:00:00.
std::tm HeadlessClock();

// Returns an error text, empty on success.
std::string ParseCommandLine(int argc, const char* const* argv, Options& out);
const char* Usage();

// The object at a path from the scene root ("A/B/C"), inactive objects included; the first
// root of that name wins, the active scene's before the survivors'.
eng::SceneObject* FindPath(eng::World& world, const std::string& path);

class Runner {
 public:
  Runner(Options options, std::ostream& out, std::ostream& err);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Runs to the end and returns the exit code: Start(), Advance() until it is false, Finish().
  int Run();

  // Reads the script and settings and launches the start scene; false when the run has already
  // ended (an unusable command line, script or scene: Finish() tells the code).
  bool Start();
  // Advances exactly one frame, executing the script's steps up to it; a step that waits N
  // frames (or N frames' worth of seconds, or a walk of N frames) spans N calls. False, with
  // no frame run, once the run has ended.
  bool Advance();
  // Prints the dump when asked for and returns the exit code; call once, after the last Advance().
  int Finish();
  bool done() const { return done_; }
  eng::World* world() const { return world_.get(); }
  // With --watch: why the last saved change did not load, empty once one has.
  const std::string& reloadError() const { return reloadError_; }

 private:
  friend struct StepActions;
  class Resolver;

  int Prepare();
  eng::RefResolver* resolver() const;
  int Launch();  // store, world, settings, build list and start scene, as a new process would
  bool Restart(const Step& step);
  // Queues frames for the following Advance() calls (the `wait` and `frames` steps).
  void RunFrames(long long frames, bool stopOnQuit);
  bool RunOneFrame();  // false when the frame threw (reported)
  bool End(int code);  // ends the run with this code; false, for Advance() to return
  bool Execute(const Step& step);
  bool Error(const Step& step, const std::string& message);
  bool Expect(const Step& step, bool ok, const std::string& expected, const std::string& found);
  // The object at a path, or the one a class-level reference variable names ("Class.instance").
  eng::SceneObject* Find(const std::string& path);
  eng::SceneObject* Object(const Step& step, const std::string& path);
  eng::Component* ComponentOn(const Step& step, eng::SceneObject& o, const std::string& cls);
  bool Load(const Step& step);
  bool Walk(const Step& step);
  int WalkFrame();  // 1: a frame ran, 0: arrived, -1: failed (reported)
  // Checks that a pointer could press the object's Button; returns why not, empty when it can.
  std::string Refusal(const std::string& path, eng::Button*& button);
  bool ButtonStep(const Step& step);
  std::string StorePath(eng::Settings& settings) const;
  void StartWatching();
  void ReloadSaved();  // with --watch, before a frame: a saved change reloads the scene

  Options options_;
  std::ostream& out_;
  std::ostream& err_;
  eng::Registry registry_;
  std::unique_ptr<Resolver> resolver_;
  std::vector<std::string> earlyErrors_;  // store errors raised before the world exists
  std::unique_ptr<eng::World> world_;
  ParsedScript script_;
  bool launched_ = false;
  std::vector<std::pair<std::string, std::string>> scriptSettings_;  // from `setting` steps
  std::size_t markLog_ = 0, markOpened_ = 0;                         // counts at the last `mark`
  std::vector<std::pair<eng::Handle<eng::AudioSource>, std::uint64_t>> markPlays_;  // and plays
  std::map<std::string, std::string> remembered_;  // `remember`: formatted values by name
  bool stopped_ = false;                           // onFrame ended the run
  std::unique_ptr<FileWatch> watch_;
  std::chrono::steady_clock::time_point lastLook_{};
  std::string reloadError_;

  // Where the stepping is: the next script step, the frames queued, the walk under way.
  std::size_t nextStep_ = 0;
  const Step* current_ = nullptr;  // the step whose frames run; none for the free run
  long long framesLeft_ = 0;
  bool framesStopOnQuit_ = false;
  bool freeRunQueued_ = false;
  struct Walking {
    const Step* step = nullptr;
    eng::ObjectHandle body, goal;
    double speed = 4.0;
    long long frame = 0, limit = 0;
  };
  std::optional<Walking> walking_;
  bool done_ = false;
  int code_ = kExitOk;
};

}  // namespace runner
