// Kill -9 harness for the save file. It runs the game headless through a loop of rewarded
// videos, purchases and level completions, kills it at a random moment, reopens the store the
// way the game does at its next start, and checks what it finds there.
//
// Every round starts from the same saved state and plays the same script, and the runner is
// deterministic, so an undisturbed reference run gives the whole sequence of commits S1 … Sn
// in advance. The runner prints a marker after each commit has reached the disk; a change is
// acknowledged once its marker has been printed. After a kill that came after k markers the
// store must hold exactly the state after commit k, or after commit k+1 (that commit reached the
// disk, the kill came before its marker). Anything else is an acknowledged change lost or a
// frame half applied. The store must also open cleanly every time and never hold a negative
// balance.
//
//   kill_harness --runner build/familydays --scenes scenes --kills 1000 [--seed N] [--dir DIR]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using State = std::map<std::string, std::string>;  // key -> value as the store shows it

namespace {

struct Options {
  std::string runner;
  std::string scenes = "scenes";
  int kills = 100;
  unsigned seed = 0;
  bool seeded = false;
  std::string dir;
  bool verbose = false;
};

constexpr const char* kMarker = "store commit:";

// The state every round starts from: the first-launch grant already given, nothing bought.
const State& StartState() {
  static const State start = {
      {"FirstTimePlayed", "1"}, {"Coins", "0"},      {"Unlocked", "0"},   {"PizzaGirl", "0"},
      {"Character1", "0"},      {"Character2", "0"}, {"Character3", "0"}, {"Character4", "0"},
  };
  return start;
}

// What one round does, counted as the script is written.
struct Plan {
  int gains = 0;        // coins alone: a video, or a level completed that opens nothing
  int completions = 0;  // coins and the next level together
  int purchases = 0;    // a charge and its item together
};

// The prices the build's "MainMenu" scene sets.
int PriceOf(const std::string& key) {
  static const std::map<std::string, int> prices = {
      {"Character1", 300},  {"Character2", 600}, {"Character3", 900},
      {"Character4", 1500}, {"PizzaGirl", 500},
  };
  auto it = prices.find(key);
  return it == prices.end() ? -1 : it->second;
}
int LevelPrice(int level) {
  static const int prices[] = {0, 400, 800, 1200, 1600};
  return level >= 0 && level < 5 ? prices[level] : -1;
}
constexpr int kVideoCoins = 500;
constexpr int kLevelCoins = 500;

// The loop the game is driven through: videos pay for every vehicle, the second character and
// the locked levels; levels are completed, some opening the next one.
std::string Script(Plan& plan) {
  std::ostringstream s;
  s << "setting ads.profile all-ready\nload MainMenu\nframes 2\n";
  auto videos = [&](int n) {
    for (int i = 0; i < n; ++i) {
      // The scene's broker loads one video when the scene starts.
      s << "load MainMenu\nframes 2\n"
           "call Ads RewardedVideo Show_RewardedVideo\n"
           "call SdkRuntime SdkRuntime FinishVideo\n"
           "frames 3\n";
      ++plan.gains;
    }
  };
  auto vehicle = [&](int index) {
    s << "call Canvas/VehiclePanel Character_Selection Select_Character " << index << "\n"
      << "call Canvas/VehiclePanel Character_Selection OnClickYes\nframes 1\n";
    ++plan.purchases;
  };
  auto complete = [&](int level, bool opens) {
    (opens ? plan.completions : plan.gains)++;
    s << "set LevelSelectionHandler.Level_No " << level << "\n"
      << "load GamePlay\nframes 2\ncall Hub Game_Controller LevelCompleted\nframes 2\n"
      << "load MainMenu\nframes 2\n";
  };
  auto level = [&](int index) {
    s << "call Canvas/LevelPanel SceneObject SetActive true\nframes 1\n"
      << "call Canvas/LevelPanel LevelSelectionHandler Select_Level " << index << "\n"
      << "call Canvas/LevelPanel LevelSelectionHandler buy_Level\n"
      << "call Canvas/LevelPanel SceneObject SetActive false\nframes 1\n";
    ++plan.purchases;
  };
  for (int v = 1; v <= 4; ++v) {
    videos(v + 1);
    vehicle(v);
    if (v <= 2) complete(v - 1, true);
  }
  videos(3);
  s << "call Canvas/PlayerPanel Player_Selection Select_Character 1\n"
       "call Canvas/PlayerPanel Player_Selection OnClickYes\nframes 1\n";
  ++plan.purchases;
  for (int l = 3; l <= 4; ++l) {
    videos(l + 1);
    level(l);
  }
  complete(4, false);  // the last level: nothing left to open
  complete(0, false);  // a level already open
  return s.str();
}

bool ParseMarker(const std::string& line, State& commit) {
  if (line.rfind(kMarker, 0) != 0) return false;
  std::istringstream in(line.substr(std::strlen(kMarker)));
  std::string item;
  while (in >> item) {
    auto eq = item.find('=');
    if (eq == std::string::npos) return false;
    commit[item.substr(0, eq)] = item.substr(eq + 1);
  }
  return true;
}

std::string Show(const State& s) {
  std::string out;
  for (const auto& [k, v] : s) out += (out.empty() ? "" : " ") + k + "=" + v;
  return out;
}

int Int(const State& s, const std::string& key) {
  auto it = s.find(key);
  return it == s.end() ? 0 : std::stoi(it->second);
}

// Which whole action a commit is, or why it is none: a charge must come with its item, an item
// with its charge, and a level's progress with its coins.
std::string Classify(const State& before, const State& commit, Plan& seen) {
  State changed;
  for (const auto& [k, v] : commit) {
    auto it = before.find(k);
    if (it == before.end() || it->second != v) changed[k] = v;
  }
  const int coins = changed.count("Coins") ? Int(changed, "Coins") - Int(before, "Coins") : 0;
  std::vector<std::string> items;
  for (const auto& [k, v] : changed)
    if (PriceOf(k) >= 0 && v == "1" && Int(before, k) == 0) items.push_back(k);
  const bool unlocked = changed.count("Unlocked") != 0;
  const std::size_t n = changed.size();

  if (n == 1 && (coins == kVideoCoins || coins == kLevelCoins)) {
    ++seen.gains;
    return {};
  }
  if (n == 2 && unlocked && coins == kLevelCoins &&
      Int(changed, "Unlocked") == Int(before, "Unlocked") + 1) {
    ++seen.completions;
    return {};
  }
  if (n == 2 && items.size() == 1 && coins == -PriceOf(items[0])) {
    ++seen.purchases;
    return {};
  }
  if (n == 2 && unlocked && Int(changed, "Unlocked") > Int(before, "Unlocked") &&
      coins == -LevelPrice(Int(changed, "Unlocked"))) {
    ++seen.purchases;
    return {};
  }
  return "commit \"" + Show(commit) + "\" is no whole purchase, reward or completion";
}

// What differs between two states, for a failure report.
std::string Diff(const State& want, const State& got) {
  std::string out;
  State all = want;
  all.insert(got.begin(), got.end());
  for (const auto& [k, v] : all) {
    auto w = want.find(k), g = got.find(k);
    std::string ws = w == want.end() ? "(absent)" : w->second;
    std::string gs = g == got.end() ? "(absent)" : g->second;
    if (ws != gs) out += " " + k + ": expected " + ws + ", found " + gs + ";";
  }
  return out;
}

class Harness {
 public:
  explicit Harness(Options o) : o_(std::move(o)) {}

  int Run() {
    if (!o_.seeded) o_.seed = std::random_device{}();
    rng_.seed(o_.seed);
    fs::path dir = o_.dir.empty() ? MakeTempDir() : fs::path(o_.dir);
    fs::create_directories(dir);
    store_ = (dir / "prefs.db").string();
    script_ = (dir / "loop.play").string();
    errFile_ = (dir / "stderr.txt").string();
    std::ofstream(script_) << Script(plan_);

    // Two undisturbed runs: the commits they print are the reference, and must agree.
    std::vector<State> first, second;
    double seconds = 0, again = 0;
    if (!Reference(first, seconds) || !Reference(second, again)) return 1;
    seconds = std::min(seconds, again);  // kills spread over the quicker run land inside most runs
    if (first != second) {
      std::cerr << "the runner is not deterministic: two undisturbed runs printed different "
                   "commits; kills cannot be checked\n";
      return 1;
    }
    commits_ = first;
    states_.push_back(StartState());
    for (const State& c : commits_) {
      State next = states_.back();
      for (const auto& [k, v] : c) next[k] = v;
      states_.push_back(std::move(next));
    }
    Plan seen;
    for (std::size_t i = 0; i < commits_.size(); ++i) {
      if (std::string e = Classify(states_[i], commits_[i], seen); !e.empty()) {
        std::cerr << "reference run: " << e << "\n";
        return 1;
      }
    }
    if (seen.gains != plan_.gains || seen.completions != plan_.completions ||
        seen.purchases != plan_.purchases) {
      std::cerr << "reference run: expected " << plan_.gains << " coin gains, " << plan_.completions
                << " completions and " << plan_.purchases << " purchases; the game committed "
                << seen.gains << ", " << seen.completions << " and " << seen.purchases << "\n";
      return 1;
    }
    std::cout << "reference run: " << commits_.size() << " commits in " << seconds * 1000
              << " ms; final state " << Show(states_.back()) << "\n";

    int exact = 0, oneAhead = 0, finished = 0, failures = 0;
    long long acknowledged = 0;
    const auto begin = Clock::now();
    std::uniform_real_distribution<double> when(0.0, seconds);
    for (int round = 1; round <= o_.kills; ++round) {
      if (!Reset()) return 1;
      const double delay = when(rng_);
      std::vector<std::string> lines;
      bool exited = false;
      if (!Play(delay, lines, exited)) return 1;
      finished += exited;

      std::vector<State> seen;
      for (const std::string& line : lines) {
        State c;
        if (ParseMarker(line, c)) seen.push_back(std::move(c));
      }
      const std::size_t k = seen.size();
      acknowledged += static_cast<long long>(k);
      std::string problem;
      if (k > commits_.size() || !std::equal(seen.begin(), seen.end(), commits_.begin())) {
        problem = "the markers differ from the reference run";
      }
      State found;
      std::vector<std::string> openErrors;
      if (problem.empty()) {
        eng::KeyValueStore store(store_,
                                 [&](const std::string& line) { openErrors.push_back(line); });
        for (const auto& [key, value] : store.Entries()) found[key] = value;
      }
      if (problem.empty() && !openErrors.empty())
        problem = "the store did not open cleanly: " + openErrors[0];
      if (problem.empty()) {
        if (std::string err = ReadAll(errFile_); !err.empty())
          problem = "the game reported an error: " + err.substr(0, err.find('\n'));
      }
      if (problem.empty()) {
        auto coins = found.find("Coins");
        if (coins != found.end() && std::stoll(coins->second) < 0) problem = "negative balance";
      }
      if (problem.empty()) {
        if (found == states_[k]) {
          ++exact;
        } else if (k + 1 < states_.size() && found == states_[k + 1]) {
          ++oneAhead;
        } else {
          problem = "after " + std::to_string(k) +
                    " acknowledged commits the store holds a state "
                    "no commit left:" +
                    Diff(states_[k], found);
        }
      }
      if (!problem.empty()) {
        ++failures;
        std::cerr << "round " << round << " (seed " << o_.seed << ", kill at " << delay * 1000
                  << " ms): " << problem << "\n";
      } else if (o_.verbose) {
        std::cout << "round " << round << ": killed at " << delay * 1000 << " ms after " << k
                  << " commits\n";
      }
    }
    const double total = std::chrono::duration<double>(Clock::now() - begin).count();
    std::cout << "kills: " << o_.kills << " (" << finished << " rounds ended before the kill)"
              << ", seed " << o_.seed << ", " << total << " s\n"
              << "acknowledged commits checked: " << acknowledged << "\n"
              << "store held exactly the acknowledged state: " << exact << "\n"
              << "store held one more commit, on disk before its marker: " << oneAhead << "\n"
              << "failures (lost, half-applied, unopenable, negative): " << failures << "\n";
    if (o_.dir.empty() && failures == 0) fs::remove_all(dir);
    return failures == 0 ? 0 : 1;
  }

 private:
  static fs::path MakeTempDir() {
    std::string templ = (fs::temp_directory_path() / "kill-harness-XXXXXX").string();
    if (!::mkdtemp(templ.data())) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    return templ;
  }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  bool Reset() {
    std::vector<std::string> errors;
    {
      eng::KeyValueStore store(store_, [&](const std::string& line) { errors.push_back(line); });
      eng::KeyValueStore::Batch batch(store);
      for (const auto& [key, value] : StartState()) store.SetInt(key, std::stoi(value));
    }
    if (!errors.empty()) {
      std::cerr << "cannot reset the store: " << errors[0] << "\n";
      return false;
    }
    return true;
  }

  bool Reference(std::vector<State>& commits, double& seconds) {
    if (!Reset()) return false;
    std::vector<std::string> lines;
    bool exited = false;
    const auto t0 = Clock::now();
    if (!Play(-1, lines, exited)) return false;
    seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!exited || status_ != 0) {
      std::cerr << "the reference run failed (status " << status_ << "):\n" << ReadAll(errFile_);
      return false;
    }
    commits.clear();
    for (const std::string& line : lines) {
      State c;
      if (ParseMarker(line, c)) commits.push_back(std::move(c));
    }
    if (commits.empty()) {
      std::cerr << "the reference run printed no commit markers\n";
      return false;
    }
    return true;
  }

  // Runs the game; kills it after delay seconds (never when delay < 0). Collects its stdout.
  bool Play(double delay, std::vector<std::string>& lines, bool& exited) {
    int out[2];
    if (::pipe(out) != 0) {
      std::perror("pipe");
      return false;
    }
    const auto start = Clock::now();
    pid_t pid = ::fork();
    if (pid < 0) {
      std::perror("fork");
      return false;
    }
    if (pid == 0) {
      ::dup2(out[1], 1);
      int err = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) ::dup2(err, 2);
      ::close(out[0]);
      ::close(out[1]);
      ::execl(o_.runner.c_str(), o_.runner.c_str(), "--headless", "--quiet", "--commit-marker",
              "--scenes", o_.scenes.c_str(), "--store", store_.c_str(), "--script", script_.c_str(),
              static_cast<char*>(nullptr));
      std::perror("exec");
      ::_exit(127);
    }
    ::close(out[1]);
    std::string buffer;
    bool killed = false;
    char chunk[4096];
    for (;;) {
      int timeout = -1;
      if (delay >= 0 && !killed) {
        double left = delay - std::chrono::duration<double>(Clock::now() - start).count();
        if (left <= 0) {
          ::kill(pid, SIGKILL);
          killed = true;
        } else {
          timeout = static_cast<int>(left * 1000) + 1;
        }
      }
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, killed ? -1 : timeout) == 0) continue;
      ssize_t n = ::read(out[0], chunk, sizeof chunk);
      if (n <= 0) break;  // the game has gone, and everything it wrote has been read
      buffer.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    exited = WIFEXITED(status);
    status_ = exited ? WEXITSTATUS(status) : -1;
    // Only whole lines count: a marker cut off by the kill was never shown.
    std::size_t begin = 0, nl;
    while ((nl = buffer.find('\n', begin)) != std::string::npos) {
      lines.push_back(buffer.substr(begin, nl - begin));
      begin = nl + 1;
    }
    return true;
  }

  Options o_;
  Plan plan_;
  std::mt19937 rng_;
  std::string store_, script_, errFile_;
  std::vector<State> commits_;
  std::vector<State> states_;  // states_[k]: after the first k commits
  int status_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--runner") {
      o.runner = value();
    } else if (a == "--scenes") {
      o.scenes = value();
    } else if (a == "--kills") {
      o.kills = std::atoi(value().c_str());
    } else if (a == "--seed") {
      o.seed = static_cast<unsigned>(std::strtoul(value().c_str(), nullptr, 10));
      o.seeded = true;
    } else if (a == "--dir") {
      o.dir = value();
    } else if (a == "--verbose") {
      o.verbose = true;
    } else {
      std::cerr << "usage: kill_harness --runner PATH [--scenes DIR] [--kills N] [--seed N] "
                   "[--dir DIR] [--verbose]\n";
      return 2;
    }
  }
  if (o.runner.empty() || o.kills < 1) {
    std::cerr << "kill_harness: --runner is required and --kills must be at least 1\n";
    return 2;
  }
  return Harness(std::move(o)).Run();
}
