// The layout audit over every screen and panel state the e2e playtests reach, at a desktop window
// and a phone held either way; and each fault it looks for, shown on a small scene that has it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/world/World.h"
#include "player/runner/Runner.h"
#include "player/window/LayoutAudit.h"
#include "player/window/MarkerPlace.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = FD_SOURCE_DIR;
// Adjacent string literals join at compile time, so FD_BINARY_DIR must be a quoted literal macro.
// AuditScene creates this folder before it writes there.
const std::string kOut = FD_BINARY_DIR "/audit";

struct Screen {
  glm::vec2 size;
  bool phone;
};
// Each changed state is laid out once per entry, so layout counts come in multiples of three.
const Screen kScreens[] = {{{1280, 720}, false}, {{844, 390}, true}, {{390, 844}, true}};

// Runs a script headless and audits the layout at each screen size whenever what the screens
// show changed; returns each fault once, with the first frame it showed in.
std::map<std::string, std::string> Audit(runner::Options o, const std::string& label,
                                         int* layouts = nullptr) {
  // The auditor and the counters outlive the single frames because the callback captures them by
  // reference; Run() finishes inside this function, so the references stay valid.
  window::LayoutAuditor auditor;
  std::map<std::string, std::string> faults;
  std::uint64_t last = 0;
  long long frame = 0;
  int laid = 0;
  // The options came in by value, so forcing these settings leaves the caller's copy alone.
  o.headless = true;
  o.quiet = true;
  o.onFrame = [&](eng::World& world) {
    ++frame;
    const std::uint64_t now = window::LayoutAuditor::Signature(world);
    // Only the previous signature is remembered: screens going A, B, A are laid out again on the
    // return to A, and the map below drops the repeated faults.
    if (now == last) return true;
    last = now;
    // Taken again for each changed state, since the words depend on the world as it is now, and
    // shared by the three sizes.
    const window::ForbiddenWords forbidden = window::ForbiddenWords::Of(world);
    for (const Screen& s : kScreens) {
      ++laid;
      // The fault text alone is the key and emplace never overwrites, so a fault seen at frame 12
      // and again at frame 40 keeps frame 12. The location does not say which screen size it was.
      for (const std::string& f :
           window::AuditLayout(auditor.Lay(world, s.size, s.phone), forbidden))
        faults.emplace(
            f, label + " frame " + std::to_string(frame) + " in " + world.activeSceneName());
    }
    return true;
  };
  std::ostringstream out, err;
  runner::Runner runner(o, out, err);
  // EXPECT and not ASSERT: this function returns a value, which ASSERT does not allow, and the
  // faults gathered before a failed run are still worth returning.
  EXPECT_EQ(runner.Run(), 0) << label << ": " << err.str();
  if (layouts) *layouts = laid;
  return faults;
}

// Sets no run length, unlike AuditScene, and no scene file: the script drives the run.
runner::Options ForScript(const fs::path& script) {
  runner::Options o;
  o.scenesDir = kSource + "/scenes";
  o.store = ":memory:";
  o.script = script.string();
  return o;
}

// Runs each playtest script through Audit and merges the faults, so one failure message lists what
// is wrong across all of them.
TEST(LayoutAudit, EveryScreenTheE2EPlaytestsReachLaysOutClean) {
  std::vector<fs::path> scripts;
  for (const auto& e : fs::directory_iterator(kSource + "/tests/e2e"))
    if (e.path().extension() == ".play") scripts.push_back(e.path());
  // Directory order is unspecified. Sorting fixes which script is named for a fault that several
  // share, since the first one to report it wins.
  std::sort(scripts.begin(), scripts.end());
  // Without a minimum, a folder emptied of scripts would pass with nothing audited.
  ASSERT_GE(scripts.size(), 5u);
  std::map<std::string, std::string> all;
  int total = 0;
  for (const fs::path& script : scripts) {
    int laid = 0;
    // Audit runs once, before the loop body, so `laid` is set even when the map is empty and the
    // body never executes.
    for (auto& [fault, where] : Audit(ForScript(script), script.filename().string(), &laid))
      all.emplace(fault, where);
    // One state makes three layouts, so a script that never changes the screen scores 3 and fails;
    // two states make 6 and pass.
    EXPECT_GT(laid, 3) << script << " laid out too few screens to be a real audit";
    total += laid;
  }
  std::ostringstream report;
  int shown = 0;
  // The list stops at 400 lines to keep the message readable, while the count printed below covers
  // every fault.
  for (const auto& [fault, where] : all)
    if (++shown <= 400) report << "  " << fault << "  [" << where << "]\n";
  EXPECT_TRUE(all.empty()) << all.size() << " layout faults in " << total << " layouts:\n"
                           << report.str();
}

// A scene with one canvas whose children are given; laid out at one size.
std::map<std::string, std::string> AuditScene(const std::string& name, const std::string& canvas,
                                              const std::string& more = "") {
  // `more` is inserted as top-level objects beside Canvas, so its lines are indented by two
  // spaces; `canvas` holds Canvas's children and needs six. Wrong indentation would change the
  // scene's structure or break the YAML.
  fs::create_directories(kOut);
  const fs::path file = fs::path(kOut) / (name + ".yaml");
  // The temporary stream closes at the end of this statement, so the file is completely written
  // before the runner opens it.
  std::ofstream(file) << "name: " << name << "\nobjects:\n"
                      << more
                      << "  - name: Canvas\n    components: [{type: Canvas}]\n    children:\n"
                      << canvas;
  runner::Options o;
  o.scenesDir = kSource + "/scenes";
  o.sceneFile = file.string();
  o.store = ":memory:";
  // There is no script to play, so a twentieth of a second is enough to get the scene audited.
  o.runSeconds = 0.05;
  return Audit(o, name);
}

// Matches a part of the text, so a case can name just the telling words without the paths and
// sizes around them. No faults gives false.
bool HasFault(const std::map<std::string, std::string>& faults, const std::string& part) {
  for (const auto& [fault, where] : faults)
    if (fault.find(part) != std::string::npos) return true;
  return false;
}

std::string All(const std::map<std::string, std::string>& faults) {
  std::string s;
  for (const auto& [fault, where] : faults) s += "  " + fault + "\n";
  return s;
}

TEST(LayoutAudit, EachFaultShowsOnASceneThatHasIt) {
  // Ends at an open children list, so a case that uses it appends entries indented by ten spaces.
  const std::string panel =
      "      - name: Box\n"
      "        components: [{type: UiRect, size: [420, 300]}, {type: Panel, title: \"Fine\"}]\n"
      "        children:\n";
  struct Case {
    const char* name;
    std::string canvas, more;
    const char* fault;
  };
  // Each scene breaks one rule on purpose. In "overlap", B is A's size moved by 20 and 5, leaving
  // 280 by 35 of the 300 by 40 boxes shared. In "small_control" the button is 30 by 30 against a
  // minimum of 44. In "title_left_in_view" the cover stretches over the whole Box but is not
  // modal, so the title 'Fine' stays in view. The two name cases need `more` to supply the object
  // or tag that the label repeats.
  const Case cases[] = {
      {"overlap",
       "      - {name: A, components: [{type: UiRect, size: [300, 40]}, {type: Label, text: "
       "\"Hello there\"}]}\n"
       "      - {name: B, components: [{type: UiRect, position: [20, 5], size: [300, 40]}, "
       "{type: Label, text: \"Good morning\"}]}\n",
       "", "overlaps text"},
      {"over_control",
       "      - {name: A, components: [{type: UiRect, size: [300, 60]}, {type: Label, text: "
       "\"Hello there\"}]}\n"
       "      - {name: B, components: [{type: UiRect, position: [0, 10], size: [300, 60]}, "
       "{type: Label, text: \"Go\"}, {type: Button}]}\n",
       "", "overlaps the control Canvas/B"},
      {"off_panel",
       panel + "          - {name: T, components: [{type: UiRect, position: [0, 260], size: [300, "
               "40]}, {type: Label, text: \"Far away\"}]}\n",
       "", "leaves its panel Canvas/Box"},
      {"off_screen",
       "      - {name: T, components: [{type: UiRect, position: [-700, 0], size: [300, 40]}, "
       "{type: Label, text: \"Gone left\"}]}\n",
       "", "leaves the screen"},
      {"cut_off",
       "      - {name: T, components: [{type: UiRect, size: [80, 20]}, {type: Label, text: "
       "\"A sentence far too long for its little box\", fontSize: 24, minFontSize: 24}]}\n",
       "", "is cut off"},
      {"object_name",
       "      - {name: T, components: [{type: UiRect, size: [300, 40]}, {type: Label, text: "
       "\"Main Panel\"}]}\n",
       "  - name: MainPanel\n", "reads as an object's name"},
      {"tag",
       "      - {name: T, components: [{type: UiRect, size: [300, 40]}, {type: Label, text: "
       "\"RidePos\"}]}\n",
       "  - {name: Spot, tag: RidePos}\n", "reads as an object's name"},
      {"small_control",
       "      - {name: B, components: [{type: UiRect, size: [30, 30]}, {type: Button}]}\n", "",
       "under 44x44"},
      {"floating",
       "      - {name: T, components: [{type: UiRect, size: [300, 40]}, {type: Label, text: "
       "\"Over the sky\"}]}\n",
       "", "floats over the world"},
      {"title_left_in_view",
       panel + "          - {name: Cover, components: [{type: UiRect, anchorMin: [0, 0], "
               "anchorMax: [1, 1], size: [0, 0]}, {type: Panel, modal: false}]}\n",
       "", "leaves its text 'Fine' in view"},
      {"fallback",
       "      - name: Group\n        children:\n"
       "          - {name: T, components: [{type: Label, text: \"Loose words\"}]}\n",
       "", "placed by the column fallback"},
  };
  for (const Case& c : cases) {
    const auto faults = AuditScene(c.name, c.canvas, c.more);
    // Other faults on the same scene are tolerated; only the expected one must be among them.
    EXPECT_TRUE(HasFault(faults, c.fault)) << c.name << " found:\n" << All(faults);
  }
  // The same kinds of thing, laid out well, pass.
  const auto clean = AuditScene(
      "clean", panel +
                   "          - {name: T, components: [{type: UiRect, anchorMin: [0, 1], "
                   "anchorMax: [1, 1], pivot: [0.5, 1], position: [0, -10], size: [-40, 60]}, "
                   "{type: Label, text: \"Buy it for 500 coins?\", icon: coin}]}\n"
                   "          - {name: Yes, components: [{type: UiRect, anchorMin: [0, 0], "
                   "anchorMax: [0.5, 0], pivot: [0.5, 0], position: [0, 20], size: [-40, 60]}, "
                   "{type: Label, text: \"Yes\"}, {type: Button}]}\n"
                   "      - {name: Clock, components: [{type: UiRect, position: [0, 230], size: "
                   "[200, 50]}, {type: Label, text: \"4:59\", chip: true}]}\n"
                   "      - {name: Card, components: [{type: UiRect, position: [0, -230], size: "
                   "[300, 60]}, {type: Image, color: [0.13, 0.17, 0.27, 0.9]}]}\n"
                   "      - {name: OnCard, components: [{type: UiRect, position: [0, -230], size: "
                   "[280, 50]}, {type: Label, text: \"Ride to school\"}]}\n");
  // This is the counterweight to the cases above, which an audit that reported everything would
  // also pass.
  EXPECT_TRUE(clean.empty()) << All(clean);
}

TEST(LayoutAudit, ControlsAndMarkersOverAnOpenPanelAreFaults) {
  // The painter itself never draws them together, so the frame is made by hand.
  window::AuditFrame f;
  f.window = {1280, 720};
  f.panels.push_back({{}, {{400, 200}, {880, 520}}, true, 1});
  window::DrawnWidget control;
  control.kind = window::WidgetKind::Button;
  // The button starts at x 1000 while the panel ends at 880, so they do not touch: the fault comes
  // from the panel being open, not from an overlap.
  control.box = {{1000, 500}, {1160, 564}};
  control.control = true;
  f.widgets.push_back(control);
  // Bare flags with no boxes set, so these two faults cannot depend on where things are.
  f.joystick = f.markers = true;
  const auto faults = window::AuditLayout(f, {});
  auto has = [&](const std::string& part) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& s) { return s.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("the on-screen control"));
  EXPECT_TRUE(has("the joystick shows while the panel"));
  EXPECT_TRUE(has("world markers show while the panel"));
  // The control, joystick and markers stay in the frame; with the panel gone they are no fault.
  f.panels.clear();
  EXPECT_TRUE(window::AuditLayout(f, {}).empty());
}

// A marker over a text, a control, the joystick or the player's figure hides them: the audit names
// each, and the window's own placement moves such a marker clear of them, inside the screen.
TEST(LayoutAudit, MarkersOverTextOrThePlayerAreFaultsAndThePlacementAvoidsThem) {
  window::AuditFrame f;
  f.window = {1280, 720};
  window::DrawnText task;
  task.box = {{16, 14}, {436, 70}};
  task.text = "Ride to school";
  f.texts.push_back(task);
  f.figures.push_back({{600, 300}, {680, 500}});
  f.joystick = true;
  f.joystickBox = {{50, 510}, {210, 670}};
  window::DrawnWidget button;
  button.kind = window::WidgetKind::Button;
  button.box = {{1080, 468}, {1240, 532}};
  f.widgets.push_back(button);
  // Replaces the frame's markers on each call, so every audit sees exactly one marker against the
  // same surroundings.
  auto faultsFor = [&](const window::Box& marker) {
    f.markerBoxes = {marker};
    return window::AuditLayout(f, {});
  };
  // Each marker is 64 by 56 and touches one target only. overHead, for example, spans y 280 to 336
  // and dips 36 into the figure, which starts at 300.
  const window::Box overText{{200, 30}, {264, 86}}, overHead{{610, 280}, {674, 336}},
      overStick{{100, 480}, {164, 536}}, overButton{{1100, 440}, {1164, 496}};
  const std::pair<window::Box, const char*> over[] = {
      {overText, "world marker over text 'Ride to school'"},
      {overHead, "world marker over the player"},
      {overStick, "world marker over the joystick"},
      {overButton, "world marker over the control"}};
  for (const auto& [marker, fault] : over) {
    const auto faults = faultsFor(marker);
    // Must be ASSERT: the next line reads faults[0], which an empty result does not have. Exactly
    // one also shows that no neighbour was blamed.
    ASSERT_EQ(faults.size(), 1u) << fault;
    EXPECT_NE(faults[0].find(fault), std::string::npos) << faults[0];
  }
  EXPECT_TRUE(faultsFor({{900, 300}, {964, 356}}).empty());

  // The same four boxes the frame holds, so the placement is judged by the audit against what it
  // was told to avoid.
  const std::vector<window::Box> avoid = {task.box, f.figures[0], f.joystickBox, button.box};
  const glm::vec2 size{64, 56};
  // The first four wishes lie on an obstacle; the last is 50 left of the screen and has to be
  // brought in.
  for (const glm::vec2 want : {overText.center(), overHead.center(), overStick.center(),
                               overButton.center(), glm::vec2{-50, 40}}) {
    // The 8 is the margin to the screen's edge, which the checks on the left and top below repeat.
    const window::Box placed = window::PlaceMarker(want, size, f.window, 8, avoid);
    SCOPED_TRACE(testing::Message() << "wanted at " << want.x << "," << want.y);
    EXPECT_TRUE(faultsFor(placed).empty());
    EXPECT_GE(placed.min.x, 8.0f);
    EXPECT_GE(placed.min.y, 8.0f);
    // The marker may be moved but not squeezed to fit.
    EXPECT_NEAR(placed.size().x, size.x, 1e-3);
  }
  // Clear of everything, it stays where it points.
  EXPECT_EQ(window::PlaceMarker({900, 400}, size, f.window, 8, avoid).center(),
            glm::vec2(900, 400));
}

}  // namespace
