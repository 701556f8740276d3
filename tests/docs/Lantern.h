// The example of docs/write-a-behaviour.md, compiled: the guide shows this file's code and its
// test checks that the two agree.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace guide {

// A lantern that blinks its light when flashed, then dims a while after.
class Lantern : public eng::Component {
 public:
  eng::ObjectHandle light;  // switched on and off
  int flashes = 3;          // blinks per flash
  float interval = 0.5f;    // seconds of game time the light stays on, then off
  float dimAfter = 2.0f;    // seconds the light stays on after the last blink
  int blinks = 0;           // blinks so far, for scripts to read

  void Flash() { StartRoutine("Blink"); }
  void Dim() { light->SetActive(false); }

  eng::Routine Blink() {
    for (int i = 0; i < flashes; ++i) {
      light->SetActive(true);
      co_await eng::WaitSeconds{interval};
      light->SetActive(false);
      co_await eng::WaitSeconds{interval};
      ++blinks;
    }
    light->SetActive(true);
    Invoke("Dim", dimAfter);
  }
};

inline void RegisterLantern(eng::Registry& reg) {
  reg.Class<Lantern>("Lantern")
      .Field("light", &Lantern::light)
      .Required()
      .Field("flashes", &Lantern::flashes)
      .Range(1, 10)
      .Field("interval", &Lantern::interval)
      .Field("dimAfter", &Lantern::dimAfter)
      .Field("blinks", &Lantern::blinks)
      .Op("Flash", &Lantern::Flash)
      .Op("Dim", &Lantern::Dim)
      .Routine("Blink", &Lantern::Blink);
}

}  // namespace guide
