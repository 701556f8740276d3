// Test support: a behaviour that writes every hook it sees to the world's log as "@label what",
// so a test reads the exact order of events from one place; and a singleton published at wake.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"

namespace eng {
class Registry;
}

namespace probe {

class Singleton : public eng::Component {
 public:
  static eng::Handle<Singleton> instance;
  void OnWake() override { instance = HandleAs<Singleton>(); }
};

class Probe : public eng::Component {
 public:
  std::string label;            // defaults to the object's name
  bool frames = false;          // also note per-frame and per-step callbacks
  bool needsSingleton = false;  // note at start whether the singleton is published
  double wait = 0.5;            // the Ticker routine's wait, game time
  eng::ObjectHandle other;      // switched off on the first trigger enter, with toggleOnEnter
  eng::ObjectHandle spawn;      // switched on at the same time
  bool toggleOnEnter = false;
  bool nextFrameOnUpdate = false;  // starts NextFrame from the next update, once

  void OnWake() override { Note("wake"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override;
  void OnUpdate() override;
  void OnStep() override;
  void OnAfterUpdate() override;
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnTriggerEnter(eng::Collider& c) override;
  void OnTriggerStay(eng::Collider& c) override { Note("stay " + c.name()); }
  void OnTriggerLeave(eng::Collider& c) override { Note("leave " + c.name()); }
  void OnCollisionEnter(eng::Collider& c) override { Note("collide " + c.name()); }

  void Ping() { Note("ping " + Frame()); }
  void Pong() { Note("pong " + Frame()); }
  // Schedules Ping with no delay from inside a timed call.
  void Chain() {
    Note("chain " + Frame());
    Invoke("Ping", 0.0);
  }
  eng::Routine Ticker();
  eng::Routine Once();  // waits `wait` once, then notes
  eng::Routine NextFrame();

  void Note(const std::string& what) {
    log().Info("@" + (label.empty() ? name() : label) + " " + what);
  }
  std::string Frame() const;
};

// Registers Singleton and Probe with their fields, operations and routines.
void RegisterProbeClasses(eng::Registry& reg);

}  // namespace probe
