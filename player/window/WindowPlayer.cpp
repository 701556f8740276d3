#include "player/window/WindowPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Codec.h"
#include "player/window/Player.h"

namespace window {

// ---------------------------------------------------------------------------------------------
// Command line

const char* WindowUsage() {
  return "window options (the window is the default when a display exists):\n"
         "  --size WxH               window size in pixels (default: 1280x720)\n"
         "  --screenshot SECONDS PATH  save a PNG of the frame at that time of the run\n"
         "                           (repeatable; without --script or --run the run ends\n"
         "                           after the last one)\n"
         "  --thumbnail WxH          screenshots show the world without the UI, scaled\n"
         "                           down to WxH (the levels' pictures)\n"
         "  --record PATH            write the session as a playtest script\n"
         "  --offscreen              render without a display (implied by --screenshot\n"
         "                           and --record when there is none)\n"
         "  --inspect                open the inspector (F1) from the start\n"
         "  --inspect-path PATH      ... with the object at PATH selected\n";
}

std::string TakeWindowOptions(std::vector<std::string>& args, WindowOptions& out) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto need = [&](std::size_t n) { return i + n < args.size(); };
    if (a == "--size" || a == "--thumbnail") {
      if (!need(1)) return "'" + a + "' needs WIDTHxHEIGHT";
      int w = 0, h = 0;
      char x = 0, extra = 0;
      const int least = a == "--size" ? 64 : 16;
      if (std::sscanf(args[++i].c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' ||
          w < least || h < least || w > 8192 || h > 8192)
        return "'" + a + "' needs WIDTHxHEIGHT between " + std::to_string(least) +
               " and 8192, not '" + args[i] + "'";
      (a == "--size" ? out.width : out.thumbWidth) = w;
      (a == "--size" ? out.height : out.thumbHeight) = h;
    } else if (a == "--screenshot") {
      if (!need(2)) return "'--screenshot' needs SECONDS and PATH";
      char* end = nullptr;
      const double s = std::strtod(args[i + 1].c_str(), &end);
      if (args[i + 1].empty() || *end || !std::isfinite(s) || s < 0)
        return "'--screenshot' needs a number of seconds, not '" + args[i + 1] + "'";
      // The run's own limit: a later time would never come.
      if (s > runner::kMaxSeconds)
        return "'--screenshot' must be at most " + eng::FormatFloat(runner::kMaxSeconds) +
               " s, not '" + args[i + 1] + "'";
      if (args[i + 2].empty()) return "'--screenshot' needs a PATH";
      out.screenshots.emplace_back(s, args[i + 2]);
      i += 2;
    } else if (a == "--record") {
      if (!need(1) || args[i + 1].empty()) return "'--record' needs a PATH";
      out.record = args[++i];
    } else if (a == "--offscreen") {
      out.offscreen = true;
    } else if (a == "--inspect") {
      out.inspect = true;
    } else if (a == "--inspect-path") {
      if (!need(1) || args[i + 1].empty()) return "'--inspect-path' needs a PATH";
      out.inspect = true;
      out.inspectPath = args[++i];
    } else {
      rest.push_back(a);
    }
  }
  std::stable_sort(out.screenshots.begin(), out.screenshots.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  args = std::move(rest);
  return {};
}

// More than a query: it may turn on offscreen mode and choose SDL's drivers, so it has to run
// before SDL_Init and before the options are handed on.
bool DisplayAvailable(WindowOptions& options) {
  // A variable that is set but empty counts as not set.
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (options.offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // nobody listens to an offscreen run
    return true;
  }
  if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
  // With no display, a requested screenshot or recording is still produced by going offscreen;
  // without either, the caller falls back to a headless run.
  if (!options.screenshots.empty() || !options.record.empty()) {
    options.offscreen = true;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------

WindowedRun::WindowedRun(runner::Options options, const WindowOptions& window, std::ostream& out,
                         std::ostream& err)
    : options_(std::move(options)), window_(window), out_(out), err_(err) {}

// The runner's frame callback holds a plain pointer to the player, so the runner also has to go
// while the player exists.
WindowedRun::~WindowedRun() {
  // The world goes before the window it was drawn in.
  runner_.reset();
  player_.reset();
}

namespace {

// The software renderer frees its working memory at the end of each frame and takes it again at
// the start of the next. By default the C library hands the top of the heap back to the system
// in between, and every frame then pays the kernel for the pages again (about a third of a
// crowded frame's drawing on two cores). Keeping a margin of freed memory avoids that.
void KeepFrameMemory() {
#if defined(__GLIBC__)
  mallopt(M_TOP_PAD, 64 << 20);
#endif
}

}  // namespace

bool WindowedRun::Start(bool* opened) {
  KeepFrameMemory();
  runner::Options windowed = options_;
  // A window plays until it is closed unless a script or a run time says otherwise; offscreen,
  // nobody closes it, so an open-ended run keeps the runner's limit.
  const bool openEnded = !options_.runSeconds && !options_.scriptText && options_.script.empty();
  if (openEnded && !window_.offscreen) windowed.runSeconds = 1e9;
  player_ = std::make_unique<Player>(windowed, window_, openEnded && !window_.screenshots.empty(),
                                     out_, err_);
  std::string why;
  if (!player_->Open(why)) {
    player_.reset();
    err_ << "familydays: " << why << "; running headless\n";
    if (opened) *opened = false;
    runner_ = std::make_unique<runner::Runner>(options_, out_, err_);
    return runner_->Start();
  }
  if (opened) *opened = true;
  Player* p = player_.get();
  windowed.onFrame = [p](eng::World& world) { return p->Frame(world); };
  runner_ = std::make_unique<runner::Runner>(windowed, out_, err_);
  if (!runner_->Start()) return false;
  if (runner_->world()) p->NoteStart(*runner_->world());
  return true;
}

bool WindowedRun::Advance() {
  if (!player_) return runner_->Advance();
  // As many steps as the real time since the last drawn frame holds; the last one draws.
  const int due = player_->StepsDue();
  if (due == 0) {
    if (eng::World* world = runner_->world()) player_->Present(*world, false);
    return true;
  }
  for (int i = 0; i < due; ++i)
    if (!runner_->Advance()) return false;
  return true;
}

int WindowedRun::Finish() {
  int code = runner_->Finish();
  if (player_) player_->Finish();
  // A screenshot or recording asked for on the command line that is not on disk fails the run.
  if (player_ && player_->writeFailed() && code == runner::kExitOk) code = runner::kExitFailed;
  return code;
}

// Finish is called even when Start fails, so the exit code comes from the runner in either case.
int RunWindowed(runner::Options options, const WindowOptions& window, std::ostream& out,
                std::ostream& err, bool* opened) {
  WindowedRun run(std::move(options), window, out, err);
  if (run.Start(opened))
    while (run.Advance()) {
    }
  return run.Finish();
}

// Window options are taken out first, so the runner's parser sees only what remains. Without a
// display, or when asked to, the run goes on headless.
int Main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  WindowOptions windowOptions;
  if (std::string e = TakeWindowOptions(args, windowOptions); !e.empty()) {
    std::cerr << "familydays: " << e << " (see --help)\n";
    return runner::kExitUsage;
  }
  // These pointers lead into the strings of args, which must stay unchanged while they are in use.
  std::vector<const char*> rest;
  for (const std::string& a : args) rest.push_back(a.c_str());
  runner::Options options;
  if (std::string e = runner::ParseCommandLine(static_cast<int>(rest.size()), rest.data(), options);
      !e.empty()) {
    std::cerr << "familydays: " << e << " (see --help)\n";
    return runner::kExitUsage;
  }
  if (options.help) {
    std::cout << runner::Usage() << WindowUsage();
    return runner::kExitOk;
  }
  // The two options are only warned about, and the headless run still goes ahead.
  if (options.headless && (!windowOptions.screenshots.empty() || !windowOptions.record.empty()))
    std::cerr << "familydays: --screenshot and --record need the window; ignored with --headless\n";
  if (!options.headless) {
    if (DisplayAvailable(windowOptions))
      return RunWindowed(options, windowOptions, std::cout, std::cerr);
    std::cerr << "familydays: no display; running headless\n";
  }
  runner::Runner r(options, std::cout, std::cerr);
  return r.Run();
}

}  // namespace window
