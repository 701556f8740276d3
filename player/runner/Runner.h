// The headless runner: builds the registry, store and world, loads the start scene, then plays
// a script step by step on a fixed real step, or runs freely. The command line and the script
// language are described in docs/scripts.md.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "player/runner/Script.h"

namespace eng {
class World;
class SceneObject;
class Settings;
class Button;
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
  // Classes registered after the game's (examples and tests of the runner).
  std::function<void(eng::Registry&)> moreClasses;
  // Called after every frame the runner runs (the window draws there); false ends the run.
  std::function<bool(eng::World&)> onFrame;
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a failed expectation or a runtime failure
inline constexpr int kExitUsage = 2;   // command line, script, settings or start scene unusable

// The fixed step's bounds: finer steps would make a bounded wait run without end in practice.
inline constexpr double kMinStep = 0.0001;  // as the command line's message says
inline constexpr double kMaxStep = 1.0;

inline constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;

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

  // Runs to the end and returns the exit code.
  int Run();
  eng::World* world() const { return world_.get(); }

 private:
  friend struct StepActions;
  class Resolver;

  int Start();
  eng::RefResolver* resolver() const;
  int Launch();  // store, world, settings, build list and start scene, as a new process would
  bool Restart(const Step& step);
  int Play();
  void RunFrames(long long frames, bool stopOnQuit);
  bool Execute(const Step& step);
  bool Error(const Step& step, const std::string& message);
  bool Expect(const Step& step, bool ok, const std::string& expected, const std::string& found);
  eng::SceneObject* Object(const Step& step, const std::string& path);
  eng::Component* ComponentOn(const Step& step, eng::SceneObject& o, const std::string& cls);
  bool Load(const Step& step);
  bool Walk(const Step& step);
  // Checks that a pointer could press the object's Button; returns why not, empty when it can.
  std::string Refusal(const std::string& path, eng::Button*& button);
  bool ButtonStep(const Step& step);
  std::string StorePath(eng::Settings& settings) const;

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
  bool stopped_ = false;                                             // onFrame ended the run
};

}  // namespace runner
