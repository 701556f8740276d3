// Components that exist only for the runner's own test scenes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"

namespace eng {
class Registry;
class NetworkAInterstitial;
}  // namespace eng

namespace runner {

// Counts presses into the store and shows the count: the smallest round trip from a button
// through a bound operation to saved state and visible text.
class FixtureCounter : public eng::Component {
 public:
  std::string key;
  eng::Handle<eng::Label> label;
  static int presses;  // every Increment of every counter, as a class-level variable

  void Increment();
  eng::Routine IncrementLater();  // waits half a second of game time first
};

// Reaches the services a script checks (log, addresses, quality, sharing, ads, the local clock)
// through one operation each, so the runner's steps can be tested without the game's screens.
class FixtureProbe : public eng::Component {
 public:
  float reading = 0.0f;  // a measured number for tolerance checks
  int adFailures = 0;    // loads that failed

  void Vanish();                        // destroys its object at the end of the frame
  void Note(std::string text);          // an informational log line
  void Complain(std::string text);      // an error log line
  void Open(std::string url);           // opens an address
  void Quality(int level);              // sets the graphics quality level
  void Share(std::string text);         // shares a text through the share sheet
  void Interstitial(std::string unit);  // loads network A's interstitial, shows it once loaded
  void Placement(std::string id);       // shows an engine service placement
  void Stamp();                         // logs "Stamp: <local date and time>"
  void Reach();                         // logs "Reach: none|mobile|local"
  void OnUpdate() override { reading += 0.1f; }

 private:
  std::vector<std::shared_ptr<eng::NetworkAInterstitial>> ads_;
};

void RegisterFixtureClasses(eng::Registry& registry);

}  // namespace runner
