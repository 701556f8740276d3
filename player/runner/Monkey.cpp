#include "player/runner/Monkey.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/core/Codec.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "player/runner/WholeFile.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// Invariant bounds. Time is counted in frames of the run's fixed step.
constexpr double kStuckSeconds = 20.0;  // paused with no panel, or nothing to press or wait for
constexpr std::size_t kMaxLogLines = 200'000;  // in one launch
constexpr long long kMaxResidentBytes = 1LL << 30;
constexpr int kUnlockedMax = 4;         // the story's levels, 0 to 4
constexpr int kCompletedLevelsMax = 3;  // the mission framework's levels

// Objects that are panels: while one is up the game may stand still or run slowed.
bool IsPanelName(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "Paused", "GameOver",    "Complete",     "Objective",    "RateUs",   "Loading",
      "Alert",  "UnlockAlert", "LevelfailMsg", "LevelCompMsg", "VideoMsg", "MissionCompletedMsg"};
  if (name == "TaskPanel") return false;  // the task line of the in-play display
  if (name.size() >= 5 && name.substr(name.size() - 5) == "Panel") return true;
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// A token of a script line: quoted when it holds a blank or a quote.
std::string Token(const std::string& text) {
  if (!text.empty() && text.find_first_of(" \t\"#[") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

long long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<long long>(::sysconf(_SC_PAGESIZE));
}

class Monkey {
 public:
  Monkey(const Options& options, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err), rng_(*options.monkeySeed) {}

  MonkeyReport Run();

 private:
  eng::World& world() { return *runner_->world(); }
  bool Launch(bool fresh);
  void Step(const std::string& line);
  bool Frame();
  bool Check();
  bool Fail(const std::string& what, const std::string& check = {});
  void Act();
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }
  std::vector<eng::SceneObject*> Clickable();
  // One clickable button picked at random; null when there is none or it has no address.
  eng::SceneObject* PickClickable();
  bool Addressable(eng::SceneObject& o) { return runner::FindPath(world(), o.path()) == &o; }
  void Click();
  void Press();
  void ReleaseDue();
  void Axis();
  void Key();
  void Pointer();
  void Zone();
  void LoadScene();
  void Restart();

  Options options_;
  std::ostream& out_;
  std::ostream& err_;
  std::mt19937_64 rng_;
  std::unique_ptr<Runner> runner_;
  std::ostringstream launchOut_, launchErr_;  // what the launches print; the log is kept
  std::vector<std::string> script_;
  long long unrecordedFrames_ = 0;
  long long framesUntilAction_ = 0;
  MonkeyReport report_;

  // What the invariants remember between frames.
  std::map<std::string, int> highest_;  // progress keys: never lowered
  long long stillFrames_ = 0;           // time scale not 1 with no panel up
  long long stuckFrames_ = 0;           // nothing clickable and nothing running
  long long runningPausedFrames_ = 0;   // the pause panel up at normal speed
  long long noControlsFrames_ = 0;      // in play, no panel, and no controls shown
  std::size_t errorsSeen_ = 0;
  std::string scene_;          // the active scene at the last check
  bool reachedByGame_ = true;  // reached from a launch by the game's own loads only
  bool monkeyLoaded_ = false;  // the monkey loaded a scene since the last check
  long long stuckLimit_ = 0;
  struct Held {
    std::string path;
    long long releaseAt;
  };
  std::vector<Held> held_;
  std::vector<std::pair<std::string, long long>> dragEnds_;  // axes set back to 0 at a frame
};

bool Monkey::Launch(bool fresh) {
  Options o = options_;
  o.monkeySeed.reset();
  o.quiet = true;
  o.freshStore = fresh;
  o.script.clear();
  o.scriptText.reset();
  o.runSeconds = kMaxSeconds;
  o.dump = false;
  runner_.reset();  // the old process ends (and lets go of the store) before the new one starts
  runner_ = std::make_unique<Runner>(o, launchOut_, launchErr_);
  errorsSeen_ = 0;
  stillFrames_ = stuckFrames_ = runningPausedFrames_ = noControlsFrames_ = 0;
  scene_.clear();
  monkeyLoaded_ = false;
  reachedByGame_ = true;
  held_.clear();
  dragEnds_.clear();
  if (!runner_->Start() || !runner_->world()) {
    report_.code = kExitFailed;
    report_.failure = "the game did not start: " + launchErr_.str();
    return false;
  }
  return true;
}

void Monkey::Step(const std::string& line) {
  if (unrecordedFrames_ > 0) script_.push_back("frames " + std::to_string(unrecordedFrames_));
  unrecordedFrames_ = 0;
  script_.push_back(line);
  ++report_.actions;
}

bool Monkey::Fail(const std::string& what, const std::string& check) {
  report_.code = kExitFailed;
  report_.failure = what;
  if (unrecordedFrames_ > 0) script_.push_back("frames " + std::to_string(unrecordedFrames_));
  unrecordedFrames_ = 0;
  const std::string file = options_.monkeyScript.empty()
                               ? "monkey-" + std::to_string(*options_.monkeySeed) + ".play"
                               : options_.monkeyScript;
  // A store of the replay's own: a fresh start must never empty the player's save.
  std::ostringstream s;
  s << "# The monkey, seed " << *options_.monkeySeed << ", broke an invariant at frame "
    << report_.frames << ":\n#   " << what << "\n# Replay: familydays --headless --store "
    << fs::path(file).replace_extension(".db").string() << " --fresh-store --scenes "
    << options_.scenesDir << " --script " << file << "\n";
  for (const std::string& line : script_) s << line << "\n";
  if (!check.empty()) s << check << "\n";
  const std::string written = WriteWholeFile(file, s.str());
  if (written.empty()) report_.script = file;
  err_ << "monkey: seed " << *options_.monkeySeed << " frame " << report_.frames << ": " << what
       << "\n";
  if (!report_.script.empty())
    err_ << "monkey: the steps that led there are in " << report_.script << "\n";
  else
    err_ << "monkey: " << written << "\n";
  return false;
}

std::vector<eng::SceneObject*> Monkey::Clickable() {
  std::vector<eng::SceneObject*> out;
  for (eng::Button* b : world().FindObjectsOfType<eng::Button>()) {
    eng::SceneObject& o = b->object();
    if (!b->enabled() || !b->interactable) continue;
    if (eng::CanvasOf(o) && !eng::ShownOnCanvas(o)) continue;
    out.push_back(&o);
  }
  return out;
}

eng::SceneObject* Monkey::PickClickable() {
  std::vector<eng::SceneObject*> all = Clickable();
  if (all.empty()) return nullptr;
  eng::SceneObject* o = all[static_cast<std::size_t>(Pick(static_cast<int>(all.size())))];
  return Addressable(*o) ? o : nullptr;
}

void Monkey::Click() {
  eng::SceneObject* o = PickClickable();
  if (!o) return;
  Step("click " + Token(o->path()));
  o->GetComponent<eng::Button>()->Click();
}

void Monkey::Press() {
  eng::SceneObject* o = PickClickable();
  if (!o) return;
  Step("press " + Token(o->path()));
  o->GetComponent<eng::Button>()->Press();
  // Held as a finger holds: from a moment to a few seconds.
  held_.push_back({o->path(), report_.frames + 1 + Pick(300)});
}

void Monkey::ReleaseDue() {
  for (auto it = held_.begin(); it != held_.end();) {
    if (it->releaseAt > report_.frames) {
      ++it;
      continue;
    }
    // A control that went away meanwhile was let go of by its disabling.
    eng::SceneObject* o = runner::FindPath(world(), it->path);
    eng::Button* b = o ? o->GetComponent<eng::Button>() : nullptr;
    if (b && o->activeInHierarchy() && b->enabled() && b->interactable &&
        (!eng::CanvasOf(*o) || eng::ShownOnCanvas(*o))) {
      Step("release " + Token(it->path));
      b->Release();
    }
    it = held_.erase(it);
  }
  for (auto it = dragEnds_.begin(); it != dragEnds_.end();) {
    if (it->second > report_.frames) {
      ++it;
      continue;
    }
    Step("axis " + Token(it->first) + " 0");
    world().input().SetAxis(it->first, 0.0f);
    it = dragEnds_.erase(it);
  }
}

void Monkey::Axis() {
  // Values a script writes exactly.
  static constexpr const char* kValues[] = {"-1", "-0.5", "0", "0", "0.5", "1", "1"};
  static constexpr float kNumbers[] = {-1.0f, -0.5f, 0.0f, 0.0f, 0.5f, 1.0f, 1.0f};
  static constexpr const char* kSticks[] = {"Vertical", "Vertical", "Horizontal"};
  static constexpr const char* kDrags[] = {"Mouse X", "Mouse Y", "Mouse ScrollWheel"};
  const int v = Pick(7);
  if (Chance(0.7)) {
    const char* name = kSticks[Pick(3)];
    Step(std::string("axis ") + name + " " + kValues[v]);
    world().input().SetAxis(name, kNumbers[v]);
  } else {
    // A drag: the delta for a few frames, then still.
    const char* name = kDrags[Pick(3)];
    Step("axis " + Token(name) + " " + kValues[v]);
    world().input().SetAxis(name, kNumbers[v]);
    dragEnds_.emplace_back(name, report_.frames + 1 + Pick(30));
  }
}

void Monkey::Key() {
  static constexpr const char* kKeys[] = {eng::keys::LeftAlt, eng::keys::LeftControl, "Escape",
                                          "Space"};
  const char* key = kKeys[Pick(4)];
  const bool down = !world().input().GetKey(key);
  Step(std::string("key ") + key + (down ? " down" : " up"));
  world().input().SetKey(key, down);
}

void Monkey::Pointer() {
  const int button = Chance(0.8) ? 0 : 2;
  const bool down = !world().input().GetPointerButton(button);
  Step("pointer " + std::to_string(button) + (down ? " down" : " up"));
  world().input().SetPointerButton(button, down);
}

void Monkey::Zone() {
  std::vector<eng::SceneObject*> bodies, zones;
  for (eng::Rigidbody* r : world().FindObjectsOfType<eng::Rigidbody>())
    if (r->enabled() && Addressable(r->object())) bodies.push_back(&r->object());
  for (eng::Collider* c : world().FindObjectsOfType<eng::Collider>())
    if (c->enabled() && c->isTrigger && Addressable(c->object())) zones.push_back(&c->object());
  if (bodies.empty() || zones.empty()) return;
  // Mostly the player, as walking or riding there would.
  eng::SceneObject* body = bodies[static_cast<std::size_t>(Pick(static_cast<int>(bodies.size())))];
  if (eng::SceneObject* player = world().FindWithTag("Player");
      player && Chance(0.7) && Addressable(*player))
    body = player;
  eng::SceneObject* zone = zones[static_cast<std::size_t>(Pick(static_cast<int>(zones.size())))];
  Step("move " + Token(body->path()) + " to " + Token(zone->path()));
  body->transform().SetPosition(zone->transform().position());
}

void Monkey::LoadScene() {
  const auto& build = world().buildList();
  if (build.empty()) return;
  const std::string& name =
      build[static_cast<std::size_t>(Pick(static_cast<int>(build.size())))].first;
  // A load stands for arriving in that scene from its front door: at normal speed, as every
  // way into a scene leaves it (a paused game's home button sets 1 before it loads).
  Step("timescale 1");
  world().SetTimeScale(1.0);
  Step("load " + Token(name));
  ++report_.loads;
  monkeyLoaded_ = true;
  held_.clear();
  if (!world().LoadSceneNow(name)) Fail("the scene '" + name + "' of the build list did not load");
}

void Monkey::Restart() {
  Step("restart");
  ++report_.restarts;
  Launch(false);
}

void Monkey::Act() {
  // Weighted toward a player: mostly controls, sometimes the sticks and a drag, now and then a
  // zone, rarely a scene load or a new launch.
  const int roll = Pick(1000);
  if (roll < 520)
    Click();
  else if (roll < 600)
    Press();
  else if (roll < 780)
    Axis();
  else if (roll < 830)
    Key();
  else if (roll < 880)
    Pointer();
  else if (roll < 975)
    Zone();
  else if (roll < 995)
    LoadScene();
  else
    Restart();
  // Then the player watches a while: mostly a few frames, sometimes seconds.
  framesUntilAction_ = Chance(0.8) ? 1 + Pick(20) : 1 + Pick(240);
}

// The invariants, after every frame.
bool Monkey::Check() {
  eng::World& w = world();
  const eng::Log& log = w.log();
  for (; errorsSeen_ < log.lines().size(); ++errorsSeen_)
    if (log.lines()[errorsSeen_].kind == eng::Log::Kind::Error)
      return Fail("an error line: " + log.lines()[errorsSeen_].text, "expect noerrors");
  if (log.lines().size() > kMaxLogLines)
    return Fail("more than " + std::to_string(kMaxLogLines) + " log lines in one launch");

  eng::KeyValueStore& store = w.store();
  if (store.HasKey("Coins")) {
    const int coins = store.GetInt("Coins", INT_MIN);
    if (coins == INT_MIN) return Fail("\"Coins\" holds something that is not an integer");
    if (coins < 0) return Fail("\"Coins\" is negative: " + std::to_string(coins));
  }
  for (const auto& [key, max] :
       {std::pair<const char*, int>{"Unlocked", kUnlockedMax},
        std::pair<const char*, int>{"CompletedLevels", kCompletedLevelsMax}}) {
    if (!store.HasKey(key)) continue;
    const int v = store.GetInt(key, INT_MIN);
    if (v < 0 || v > max)
      return Fail(std::string("\"") + key + "\" is " + std::to_string(v) + ", outside 0 to " +
                  std::to_string(max));
    auto [it, fresh] = highest_.try_emplace(key, v);
    if (!fresh && v < it->second)
      return Fail(std::string("\"") + key + "\" went down from " + std::to_string(it->second) +
                  " to " + std::to_string(v));
    it->second = std::max(it->second, v);
  }

  // Whether a player could be where the game is: from a launch through the game's own loads,
  // with none of the monkey's on the way (the ad test panel's scene loads the gameplay scene
  // with nothing chosen).
  if (w.activeSceneName() != scene_) scene_ = w.activeSceneName();
  if (monkeyLoaded_) reachedByGame_ = false;
  monkeyLoaded_ = false;

  // One vehicle and one character. The selection screens change the vehicle index while the
  // player browses and set the flags on confirming, so the index and the flags agree only where
  // play begins: in the gameplay scene the game itself loaded.
  const eng::Registry& reg = w.registry();
  auto var = [&](const char* name) -> std::string {
    const eng::StaticInfo* s = reg.FindStatic(name);
    return s ? s->format() : std::string();
  };
  const std::string bike = var("Character_Selection.bike_Selected");
  if (!bike.empty()) {
    const int flags = (bike == "true") + (var("Character_Selection.Van_Selected") == "true") +
                      (var("Character_Selection.Heli_Selected") == "true");
    const std::string vehicle = var("Character_Selection.character_no");
    const std::string character = var("Player_Selection.character_no");
    if (flags > 1) return Fail("more than one vehicle is chosen");
    if (vehicle < "0" || vehicle > "4" || vehicle.size() != 1)
      return Fail("the vehicle index is " + vehicle);
    if (character != "0" && character != "1") return Fail("the player character is " + character);
    const bool fits = vehicle == "3"   ? var("Character_Selection.Van_Selected") == "true"
                      : vehicle == "4" ? var("Character_Selection.Heli_Selected") == "true"
                                       : bike == "true";
    if (scene_ == "GamePlay" && reachedByGame_ && !fits)
      return Fail("the gameplay started with vehicle " + vehicle + " and " + std::to_string(flags) +
                  " matching vehicle flags");
  }

  // Time back to normal once the panels are gone; something to press or a sequence under way.
  // A paused game stands still; in play, with no panel up and time running, the player has
  // controls to move by (after a failure's revive the ridden vehicle's were left off once).
  bool panel = false, clickable = false, paused = false, controls = false;
  const bool slowed = w.timeScale() != 1.0;
  if (slowed || stuckFrames_ > 0 || runningPausedFrames_ > 0 || noControlsFrames_ > 0 ||
      report_.frames % 30 == 0) {
    w.ForEachActive([&](eng::SceneObject& o) {
      const std::string& name = o.name();
      const bool shown = !eng::CanvasOf(o) || eng::ShownOnCanvas(o);
      if (!shown) return;
      if (IsPanelName(name)) panel = true;
      if (name == "Paused" || name == "PausePanel") paused = true;
      if (eng::ControlsShownOn(o)) controls = true;
    });
    clickable = !Clickable().empty();
    stillFrames_ = slowed && !panel ? stillFrames_ + 1 : 0;
    const bool running = w.timeScale() > 0.0 && w.pendingScheduled() > 0;
    stuckFrames_ = !clickable && !running ? stuckFrames_ + 1 : 0;
    runningPausedFrames_ = paused && !slowed ? runningPausedFrames_ + 1 : 0;
    const bool inPlay = scene_ == "GamePlay" || scene_ == "MissionPlay";
    noControlsFrames_ = inPlay && !slowed && !panel && !controls ? noControlsFrames_ + 1 : 0;
  }
  if (runningPausedFrames_ > 60)
    return Fail("the game runs at normal speed under the pause panel", "expect timescale 0");
  if (noControlsFrames_ > 3 * stuckLimit_)
    return Fail("in play with no panel up and no controls to move by for " +
                eng::FormatFloat(static_cast<float>(3 * kStuckSeconds)) + " s");
  if (stillFrames_ > stuckLimit_)
    return Fail("the time scale stayed at " + eng::FormatFloat(static_cast<float>(w.timeScale())) +
                    " for " + eng::FormatFloat(static_cast<float>(kStuckSeconds)) +
                    " s with no panel up",
                "expect timescale 1");
  if (stuckFrames_ > stuckLimit_)
    return Fail("stuck: nothing clickable and nothing running for " +
                eng::FormatFloat(static_cast<float>(kStuckSeconds)) + " s");

  if (report_.frames % 1000 == 0 && ResidentBytes() > kMaxResidentBytes)
    return Fail("more than 1 GiB of memory in use");
  return true;
}

bool Monkey::Frame() {
  if (!runner_->Advance()) {
    const int code = runner_->Finish();
    if (code != kExitOk)
      return Fail("the run ended with exit code " + std::to_string(code) + ": " + launchErr_.str());
    // The game quit (or ran its longest): a player starts it again.
    Step("restart");
    ++report_.restarts;
    return Launch(false);
  }
  ++report_.frames;
  ++unrecordedFrames_;
  return Check();
}

MonkeyReport Monkey::Run() {
  stuckLimit_ = static_cast<long long>(kStuckSeconds / options_.step);
  // A store of the run's own unless one is named: every run starts from a fresh one.
  std::string ownStore;
  if (options_.store.empty()) {
    ownStore = (fs::temp_directory_path() / ("familydays-monkey-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(*options_.monkeySeed) + ".db"))
                   .string();
    options_.store = ownStore;
  }
  if (Launch(true)) {
    while (report_.frames < options_.monkeyFrames) {
      if (framesUntilAction_ <= 0) {
        Act();
        if (report_.code != kExitOk || !runner_ || !runner_->world()) break;
      }
      ReleaseDue();
      if (!Frame()) break;
      --framesUntilAction_;
    }
  }
  runner_.reset();
  if (!ownStore.empty()) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", ".lock"}) fs::remove(ownStore + suffix, ec);
  }
  out_ << "monkey: seed " << *options_.monkeySeed << ": " << report_.frames << " frames, "
       << report_.actions << " inputs, " << report_.loads << " scene loads, " << report_.restarts
       << " restarts: " << (report_.failure.empty() ? "no invariant broken" : "FAILED") << "\n";
  return report_;
}

}  // namespace

MonkeyReport RunMonkey(const Options& options, std::ostream& out, std::ostream& err) {
  return Monkey(options, out, err).Run();
}

}  // namespace runner
