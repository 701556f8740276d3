// The windowed player: an SDL window with an OpenGL 3.3 core context that draws the world and
// the UI after every frame of the runner, turns mouse and keyboard into the same operations a
// playtest script uses, plays the sounds, takes screenshots and can record the session as a
// script. The simulation keeps the runner's fixed step; each drawn frame runs as many steps as the
// real time since the last one holds (FrameClock), so game time follows the clock.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "player/runner/Runner.h"

namespace window {

struct DrawnWidget;
class Player;

// Where one drawn frame's time went, in milliseconds, for the benchmark to show what made a frame
// miss its slot: each part runs from the end of the one before.
struct FrameParts {
  double begin = 0;   // from the end of the last frame to this one's clock reading
  double steps = 0;   // the simulation steps (the store's commit, scene loads, scripts)
  double world = 0;   // events, overlays and drawing the world
  double ui = 0;      // building and drawing the UI
  double swap = 0;    // the buffer swap (the X server taking the picture)
  double finish = 0;  // glFinish: the rasteriser's threads finishing the frame
  double after = 0;   // sound and opened addresses
  double wait = 0;    // waiting for the next step to be due (the pacer's sleep and spin)
  double late = 0;    // of `wait`: how late the pacer's sleep woke past its aim
  double over = 0;    // of `wait`: how late the wait returned past the moment the step was due
};

struct WindowOptions {
  int width = 1280;
  int height = 720;
  std::vector<std::pair<double, std::string>> screenshots;  // seconds of the run, file
  std::string record;                                       // write the session as a script here
  bool offscreen = false;                                   // render without a display
  bool inspect = false;                                     // the inspector open from the start
  std::string inspectPath;                                  // and this object selected
  // Screenshots of the world alone (no UI), scaled down to this size: a level's picture.
  int thumbWidth = 0, thumbHeight = 0;
  // Frame times in milliseconds (drawing and presenting, from the end of one simulated frame to
  // the end of the next), collected when set; for the benchmark.
  std::vector<double>* frameTimes = nullptr;
  std::vector<FrameParts>* frameParts = nullptr;  // beside frameTimes, one a drawn frame
  // Called after each frame before the window reads its events, with the frame number and the
  // widgets drawn last (tests push synthetic SDL events here).
  std::function<void(long long frame, const std::vector<DrawnWidget>& drawn)> beforeEvents;
};

// Takes the window's own options out of the command line (--size WxH, --screenshot SECONDS PATH,
// --record PATH, --offscreen), leaving the rest for the runner. Returns an error text, empty on
// success.
std::string TakeWindowOptions(std::vector<std::string>& args, WindowOptions& out);
const char* WindowUsage();

// Whether a window can be shown: a display is there, or the offscreen driver was asked for (also
// implied by --screenshot and --record). Picks the offscreen video driver when needed.
bool DisplayAvailable(WindowOptions& options);

// The executable's entry with the window built: the window's and the runner's options, then the
// window when a display exists, else headless (saying so in one line).
int Main(int argc, char** argv);

// Runs the game in the window. When the window cannot be opened it says why in one line on `err`
// and runs headless; `opened` tells which happened.
int RunWindowed(runner::Options options, const WindowOptions& window, std::ostream& out,
                std::ostream& err, bool* opened = nullptr);

// The same run one frame at a time, for a loop the platform owns (the browser's frames):
// RunWindowed is Start(), Advance() until it is false, Finish().
class WindowedRun {
 public:
  WindowedRun(runner::Options options, const WindowOptions& window, std::ostream& out,
              std::ostream& err);
  ~WindowedRun();
  WindowedRun(const WindowedRun&) = delete;
  WindowedRun& operator=(const WindowedRun&) = delete;

  // Opens the window (headless when it cannot, as RunWindowed) and starts the runner; false
  // when the run has already ended.
  bool Start(bool* opened = nullptr);
  bool Advance();  // one frame, drawn; false once the run has ended
  int Finish();    // the dump, the missed screenshots, the recording; the exit code

 private:
  runner::Options options_;
  WindowOptions window_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<Player> player_;
  std::unique_ptr<runner::Runner> runner_;
};

}  // namespace window
