/*
 * Turns the engine's callbacks into log lines a test can compare in order, with the world's frame
 * count where timing matters. The routines log around their waits, and the registration at the end
 * lists the same names that StartRoutine and Invoke are given as strings.
 */
#include "tests/support/Probe.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/world/World.h"

namespace probe {

// Each Singleton that wakes overwrites this handle, so the last to wake is the one published.
eng::Handle<Singleton> Singleton::instance;

std::string Probe::Frame() const {
  return std::to_string(world().time().frameCount);
}

void Probe::OnStart() {
  if (needsSingleton) {
    Note(std::string("start singleton=") + (Singleton::instance ? "yes" : "no"));
  } else {
    Note("start");
  }
}
void Probe::OnUpdate() {
  if (frames) Note("update " + Frame());
  if (nextFrameOnUpdate) {
    // Cleared before the routine starts, so later updates don't start it again.
    nextFrameOnUpdate = false;
    StartRoutine("NextFrame");
  }
}
void Probe::OnStep() {
  if (frames) Note("step " + Frame());
}
void Probe::OnAfterUpdate() {
  if (frames) Note("after " + Frame());
}

void Probe::OnTriggerEnter(eng::Collider& c) {
  // Noted before anything is switched, so the hooks that switching sets off log after this line.
  Note("enter " + c.name());
  if (toggleOnEnter) {
    toggleOnEnter = false;
    if (other) other->SetActive(false);
    if (spawn) spawn->SetActive(true);
  }
}

eng::Routine Probe::Ticker() {
  for (;;) {
    // Waiting comes first, so starting logs no tick; `wait` is read again on each pass.
    co_await eng::WaitSeconds{wait};
    Note("tick " + Frame());
  }
}

eng::Routine Probe::Once() {
  co_await eng::WaitSeconds{wait};
  Note("done " + Frame());
}

eng::Routine Probe::NextFrame() {
  Note("before " + Frame());
  co_await eng::WaitFrame{};
  Note("after-frame " + Frame());
}

void RegisterProbeClasses(eng::Registry& reg) {
  reg.Class<Singleton>("Singleton").Static("instance", &Singleton::instance);
  reg.Class<Probe>("Probe")
      .Field("label", &Probe::label)
      .Field("frames", &Probe::frames)
      .Field("needsSingleton", &Probe::needsSingleton)
      .Field("wait", &Probe::wait)
      .Field("other", &Probe::other)
      .Field("spawn", &Probe::spawn)
      .Field("toggleOnEnter", &Probe::toggleOnEnter)
      .Field("nextFrameOnUpdate", &Probe::nextFrameOnUpdate)
      .Op("Ping", &Probe::Ping)
      .Op("Pong", &Probe::Pong)
      .Op("Chain", &Probe::Chain)
      .Routine("Ticker", &Probe::Ticker)
      .Routine("Once", &Probe::Once)
      .Routine("NextFrame", &Probe::NextFrame);
}

}  // namespace probe
