/*
 * Turns the command line into options and plays a game session from them. Prepare registers the
 * classes, checks the input files and calls Launch, which builds store, world and start scene;
 * both return an exit code from 0 up to stop, or -1 to go on. After that each call of Advance
 * plays one frame, taken from a walk, from queued frames, from the next script step or from the
 * free run at the end. Script steps queue frames or start a walk instead of running them, and
 * failures print the step's line and end the run.
 */
#include "player/runner/Runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/classes/EngineClasses.h"
#include "engine/core/Compat.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/media/Media.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneSchema.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/registration.h"
#include "game/state/GameConfiguration.h"
#include "player/runner/Check.h"
#include "player/runner/Dump.h"
#include "player/runner/Fixtures.h"
#include "player/runner/Monkey.h"
#include "player/runner/Reload.h"
#include "player/runner/Steps.h"

namespace fs = std::filesystem;

namespace runner {

// ---------------------------------------------------------------------------------------------
// Command line

const char* Usage() {
  // The limits in this text are written by hand. ParseCommandLine enforces them through constants,
  // so a changed constant needs a change here too.
  return "usage: familydays [--headless] [options]\n"
         "  --headless          run without a window\n"
         "  --scenes DIR        folder with build.yaml (default: scenes)\n"
         "  --scene NAME        start scene by name (default: build index 0)\n"
         "  --scene-file PATH   start from a scene file outside the build list\n"
         "  --script PATH       play a script, then exit\n"
         "  --run SECONDS       run this long (after the script, if any), then exit; at most\n"
         "                      86400\n"
         "  --step SECONDS      fixed real step per frame, 0.0001 to 1 (default: 1/60)\n"
         "  --store PATH        key-value store file (default: $FAMILYDAYS_STORE, else the\n"
         "                      data folder's prefs.db)\n"
         "  --fresh-store       delete the store file (and its -wal, -shm) first\n"
         "  --commit-marker     print a line for every store commit once it is on disk\n"
         "  --settings PATH     settings YAML file\n"
         "  --monkey SEED       play the build list at random from this seed, checking the\n"
         "                      game's invariants after every frame (headless)\n"
         "  --frames N          how many frames the monkey plays (default 100000)\n"
         "  --dump              print the scene dump at exit\n"
         "  --quiet             do not echo log lines\n"
         "  --schema            print the JSON Schema of scene files, then exit\n"
         "  --check DIR         check every scene, settings and build file in DIR, then exit\n"
         "  --watch             reload the scene when a scene, settings or asset file is saved\n"
         "  --help              show this text\n"
         "exit codes: 0 ok, 1 failed expectation or runtime failure, 2 bad command line,\n"
         "unreadable or malformed script, bad settings file or start scene that does not load\n";
}

namespace {

bool ReadSeconds(const std::string& text, double& out) {
  // The whole text must be the number: in "1.5s" parsing stops at the "s", so r.ptr is not the end
  // and the value is refused. "inf" and "nan" do parse, and the isfinite test turns them away.
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// The marker a kill harness reads: what it shows has reached the disk, so it was acknowledged.
std::function<void(const std::vector<eng::KeyValueStore::Entry>&)> PrintCommit(std::ostream& out) {
  // The listener holds a reference to the stream, so the stream must outlive the store that calls
  // it.
  return [&out](const std::vector<eng::KeyValueStore::Entry>& written) {
    std::string line = "store commit:";
    for (const auto& [key, value] : written) line += " " + key + "=" + value;
    // The flush matters: a process killed right after the commit must already have shown the line.
    out << line << std::endl;
  };
}

}  // namespace

// Stops at the first bad argument and returns its message, with the options before it already
// stored in out. An empty result means success. Rules that involve two options wait until after
// the loop, so the order of arguments makes no difference to them.
std::string ParseCommandLine(int argc, const char* const* argv, Options& out) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::optional<std::string> inlineValue;
    // Splits at the first "=" only, so "--store=a=b" gives the option "--store" and the value
    // "a=b".
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    auto flag = [&](bool& target) {
      if (inlineValue) return "'" + arg + "' takes no value";
      target = true;
      return std::string();
    };
    std::string value;
    auto takeValue = [&]() -> std::string {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < argc) {
        // Moving i on here makes the outer loop skip the argument that was used as the value.
        value = argv[++i];
      } else {
        return "'" + arg + "' needs a value";
      }
      // Catches both "--scene=" and an empty argument after "--scene"; an empty string in the
      // options means "not given".
      if (value.empty()) return "'" + arg + "' needs a value";
      return {};
    };
    std::string e;
    if (arg == "--headless") {
      e = flag(out.headless);
    } else if (arg == "--help" || arg == "-h") {
      e = flag(out.help);
    } else if (arg == "--fresh-store") {
      e = flag(out.freshStore);
    } else if (arg == "--commit-marker") {
      e = flag(out.commitMarker);
    } else if (arg == "--dump") {
      e = flag(out.dump);
    } else if (arg == "--quiet") {
      e = flag(out.quiet);
    } else if (arg == "--watch") {
      e = flag(out.watch);
    } else if (arg == "--schema") {
      e = flag(out.schema);
    } else if (arg == "--check") {
      if (e = takeValue(); e.empty()) out.checkDir = value;
    } else if (arg == "--scenes") {
      if (e = takeValue(); e.empty()) out.scenesDir = value;
    } else if (arg == "--scene") {
      if (e = takeValue(); e.empty()) out.scene = value;
    } else if (arg == "--scene-file") {
      if (e = takeValue(); e.empty()) out.sceneFile = value;
    } else if (arg == "--script") {
      if (e = takeValue(); e.empty()) out.script = value;
    } else if (arg == "--store") {
      if (e = takeValue(); e.empty()) out.store = value;
    } else if (arg == "--settings") {
      if (e = takeValue(); e.empty()) out.settings = value;
    } else if (arg == "--monkey" || arg == "--frames") {
      if (e = takeValue(); e.empty()) {
        // Both options share the whole-number parser, which takes no sign and no trailing text. A
        // seed may be 0, while a frame count must lie between 1 and kMaxMonkeyFrames.
        const bool seed = arg == "--monkey";
        unsigned long long n = 0;
        auto r = std::from_chars(value.data(), value.data() + value.size(), n);
        if (r.ec != std::errc() || r.ptr != value.data() + value.size() ||
            (!seed && (n == 0 || n > kMaxMonkeyFrames)))
          e = "'" + arg + "' needs " +
              (seed ? std::string("a whole number")
                    : "a number of frames from 1 to 1000000000000") +
              ", not '" + value + "'";
        else if (seed)
          out.monkeySeed = n;
        else
          out.monkeyFrames = static_cast<long long>(n);
      }
    } else if (arg == "--run" || arg == "--step") {
      double seconds = 0;
      if (e = takeValue(); e.empty()) {
        const bool step = arg == "--step";
        // Zero is a valid --run but not a valid --step, which the frame counts are worked out
        // from.
        if (!ReadSeconds(value, seconds) || seconds < 0 || (step && seconds == 0))
          e = "'" + arg + "' needs a number of seconds" + (step ? " above 0" : "") + ", not '" +
              value + "'";
        else if (step ? seconds < kMinStep || seconds > kMaxStep : seconds > kMaxSeconds)
          e = "'" + arg + "' must be " +
              (step ? std::string("from 0.0001 to 1")
                    : "at most " + eng::FormatFloat(kMaxSeconds)) +
              " s, not '" + value + "'";
        else if (arg == "--run")
          out.runSeconds = seconds;
        else
          out.step = seconds;
      }
    } else {
      e = "unknown option '" + arg + "'";
    }
    if (!e.empty()) return e;
  }
  if (!out.scene.empty() && !out.sceneFile.empty())
    return "'--scene' and '--scene-file' cannot be used together";
  if (out.monkeySeed && (!out.script.empty() || !out.sceneFile.empty()))
    return "'--monkey' plays the build list; it takes no '--script' or '--scene-file'";
  // The monkey implies headless even when --headless was not given.
  if (out.monkeySeed) out.headless = true;
  if (out.schema && !out.checkDir.empty())
    return "'--schema' and '--check' cannot be used together";
  if (out.schema || !out.checkDir.empty()) out.headless = true;  // tools, never a window
  return {};
}

std::tm HeadlessClock() {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 stand for January 2025.
  t.tm_year = 2025 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 1;
  t.tm_hour = 12;
  return t;
}

// ---------------------------------------------------------------------------------------------
// Live reload (--watch)

void Runner::StartWatching() {
  // The assets folder is the sibling of the scenes folder: "data/scenes" gives "data/assets", and
  // plain "scenes" gives "assets" in the working folder.
  std::vector<std::string> roots = {
      options_.scenesDir, (fs::path(options_.scenesDir).parent_path() / "assets").string()};
  if (!options_.settings.empty()) roots.push_back(options_.settings);
  if (!options_.sceneFile.empty()) roots.push_back(options_.sceneFile);
  watch_ = std::make_unique<FileWatch>(std::move(roots));
  // Starting the timer now puts the first look at least 50 ms after the launch.
  lastLook_ = std::chrono::steady_clock::now();
}

void Runner::ReloadSaved() {
  // Looked at twenty times a second: a save shows within a tenth of a second, and a fast headless
  // run does not stat files every frame.
  const auto now = std::chrono::steady_clock::now();
  if (now - lastLook_ < std::chrono::milliseconds(50)) return;
  lastLook_ = now;
  std::vector<std::string> saved = watch_->Look();
  // Another scene of the build list is read when it loads; only what the active scene reads
  // (its file, templates, settings, assets) reloads it.
  auto same = [](const std::string& a, const std::string& b) {
    // Compares the spelling after tidying, so "scenes/./a.yaml" matches "scenes/a.yaml". The disk
    // is not asked, and a relative path does not match an absolute one.
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
  };
  std::erase_if(saved, [&](const std::string& f) {
    // The active scene has to be tested first: it is usually in the build list as well and would
    // be dropped by the next test.
    if (same(f, world_->activeSceneFile())) return false;
    return std::any_of(world_->buildList().begin(), world_->buildList().end(),
                       [&](const auto& scene) { return same(f, scene.second); });
  });
  if (saved.empty()) return;
  // Settings first, read as at launch (the scenes folder's, a --settings file, `setting` steps),
  // so the scene reads the new values.
  const std::string sceneSettings = (fs::path(options_.scenesDir) / "settings.yaml").string();
  const bool settingsSaved = std::any_of(saved.begin(), saved.end(), [&](const std::string& f) {
    return fs::path(f) == fs::path(sceneSettings) ||
           (!options_.settings.empty() && fs::path(f) == fs::path(options_.settings));
  });
  std::string error;
  if (settingsSaved) {
    eng::Settings settings;
    // The order gives the --settings file the last word over the scenes folder's file. The first
    // error stops further reading.
    for (const std::string& file : {sceneSettings, options_.settings}) {
      if (!error.empty() || file.empty() || !fs::exists(file)) continue;
      error = settings.LoadFile(file);
    }
    if (error.empty()) {
      for (const auto& [key, value] : scriptSettings_) settings.Set(key, value);
      // The world's settings are replaced only when every file was read, so a half-typed settings
      // file leaves the running values in place.
      world_->settings() = settings;
    }
  }
  // A settings error also skips the scene reload, and the game plays on with what it had.
  if (error.empty()) error = ReloadActiveScene(*world_);
  reloadError_ = error;
  if (error.empty())
    world_->log().Info("reloaded " + world_->activeSceneFile());
  else
    world_->log().Error("reload: " + error);
}

// ---------------------------------------------------------------------------------------------
// Paths

eng::SceneObject* FindPath(eng::World& world, const std::string& path) {
  return world.FindPath(path);
}

// Lets the engine look up objects by path through the runner. It asks for the runner's world at
// each call instead of keeping a pointer, because Restart replaces the world; while there is none,
// it finds nothing.
class Runner::Resolver : public eng::RefResolver {
 public:
  explicit Resolver(Runner& runner) : runner_(runner) {}
  eng::SceneObject* FindObject(const std::string& path) override {
    return runner_.world_ ? FindPath(*runner_.world_, path) : nullptr;
  }

 private:
  Runner& runner_;
};

// ---------------------------------------------------------------------------------------------
// Start-up

Runner::Runner(Options options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)),
      out_(out),
      err_(err),
      resolver_(std::make_unique<Resolver>(*this)) {}

eng::RefResolver* Runner::resolver() const {
  return resolver_.get();
}

// The world goes first, while the store's error hook can still fall back to earlyErrors_.
Runner::~Runner() {
  world_.reset();
}

// Picks the store file: the --store option, then a non-empty FAMILYDAYS_STORE, then prefs.db in
// the data folder. The data folder depends on the settings, so they must be loaded before this is
// called.
std::string Runner::StorePath(eng::Settings& settings) const {
  if (!options_.store.empty()) return options_.store;
  if (const char* env = std::getenv("FAMILYDAYS_STORE"); env && *env) return env;
  eng::Log log;
  log.SetSink({});
  // A throwaway Application is built just to ask for the data folder, since the world that owns
  // the real one needs the store first. Its log gets an empty sink.
  eng::Application app(log, settings);
  return (fs::path(app.dataFolder()) / "prefs.db").string();
}

// Does the work that is needed once per process, then hands over to Launch. The classes come first
// because the schema, the folder check and the script parser all read the registry.
int Runner::Prepare() {
  eng::RegisterEngineClasses(registry_);
  game::RegisterGameClasses(registry_);
  RegisterFixtureClasses(registry_);
  if (options_.moreClasses) options_.moreClasses(registry_);
  if (options_.schema) {
    out_ << eng::SceneSchema(registry_) << std::flush;
    return kExitOk;
  }
  if (!options_.checkDir.empty()) return CheckFolder(options_.checkDir, registry_, out_);

  // Only regular files are read: a folder, a device or a pipe would fail late or never end.
  for (const std::string* path : {&options_.script, &options_.settings, &options_.sceneFile}) {
    // With scriptText set, the script path is only a label for messages, so it need not name a
    // real file.
    if (path->empty() || (path == &options_.script && options_.scriptText)) continue;
    std::error_code ec;
    // A path that does not exist passes this test and is left to the code that opens it.
    if (fs::exists(*path, ec) && !fs::is_regular_file(*path, ec)) {
      err_ << *path << ": not a regular file\n";
      return kExitUsage;
    }
  }

  // The whole script is read and checked before anything runs.
  if (options_.scriptText || !options_.script.empty()) {
    std::string text;
    if (options_.scriptText) {
      text = *options_.scriptText;
    } else {
      std::ifstream in(options_.script, std::ios::binary);
      if (!in) {
        err_ << options_.script << ": cannot read the script\n";
        return kExitUsage;
      }
      std::error_code ec;
      if (fs::file_size(options_.script, ec) > kMaxScriptBytes) {
        err_ << options_.script << ": the script is larger than " << kMaxScriptBytes << " bytes\n";
        return kExitUsage;
      }
      std::ostringstream buf;
      buf << in.rdbuf();
      text = buf.str();
    }
    // The registry is passed along, so registration has to be complete by this point.
    script_ = ParseScript(text, options_.script, &registry_);
    if (!script_.ok()) {
      err_ << script_.error << "\n";
      return kExitUsage;
    }
  }

  if (!options_.settings.empty()) {
    // These settings are thrown away: loading them here only finds errors early, and Launch reads
    // the file again.
    eng::Settings settings;
    if (std::string e = settings.LoadFile(options_.settings); !e.empty()) {
      err_ << e << "\n";  // it names the file
      return kExitUsage;
    }
  }

  return Launch();
}

// Builds a complete session: settings, store, world, build list, start scene. Prepare calls it for
// the first launch and Restart for later ones, so whatever must survive a restart, such as
// scriptSettings_, lives in the runner and is applied again here.
int Runner::Launch() {
  // The scenes folder's own settings first; a --settings file and `setting` steps go on top.
  const std::string sceneSettings = (fs::path(options_.scenesDir) / "settings.yaml").string();
  std::error_code noSceneSettings;
  const bool withSceneSettings = fs::exists(sceneSettings, noSceneSettings);
  eng::Settings settings;
  if (withSceneSettings) {
    if (std::string e = settings.LoadFile(sceneSettings); !e.empty()) {
      err_ << e << "\n";
      return kExitUsage;
    }
  }
  if (!options_.settings.empty()) settings.LoadFile(options_.settings);
  const std::string storePath = StorePath(settings);
  // Only the first launch removes the store. A restart within the same run has to find the
  // progress saved before it.
  if (options_.freshStore && !launched_) {
    // Never under another running copy of the game: its saved progress would go.
    if (std::string e = eng::KeyValueStore::Remove(storePath); !e.empty()) {
      err_ << "cannot start with a fresh store: " << e << "\n";
      return kExitFailed;
    }
  }
  launched_ = true;
  std::unique_ptr<eng::KeyValueStore> store;
  try {
    // The store can report a problem while it is being opened, when world_ is still null. Such
    // lines wait in earlyErrors_ and reach the log once the world and its sink exist.
    store = std::make_unique<eng::KeyValueStore>(storePath, [this](const std::string& line) {
      // A quiet run still says when the saved data was damaged or could not be written.
      if (options_.quiet) err_ << line << std::endl;
      if (world_)
        world_->log().Error(line);
      else
        earlyErrors_.push_back(line);
    });
  } catch (const std::exception& e) {
    err_ << "cannot open the store: " << e.what() << "\n";
    return kExitFailed;
  }
  // Must happen before the store is moved into the world on the next line.
  if (options_.commitMarker) store->SetCommitListener(PrintCommit(out_));
  world_ = std::make_unique<eng::World>(registry_, std::move(store));
  if (options_.quiet) {
    world_->log().SetSink({});
  } else {
    world_->log().SetSink([this](const eng::Log::Line& line) {
      (line.kind == eng::Log::Kind::Error ? err_ : out_) << line.text << std::endl;
    });
  }
  for (const std::string& line : earlyErrors_) world_->log().Error(line);
  earlyErrors_.clear();

  world_->settings() = settings;  // read once above, for the store's place
  // Values set by the script go on last, so they win over both settings files, after a restart
  // too.
  for (const auto& [key, value] : scriptSettings_) world_->settings().Set(key, value);

  const std::string buildFile = (fs::path(options_.scenesDir) / "build.yaml").string();
  std::vector<std::pair<std::string, std::string>> build;
  // A scene file outside the build list can start without any build.yaml. If one exists it must
  // still be readable.
  if (options_.sceneFile.empty() || fs::exists(buildFile)) {
    if (std::string e = eng::ReadBuildList(buildFile, build); !e.empty()) {
      err_ << e << "\n";
      return kExitUsage;
    }
  }
  world_->SetBuildList(build);
  // Models and pictures are read from the assets folder beside the scenes folder.
  world_->app().SetAssetsFolder(AssetsBeside(options_.scenesDir));
  // Called for each new world, restarts included, and before the start scene loads, so the hook
  // can set things up that the scene will see.
  if (options_.onWorld) options_.onWorld(*world_);

  std::string start = options_.sceneFile;
  if (start.empty()) {
    if (!options_.scene.empty()) {
      if (world_->BuildIndexOf(options_.scene) < 0) {
        err_ << "scene '" << options_.scene << "' is not in the build list " << buildFile << "\n";
        return kExitUsage;
      }
      start = options_.scene;
    } else if (!build.empty()) {
      // The first entry is build index 0, the default start scene.
      start = build.front().first;
    } else {
      err_ << buildFile << ": the build list names no scenes\n";
      return kExitUsage;
    }
  }
  if (!world_->LoadSceneNow(start)) {
    // The loader's message has gone to the log; repeat it when the log is silent.
    if (options_.quiet)
      for (const auto& line : world_->log().lines())
        if (line.kind == eng::Log::Kind::Error) err_ << line.text << "\n";
    err_ << "cannot start the scene '" << start << "'\n";
    return kExitUsage;
  }
  // Headless runs keep the local clock still, so names built from the date repeat.
  world_->app().SetLocalClock(HeadlessClock());
  if (options_.watch) StartWatching();
  return -1;
}

bool Runner::Restart(const Step& step) {
  // Closes the store (a new process opens the same file); the next world starts from the
  // class-level variables' launch values, as a new process would.
  world_.reset();
  // The marks refer to the log and plays of the world just destroyed and mean nothing in the next
  // one.
  markLog_ = markOpened_ = 0;
  markPlays_.clear();
  if (int code = Launch(); code >= 0) {
    // Launch can fail after creating the world, for example on a bad start scene. Dropping it
    // keeps Finish from dumping a half-started game.
    world_.reset();
    return Error(step, "the game did not start again");
  }
  return true;
}

// Runs a session to its end. The pieces are separate so that another loop can call Start, then
// Advance once per frame until it returns false, then Finish.
int Runner::Run() {
  if (options_.monkeySeed) return RunMonkey(options_, out_, err_).code;
  if (Start())
    while (Advance()) {
    }
  return Finish();
}

bool Runner::Start() {
  // A code of 0 ends the run as well: --schema is finished after Prepare without ever making a
  // world.
  if (const int code = Prepare(); code >= 0) return End(code);
  return true;
}

int Runner::Finish() {
  if (options_.dump && world_) out_ << DumpWorld(*world_) << std::flush;
  return code_;
}

// Returns false so that callers can write "return End(code)". Clearing the queued frames and the
// walk leaves nothing pending, and done_ makes later Advance calls return false at once.
bool Runner::End(int code) {
  done_ = true;
  code_ = code;
  framesLeft_ = 0;
  walking_.reset();
  return false;
}

// Only queues the frames; Advance plays them one per call. A second call replaces the count and
// does not add to it.
void Runner::RunFrames(long long frames, bool stopOnQuit) {
  framesLeft_ = frames;
  framesStopOnQuit_ = stopOnQuit;
}

bool Runner::RunOneFrame() {
  // Reloading before the frame lets this frame already run on the new scene.
  if (watch_) ReloadSaved();
  // A script step's frames fail that step; the free run's fail the run.
  try {
    world_->RunFrame(options_.step);
    // A hook that returns false ends the run with kExitOk at the next Advance; the frame just
    // played still counts as a success.
    if (options_.onFrame && !options_.onFrame(*world_)) stopped_ = true;
  } catch (const std::exception& e) {
    if (current_)
      Error(*current_, std::string("runtime failure: ") + e.what());
    else
      err_ << "runtime failure: " << e.what() << "\n";
    return false;
  }
  return true;
}

// Plays at most one frame and returns true when there may be more. The loop goes round until
// something yields a frame, so several steps that need no frames run within one call. A step that
// queues 30 frames holds back the next step for 30 calls.
bool Runner::Advance() {
  if (done_) return false;
  for (;;) {
    if (stopped_) return End(kExitOk);
    if (walking_) {
      const int walked = WalkFrame();
      if (walked < 0) return End(kExitFailed);
      if (walked > 0) return true;
      walking_.reset();
      continue;
    }
    if (framesLeft_ > 0) {
      // Frames queued with stopOnQuit are dropped as soon as the game asks to quit; other queued
      // frames play on regardless.
      if (framesStopOnQuit_ && world_->quitRequested()) {
        framesLeft_ = 0;
        continue;
      }
      --framesLeft_;
      return RunOneFrame() ? true : End(kExitFailed);
    }
    if (nextStep_ < script_.steps.size()) {
      // Points into script_.steps, which therefore must not change while the script plays.
      current_ = &script_.steps[nextStep_++];
      if (!Execute(*current_)) return End(kExitFailed);
      continue;
    }
    if (!freeRunQueued_) {
      // The free run is queued once. When its frames are used up, the loop gets past this block
      // and ends with kExitOk.
      freeRunQueued_ = true;
      // From here on a runtime failure belongs to no step and is printed without a script line.
      current_ = nullptr;
      const bool scripted = options_.scriptText || !options_.script.empty();
      if (options_.runSeconds) {
        // Without a script and without --run the length is 600 s of game steps, about 36000 frames
        // at 1/60 s.
        RunFrames(FramesFor(*options_.runSeconds, options_.step), true);
      } else if (!scripted) {
        // Headless runs need an end even when the game never quits.
        RunFrames(FramesFor(600.0, options_.step), true);
      }
      continue;
    }
    return End(kExitOk);
  }
}

// ---------------------------------------------------------------------------------------------
// Steps

bool Runner::Error(const Step& step, const std::string& message) {
  err_ << options_.script << ":" << step.line << ": " << step.source << "\n  error: " << message
       << std::endl;
  return false;
}

bool Runner::Expect(const Step& step, bool ok, const std::string& expected,
                    const std::string& found) {
  if (ok) return true;
  err_ << options_.script << ":" << step.line << ": " << step.source << "\n  expected: " << expected
       << "\n  found: " << found << std::endl;
  return false;
}

eng::SceneObject* Runner::Find(const std::string& path) {
  // A registered object variable takes precedence over a scene path of the same name. If the
  // variable is empty the result is null, and the path is not tried.
  if (const eng::StaticInfo* var = registry_.FindStatic(path); var && var->object)
    return var->object();
  return FindPath(*world_, path);
}

eng::SceneObject* Runner::Object(const Step& step, const std::string& path) {
  eng::SceneObject* o = Find(path);
  if (o) return o;
  // Find gives null for both cases, so the variable is looked up again to choose the fitting
  // message.
  if (const eng::StaticInfo* var = registry_.FindStatic(path); var && var->object)
    Error(step, path + " names no object");
  else
    Error(step, "no object at path '" + path + "'");
  return nullptr;
}

// Gives the first component whose class is cls or derives from it, in the object's own order;
// components without class information are passed over. An unknown class name gets its own
// message, so a typing error does not look like a missing component.
eng::Component* Runner::ComponentOn(const Step& step, eng::SceneObject& o, const std::string& cls) {
  const eng::ClassInfo* info = registry_.Find(cls);
  if (!info) {
    Error(step, "unknown component class '" + cls + "'");
    return nullptr;
  }
  for (const auto& c : o.components())
    if (c->classInfo() && c->classInfo()->IsA(*info)) return c.get();
  Error(step, "no " + cls + " on '" + o.path() + "'");
  return nullptr;
}

namespace {

std::string LastError(const eng::Log& log) {
  for (auto it = log.lines().rbegin(); it != log.lines().rend(); ++it)
    if (it->kind == eng::Log::Kind::Error) return it->text;
  return {};
}

}  // namespace

// Reads the step's name as a build index, then as a build list name, then as a file. A name of
// digits only, such as "2", is taken as an index even if a scene is called that, while "2a" is not
// a whole number and goes on to the later tests.
bool Runner::Load(const Step& step) {
  const std::string& what = step.name;
  const auto& build = world_->buildList();
  std::string target;
  long long index = -1;
  auto r = std::from_chars(what.data(), what.data() + what.size(), index);
  if (r.ec == std::errc() && r.ptr == what.data() + what.size()) {
    if (index < 0 || index >= static_cast<long long>(build.size()))
      return Error(step, "no scene at build index " + what + " (the build list has " +
                             std::to_string(build.size()) + ")");
    target = build[static_cast<std::size_t>(index)].first;
  } else if (world_->BuildIndexOf(what) >= 0) {
    target = what;
  } else if (what.find('/') != std::string::npos || fs::path(what).extension() == ".yaml") {
    // Relative files are looked up from the working folder, then from the script's folder.
    target = what;
    // The file in the working folder wins; the one beside the script is used only when the first
    // does not exist.
    fs::path besideScript = fs::path(options_.script).parent_path() / what;
    if (fs::path(what).is_relative() && !fs::exists(what) && fs::exists(besideScript))
      target = besideScript.string();
  } else {
    return Error(step, "scene '" + what + "' is not in the build list");
  }
  // A device or a pipe would be read without end.
  if (std::error_code ec; fs::exists(target, ec) && !fs::is_regular_file(target, ec))
    return Error(step, "cannot load '" + what + "': not a regular file");
  const std::size_t before = world_->log().lines().size();
  if (!world_->LoadSceneNow(target)) {
    // Without a new log line the last error would belong to something earlier, so no reason is
    // given then.
    std::string why = world_->log().lines().size() > before ? LastError(world_->log()) : "";
    return Error(step, "cannot load '" + what + "'" + (why.empty() ? "" : ": " + why));
  }
  return true;
}

// Returns why a player could not use the button, or an empty text when nothing stands in the way.
// The tests go from the object to its Button to its state, so the first reason found is the most
// basic. button is null when there is no object or no Button, but is set for the later refusals.
std::string Runner::Refusal(const std::string& path, eng::Button*& button) {
  button = nullptr;
  eng::SceneObject* o = Find(path);
  if (!o) return "no object at path '" + path + "'";
  button = o->GetComponent<eng::Button>();
  if (!button) return "no Button on '" + path + "'";
  if (!o->activeInHierarchy()) return "'" + path + "' is inactive";
  if (!button->enabled()) return "the Button on '" + path + "' is disabled";
  // An object with no canvas above it skips this test.
  if (eng::CanvasOf(*o) && !eng::ShownOnCanvas(*o))
    return "'" + path + "' is hidden: a canvas above it is disabled";
  if (!button->interactable) return "the Button on '" + path + "' is not interactable";
  return {};
}

bool Runner::ButtonStep(const Step& step) {
  eng::Button* button = nullptr;
  if (std::string why = Refusal(step.path, button); !why.empty()) return Error(step, why);
  if (step.def->name == "click")
    button->Click();
  else if (step.def->name == "press")
    button->Press();
  else
    button->Release();
  return true;
}

// Only sets up the walk; WalkFrame moves the body. The speed is 4 m/s unless the step gives a
// number. Handles are kept instead of pointers because either object may be destroyed while frames
// run.
bool Runner::Walk(const Step& step) {
  eng::SceneObject* o = Object(step, step.path);
  eng::SceneObject* t = o ? Object(step, step.target) : nullptr;
  if (!t) return false;
  walking_ = Walking{&step,       o->handle(),
                     t->handle(), step.numbers.empty() ? 4.0 : step.numbers[0],
                     0,           FramesFor(120.0, options_.step)};
  return true;
}

// Moves the body one frame closer. Returns 1 when a frame was played, 0 when the body has arrived
// and no frame was needed, and -1 after a reported failure.
int Runner::WalkFrame() {
  Walking& w = *walking_;
  const Step& step = *w.step;
  if (!w.body) return Error(step, "'" + step.path + "' was destroyed on the way"), -1;
  if (!w.goal) return Error(step, "'" + step.target + "' was destroyed on the way"), -1;
  // The goal's position is read each frame, so a moving goal is followed.
  const glm::vec3 from = w.body->transform().position(), to = w.goal->transform().position();
  const float distance = glm::length(to - from);
  if (distance <= 1e-4f) return 0;
  // The limit counts frames, not game time, so a walk with the time scale at 0 makes no progress
  // but still ends.
  if (w.frame >= w.limit) {
    Error(step, "did not reach '" + step.target + "' within 120 s (" + eng::FormatFloat(distance) +
                    " m left)");
    return -1;
  }
  ++w.frame;
  // The walk covers game time, as the game's own movement does.
  const float reach = static_cast<float>(w.speed * options_.step * world_->timeScale());
  w.body->transform().SetPosition(
      distance <= reach + 1e-4f ? to : from + (to - from) * (reach / distance));
  // The frame runs after the move, so the game reacts to the new position in the same frame.
  return RunOneFrame() ? 1 : -1;
}

// An exception thrown by a step becomes a failure with that step's script line, and Advance then
// ends the run with kExitFailed.
bool Runner::Execute(const Step& step) {
  try {
    return step.def->run(*this, step);
  } catch (const std::exception& e) {
    return Error(step, std::string("runtime failure: ") + e.what());
  }
}

}  // namespace runner
