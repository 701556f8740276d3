// The monkey: a seeded random player over every scene of the build list. It clicks, presses and
// releases controls, moves axes, keys and pointer buttons, drags, puts bodies into trigger zones,
// loads scenes and restarts the game, weighted toward what a player does, and checks the game's
// invariants after every frame. The same seed gives the same run. A broken invariant prints the
// seed and the frame and writes a playtest script that replays the run up to it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "player/runner/Runner.h"

namespace runner {

// What a run found; the exit code is kExitOk when nothing broke.
struct MonkeyReport {
  int code = kExitOk;
  long long frames = 0;    // frames run
  long long actions = 0;   // inputs given (clicks, presses, axes, ...)
  long long restarts = 0;  // new launches after the first (asked for, or the game quit)
  long long loads = 0;
  std::string failure;  // the broken invariant, empty when none
  std::string script;   // the reproducing script's file, when one was written
};

// Plays `options.monkeyFrames` frames from seed `*options.monkeySeed` on the options' scenes
// folder and store (a fresh one; a file in the temporary folder when none is named), printing
// a summary line to out and a failure to err.
MonkeyReport RunMonkey(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace runner
