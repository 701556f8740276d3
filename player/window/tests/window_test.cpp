// The windowed player, rendering offscreen: the screens it draws, a playtest in the window,
// pointer clicks against script clicks, and a recorded session replayed headless.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/SceneObject.h"
#include "player/window/SpriteArt.h"
#include "player/window/Synth.h"
#include "player/window/UiPainter.h"
#include "player/window/WindowPlayer.h"
#include "player/window/tests/Windowed.h"

namespace fs = std::filesystem;

namespace {

// The build defines both FD_ macros as string literals: the one for kOut is joined to "/screens"
// at compile time. Tests that write under kOut create it first, so each can run alone.
const std::string kSource = FD_SOURCE_DIR;
const std::string kOut = FD_BINARY_DIR "/screens";

// A run that takes its steps from `script` and keeps its store in memory, so nothing carries over
// between runs. The dump is on because several tests compare two runs by it; tests that compare
// none turn it off.
runner::Options Base(const std::string& scene, const std::string& script) {
  runner::Options o;
  o.scenesDir = kSource + "/scenes";
  o.scene = scene;
  o.store = ":memory:";
  o.quiet = true;
  o.dump = true;
  o.script = "test.play";
  o.scriptText = script;
  return o;
}

// The display check is an EXPECT because gtest's ASSERT macros return without a value, which a
// function returning the options cannot do. A missing display is therefore reported here, and the
// test goes on to its own check of `opened`.
window::WindowOptions Offscreen() {
  window::WindowOptions w;
  w.offscreen = true;
  EXPECT_TRUE(window::DisplayAvailable(w));
  return w;
}

using windowtest::Outcome;
using windowtest::Windowed;

// The options come by value, so setting `headless` does not reach the caller's copy. Output is
// gathered in strings, to be compared with what a windowed run printed.
Outcome Headless(runner::Options o) {
  std::ostringstream out, err;
  o.headless = true;
  runner::Runner runner(o, out, err);
  Outcome r;
  r.code = runner.Run();
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Cuts away what was printed before the dump's marker. Without a marker the result is empty, and
// two empty results compare equal, so a test that relies on equal dumps should also check that
// there is something in them.
std::string DumpOf(const std::string& out) {
  const auto at = out.find("--- dump ---");
  return at == std::string::npos ? "" : out.substr(at);
}

// Pushes a left click (down, then up) at the centre of the drawn widget of that object.
bool ClickAt(const std::vector<window::DrawnWidget>& drawn, const std::string& path) {
  // Matches by path alone and takes the first widget found, whatever its kind. An object that was
  // not drawn gets no events and the answer is false, which is how a test learns that its click
  // was never sent.
  for (const auto& d : drawn) {
    if (!d.object || d.object->path() != path) continue;
    const glm::vec2 c = d.box.center();
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = static_cast<int>(c.x);
      e.button.y = static_cast<int>(c.y);
      // SDL copies the event into its queue, so the local can go out of scope. Down and up are
      // queued together and wait there until the player next reads events.
      SDL_PushEvent(&e);
    }
    return true;
  }
  return false;
}

// Presses on the left end of a slider's drawn track, drags to `fraction` of it, and lets go.
bool DragSlider(const std::vector<window::DrawnWidget>& drawn, const std::string& path,
                float fraction) {
  for (const auto& d : drawn) {
    if (!d.object || d.object->path() != path) continue;
    const int y = static_cast<int>(d.box.center().y);
    // The press lands two pixels inside the left edge, so that rounding cannot put it outside the
    // box. For a box starting at x = 100 and 200 wide, a fraction of 0.3 presses at 102, moves to
    // 160 and reports a relative motion of 58.
    const int from = static_cast<int>(d.box.min.x + 2);
    const int to = static_cast<int>(d.box.min.x + d.box.size().x * fraction);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = from;
    e.button.y = y;
    SDL_PushEvent(&e);
    // SDL_Event is a union: without clearing it, the button's fields would show through as parts
    // of the motion event.
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = to;
    e.motion.y = y;
    e.motion.xrel = to - from;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = to;
    e.button.y = y;
    SDL_PushEvent(&e);
    return true;
  }
  return false;
}

// Only the keycode is filled in; the scancode stays zero, so a key pushed here can be recognised
// by its symbol alone. A press stays down until a second call with `down` false.
void PushKey(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

// Pixels row by row from the top, three bytes each with no padding, so the size of `rgb` is w * h
// * 3.
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
};

// Asks for three channels whatever the file has, which drops any alpha. A file that cannot be
// opened leaves a picture of 0 x 0 with no pixels, so the callers' checks of the size catch it.
Picture Load(const std::string& path) {
  Picture p;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
  if (data) p.rgb.assign(data, data + static_cast<std::size_t>(p.w) * p.h * 3);
  stbi_image_free(data);
  return p;
}

// Distinct colours, counted on a coarse grid: a blank or flat frame has one or two.
std::size_t Colours(const Picture& p) {
  // Looks at every seventh pixel (21 bytes on) and keeps the top five bits of each channel, so
  // shades within the same step of eight count as one. For example (255, 128, 7) becomes 31, 16, 0
  // and the key 32256. An empty picture gives 0.
  std::map<unsigned, int> seen;
  for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3 * 7)
    seen[(p.rgb[i] >> 3) << 10 | (p.rgb[i + 1] >> 3) << 5 | (p.rgb[i + 2] >> 3)]++;
  return seen.size();
}

}  // namespace

TEST(WindowTest, RendersEachScreenDistinctly) {
  fs::create_directories(kOut);
  // Through the menus to the level screen, then into the gameplay scene.
  runner::Options o = Base("", R"(
wait 0.5
wait 3.6
click Canvas/RewardPanel/Close
wait 0.5
click Canvas/MainPanel/PlayButton
wait 0.5
click Canvas/PlayerPanel/Select
wait 0.5
click Canvas/VehiclePanel/Select
wait 0.5
load GamePlay
wait 0.5
)");
  o.dump = false;
  window::WindowOptions w = Offscreen();
  // Each time falls 0.1 s before the script's next step. Adding up the waits, the steps come at
  // 4.1, 4.6, 5.1, 5.6 and 6.1 s and the script ends at 6.6 s; so 4.5 shows the menu after the
  // reward panel is closed, and 6.5 the gameplay scene after its load. A changed wait in the
  // script needs these times changed with it.
  const std::vector<std::pair<double, std::string>> shots = {{0.4, "splash"},    {4.5, "main_menu"},
                                                             {5.0, "character"}, {5.5, "vehicle"},
                                                             {6.0, "level"},     {6.5, "gameplay"}};
  for (const auto& [t, name] : shots) w.screenshots.emplace_back(t, kOut + "/" + name + ".png");
  Outcome r = Windowed(o, w);
  ASSERT_TRUE(r.opened) << r.err;
  ASSERT_EQ(r.code, 0) << r.err;

  std::vector<Picture> pictures;
  for (const auto& [t, name] : shots) {
    pictures.push_back(Load(kOut + "/" + name + ".png"));
    const Picture& p = pictures.back();
    ASSERT_EQ(p.w, 1280) << name;
    ASSERT_EQ(p.h, 720) << name;
    EXPECT_GT(Colours(p), 8u) << name << " looks blank";
  }
  // Each pair is compared once, fifteen for six pictures. A step that failed to change the screen
  // would give two equal pictures here even though neither looks blank.
  for (std::size_t a = 0; a < pictures.size(); ++a)
    for (std::size_t b = a + 1; b < pictures.size(); ++b)
      EXPECT_NE(pictures[a].rgb, pictures[b].rgb) << shots[a].second << " = " << shots[b].second;
}

// The playtest brings its own expectations, so the exit code is the verdict; this test adds that
// the same script also passes with the window drawing.
TEST(WindowTest, GameplayPlaytestPassesInTheWindow) {
  std::ifstream in(kSource + "/tests/game/flow/first_level.play");
  std::stringstream text;
  text << in.rdbuf();
  runner::Options o = Base("", text.str());
  o.dump = false;
  Outcome r = Windowed(o, Offscreen());
  EXPECT_TRUE(r.opened) << r.err;
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST(WindowTest, PointerClickReachesWhatAScriptClickDoes) {
  // The same click, once by the pointer at the button's drawn rectangle and once as a step.
  window::WindowOptions w = Offscreen();
  // Set from inside the callback, which holds it by reference. It tells a button that was never
  // drawn from a click that had no effect.
  bool found = false;
  w.beforeEvents = [&](long long frame, const std::vector<window::DrawnWidget>& drawn) {
    if (frame == 10) found = ClickAt(drawn, "Canvas/RewardPanel/Close");
  };
  Outcome win =
      Windowed(Base("MainMenu", "frames 20\nexpect active Canvas/RewardPanel false\n"), w);
  ASSERT_TRUE(win.opened) << win.err;
  EXPECT_TRUE(found);
  EXPECT_EQ(win.code, 0) << win.err;

  // Ten frames, the click, then ten more: the same twenty frames as the windowed run, with the
  // click at the same place among them. The dumps are compared whole, so a different number of
  // frames could make them differ for reasons that have nothing to do with the click.
  Outcome script =
      Headless(Base("MainMenu", "frames 10\nclick Canvas/RewardPanel/Close\nframes 10\n"));
  ASSERT_EQ(script.code, 0) << script.err;
  // Two runs without a dump would pass the comparison below.
  EXPECT_FALSE(DumpOf(win.out).empty());
  EXPECT_EQ(DumpOf(win.out), DumpOf(script.out));
}

TEST(WindowTest, RecordedSessionReplaysHeadlessToTheSameDump) {
  fs::create_directories(kOut);
  const std::string record = kOut + "/session.play";
  window::WindowOptions w = Offscreen();
  w.record = record;
  // The frames between the steps give each panel time to be drawn, since ClickAt and DragSlider
  // find their target among the drawn widgets. Their answers are dropped here; for Setting, Low
  // and the slider a miss shows up as a line absent from the recording.
  w.beforeEvents = [](long long frame, const std::vector<window::DrawnWidget>& drawn) {
    if (frame == 5) ClickAt(drawn, "Canvas/RewardPanel/Close");
    if (frame == 12) ClickAt(drawn, "Canvas/MainPanel/SettingButton");
    if (frame == 20) ClickAt(drawn, "Canvas/SettingPanel/Low");
    if (frame == 22) DragSlider(drawn, "Canvas/SettingPanel/MusicSlider", 0.3f);
    // W is held for six frames and released before the panel is closed, so the recording has both
    // the key itself and the axis it drives.
    if (frame == 24) PushKey(SDLK_w, true);
    if (frame == 30) PushKey(SDLK_w, false);
    if (frame == 34) ClickAt(drawn, "Canvas/SettingPanel/Close");
  };
  Outcome win = Windowed(Base("MainMenu", "frames 50\n"), w);
  ASSERT_TRUE(win.opened) << win.err;
  ASSERT_EQ(win.code, 0) << win.err;

  std::ifstream in(record);
  std::stringstream text;
  text << in.rdbuf();
  // The lines are searched for as substrings. The slider's ends after "SetValue 0" on purpose: it
  // matches any value starting with 0, such as 0.3, so the pixel rounding of the drag does not
  // matter.
  for (const char* line :
       {"click Canvas/MainPanel/SettingButton", "click Canvas/SettingPanel/Low", "axis Vertical 1",
        "key w down", "call Canvas/SettingPanel/MusicSlider Slider SetValue 0"})
    EXPECT_NE(text.str().find(line), std::string::npos) << line << " not in\n" << text.str();
  // The recording is itself a script, so its text is run as it stands, from the same starting
  // scene. Anything the window did without recording it would make the two dumps differ.
  Outcome replay = Headless(Base("MainMenu", text.str()));
  ASSERT_EQ(replay.code, 0) << replay.err;
  EXPECT_EQ(DumpOf(win.out), DumpOf(replay.out));
  // Also keeps the comparison above from passing on two empty dumps.
  EXPECT_NE(DumpOf(win.out).find("Graphics"), std::string::npos);
}

// The header names the scene the run started in, not the one it ended in.
TEST(WindowTest, RecordingFromTheSplashSaysItStartedThere) {
  fs::create_directories(kOut);
  window::WindowOptions w = Offscreen();
  w.record = kOut + "/splash.play";
  // The empty scene name starts the run at its default, Splash. The script's own expectation
  // proves that the run had moved on to MainMenu by the time it ended, without which the header
  // check would show nothing.
  Outcome win = Windowed(Base("", "wait 5\nexpect scene MainMenu\n"), w);
  ASSERT_TRUE(win.opened) << win.err;
  ASSERT_EQ(win.code, 0) << win.err;
  std::ifstream in(w.record);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("# started in Splash\n"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("# started in MainMenu"), std::string::npos) << text.str();
}

// A screenshot or recording that cannot be written whole is named, fails the run, and leaves
// nothing behind: a device is refused untouched, a folder in the way stops the rename.
TEST(WindowTest, UnwritableScreenshotsAndRecordingsFailTheRun) {
  fs::create_directories(kOut);
  const std::string blocked = kOut + "/blocked";
  // Clears what an earlier run may have left, because the end of the test checks the folder's
  // exact contents.
  fs::remove_all(blocked);
  fs::create_directories(blocked + "/shot.png");  // a folder where the picture should go
  window::WindowOptions w = Offscreen();
  w.screenshots.emplace_back(0.1, "/dev/full");
  w.screenshots.emplace_back(0.2, blocked + "/shot.png");
  // The recording goes to the same path as the second screenshot, so one folder in the way tests
  // both kinds of output.
  w.record = blocked + "/shot.png";
  Outcome win = Windowed(Base("MainMenu", "wait 0.5\n"), w);
  ASSERT_TRUE(win.opened) << win.err;
  // The window did open and the script has no expectation to fail, so the failing code can come
  // from the unsaved files alone.
  EXPECT_EQ(win.code, runner::kExitFailed);
  EXPECT_NE(win.err.find("the screenshot was not saved: /dev/full: cannot write it: not a "
                         "regular file"),
            std::string::npos)
      << win.err;
  // For the folder only the message up to the path is checked; the reason that follows it is left
  // open.
  EXPECT_NE(win.err.find("the screenshot was not saved: " + blocked + "/shot.png"),
            std::string::npos)
      << win.err;
  EXPECT_NE(win.err.find("the recording was not saved: " + blocked + "/shot.png"),
            std::string::npos)
      << win.err;
  // No screenshot may be announced as saved, since both of them failed.
  EXPECT_EQ(win.out.find("screenshot "), std::string::npos) << win.out;
  // Nothing but the folder that was in the way: no partial file beside it.
  std::vector<std::string> left;
  // The order in which a directory is listed is unspecified, which does not matter while a single
  // entry is expected.
  for (const auto& e : fs::directory_iterator(blocked)) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"shot.png"});
}

// Escape and Space press the buttons the scene marks for them, whatever they are called: a
// "Back" and a button on a "...Controls" canvas without the mark are left alone.
TEST(WindowTest, KeyShortcutsFollowTheButtonsFieldNotItsName) {
  fs::create_directories(kOut);
  const std::string scene = kOut + "/shortcuts.yaml";
  std::ofstream(scene) << R"(objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Back
        components: [{type: Label, text: "Back"}, {type: Button, onClick: [{target: Hits/Back, op: SetActive, arg: false}]}]
      - name: Leave
        components: [{type: Label, text: "Leave"}, {type: Button, shortcut: Escape, onClick: [{target: Hits/Leave, op: SetActive, arg: false}]}]
      - name: Go
        components: [{type: Label, text: "Go"}, {type: Button, shortcut: Space, onClick: [{target: Hits/Go, op: SetActive, arg: false}]}]
  - name: WalkControls
    components: [{type: Canvas, sortOrder: 1}]
    children:
      - name: Ride
        components: [{type: Label, text: "Ride"}, {type: Button, onClick: [{target: Hits/Ride, op: SetActive, arg: false}]}]
  - name: Hits
    children: [{name: Back}, {name: Leave}, {name: Go}, {name: Ride}]
)";
  // Each button switches off the object of its own name under Hits, so "false" means pressed and
  // "true" means left alone. Leave and Go have the shortcut field; Back and Ride have only
  // suggestive names.
  runner::Options o = Base("", R"(frames 12
expect active Hits/Leave false
expect active Hits/Back true
expect active Hits/Go false
expect active Hits/Ride true
)");
  o.sceneFile = scene;
  window::WindowOptions w = Offscreen();
  // Each key goes down and up on separate frames, the second after the first is released. The last
  // release is at frame 7, well before the script checks at frame 12.
  w.beforeEvents = [](long long frame, const std::vector<window::DrawnWidget>&) {
    if (frame == 4) PushKey(SDLK_ESCAPE, true);
    if (frame == 5) PushKey(SDLK_ESCAPE, false);
    if (frame == 6) PushKey(SDLK_SPACE, true);
    if (frame == 7) PushKey(SDLK_SPACE, false);
  };
  const Outcome r = Windowed(o, w);
  ASSERT_TRUE(r.opened);
  EXPECT_EQ(r.code, 0) << r.err;
}

// Escape takes every screen's way back: on each screen, once its back button is drawn, one
// Escape press does what that button does. A screen whose way back lacks the mark fails here.
TEST(WindowTest, EscapeTakesEachScreensWayBack) {
  struct Case {
    std::string scene;
    std::string open;    // script steps that bring the screen up
    std::string back;    // the button Escape must press
    std::string expect;  // what the press leads to
  };
  // The reward panel is up when MainMenu starts, as the first case relies on; the others in that
  // scene close it first and wait for the menu.
  const std::string menu = "click Canvas/RewardPanel/Close\nwait 1\n";
  // Switches a panel on directly, so an end-of-level screen can be tested without playing the
  // level.
  auto show = [](const std::string& path) {
    return "call " + path + " SceneObject SetActive true\n";
  };
  // Each expectation must be false before the press, or the case would pass without it. A reload
  // of GamePlay from within GamePlay is the exception: there the scene's name is the same before
  // and after, so that row leans on the check that the button was drawn.
  const Case cases[] = {
      {"MainMenu", "", "Canvas/RewardPanel/Close", "expect active Canvas/RewardPanel false"},
      {"MainMenu", menu, "Canvas/MainPanel/ExitButton", "expect active Canvas/ExitPanel true"},
      {"MainMenu", menu + "click Canvas/MainPanel/ExitButton\n", "Canvas/ExitPanel/No",
       "expect active Canvas/ExitPanel false"},
      {"MainMenu", menu + "click Canvas/MainPanel/PlayButton\n", "Canvas/PlayerPanel/Back",
       "expect active Canvas/MainPanel true"},
      {"MissionMenu", "", "Canvas/Main/Story", "expect active Canvas/BackToStory true"},
      {"GamePlay", show("UI/CompletedPanel"), "UI/CompletedPanel/Home", "expect scene MainMenu"},
      {"GamePlay", show("UI/FailedPanel"), "UI/FailedPanel/Home", "expect scene MainMenu"},
      {"GamePlay", show("UI/WatchVideoPanel"), "UI/WatchVideoPanel/Restart",
       "expect scene GamePlay"},
      {"MissionPlay", show("UI/GameOver"), "UI/GameOver/Home", "expect scene MainMenu"},
      {"MissionPlay", show("UI/Complete"), "UI/Complete/Home", "expect scene MainMenu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene + ": " + c.back);
    // The forty frames after the opening steps are the time in which the button has to be drawn
    // and the press has to take effect.
    runner::Options o = Base(c.scene, c.open + "frames 40\n" + c.expect + "\n");
    window::WindowOptions w = Offscreen();
    long long pressedAt = -1;
    w.beforeEvents = [&](long long frame, const std::vector<window::DrawnWidget>& drawn) {
      // After the press, the next frame releases the key and nothing more is sent. Without this
      // the button, if still drawn, would be pressed again on the following frame, and a second
      // Escape could act on the screen the first one led to.
      if (pressedAt >= 0) {
        if (frame == pressedAt + 1) PushKey(SDLK_ESCAPE, false);
        return;
      }
      for (const window::DrawnWidget& d : drawn)
        if (d.object && PathOf(d.object.get()) == c.back) {
          PushKey(SDLK_ESCAPE, true);
          pressedAt = frame;
          return;
        }
    };
    const Outcome r = Windowed(o, w);
    ASSERT_TRUE(r.opened);
    // Tells a back button that never came up from one that Escape did not press, which shows in
    // the exit code instead.
    EXPECT_GE(pressedAt, 0) << "never drawn";
    EXPECT_EQ(r.code, 0) << r.err;
  }
}

TEST(WindowTest, WindowOptionsAreTakenFromTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: accepted
  };
  // The first row is the one accepted, and mixes window options with one that is not. The rest
  // each break one rule: 8x8 is under the thumbnail's least side of 16, "800" has no height, and
  // 86400.5 is just past the limit, while 1e300 is a valid number that is far too large.
  const Case cases[] = {
      {{"familydays", "--size", "800x600", "--screenshot", "2", "a.png", "--thumbnail", "320x180",
        "--dump"},
       ""},
      {{"familydays", "--thumbnail", "8x8"},
       "'--thumbnail' needs WIDTHxHEIGHT between 16 and 8192, not '8x8'"},
      {{"familydays", "--size", "800"},
       "'--size' needs WIDTHxHEIGHT between 64 and 8192, not '800'"},
      {{"familydays", "--screenshot", "x", "a.png"},
       "'--screenshot' needs a number of seconds, not 'x'"},
      {{"familydays", "--screenshot", "1"}, "'--screenshot' needs SECONDS and PATH"},
      {{"familydays", "--record"}, "'--record' needs a PATH"},
      // A time past the run's limit would never come, and the run would never end.
      {{"familydays", "--screenshot", "1e300", "x.png"},
       "'--screenshot' must be at most 86400 s, not '1e300'"},
      {{"familydays", "--screenshot", "86400.5", "x.png"},
       "'--screenshot' must be at most 86400 s, not '86400.5'"},
  };
  // The arguments are copied because the call removes the options it takes from the vector.
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    window::WindowOptions w;
    EXPECT_EQ(window::TakeWindowOptions(args, w), c.error);
    // The values below belong to the single accepted row; another accepted row would need its own.
    if (c.error.empty()) {
      EXPECT_EQ(w.width, 800);
      EXPECT_EQ(w.height, 600);
      EXPECT_EQ(w.thumbWidth, 320);
      EXPECT_EQ(w.thumbHeight, 180);
      ASSERT_EQ(w.screenshots.size(), 1u);
      EXPECT_EQ(w.screenshots[0].second, "a.png");
      // The program's name and the option the window does not know stay, in their order, for
      // whoever reads the arguments next.
      EXPECT_EQ(args, (std::vector<std::string>{"familydays", "--dump"}));
    }
  }
  EXPECT_EQ(window::UiPainter::Caption("PlayButton"), "Play");
  EXPECT_EQ(window::UiPainter::Caption("NextDialog"), "Next Dialog");
}

TEST(SynthTest, EveryClipSoundsWithinRange) {
  // Clip names the scenes use: effects, the click, loops for music and warnings.
  struct Case {
    const char* clip;
    bool loop;
  };
  // The order matters for the first two: the last check of the test compares their lengths by
  // index.
  const Case cases[] = {{"click", false}, {"effects", false}, {"buzzer", false},
                        {"theme", true},  {"hurry", true},    {"sting", false}};
  std::vector<std::vector<float>> rendered;
  for (const Case& c : cases) {
    std::vector<float> s = window::Synth::Render(c.clip, c.loop);
    ASSERT_FALSE(s.empty()) << c.clip;
    // The largest magnitude, so a swing below zero counts too. Above 1 the sample would be outside
    // the range of float audio.
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f) << c.clip << " is silent";
    EXPECT_LE(peak, 1.0f) << c.clip << " clips";
    // Compared with the clips before it and stored afterwards, so a clip is never compared with
    // itself.
    for (const auto& other : rendered) EXPECT_NE(s, other) << c.clip;
    rendered.push_back(std::move(s));
  }
  EXPECT_LT(rendered[0].size(), rendered[1].size());  // a click is shorter than an effect
}

namespace {

// Unlike ClickAt this also asks for the kind, because one object can be drawn as several widgets:
// the level screen's Scroll is both a ScrollView and a Scrollbar. The pointer leads into `drawn`,
// so it must not be kept past the callback; it is null when nothing matches.
const window::DrawnWidget* Find(const std::vector<window::DrawnWidget>& drawn,
                                const std::string& path, window::WidgetKind kind) {
  for (const auto& d : drawn)
    if (d.object && d.kind == kind && d.object->path() == path) return &d;
  return nullptr;
}

// The wheel event is given no position, so the pointer is moved over the target first. In SDL a
// negative count turns the wheel towards the user.
void PushWheel(glm::vec2 at, int notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<int>(at.x);
  e.motion.y = static_cast<int>(at.y);
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  SDL_PushEvent(&e);
}

}  // namespace

TEST(WindowTest, LevelScrollbarMovesTheListWithTheWheelAndTheHandle) {
  // The level screen's list is wider than its panel: at 0 the last level lies outside the view
  // (drawn nowhere the pointer can reach); the wheel over the list and a drag of the handle to
  // the end bring it in, and the session replays headless to the same end.
  const std::string record = kOut + "/scroll.play";
  fs::create_directories(kOut);
  window::WindowOptions w = Offscreen();
  w.record = record;
  const std::string bar = "Canvas/LevelPanel/Scroll", list = "Canvas/LevelPanel/List";
  // A frame without an entry means the button was not among the drawn widgets, so the checks below
  // ask for presence as well as position.
  std::map<long long, float> level0, level4;  // right and left edges by frame, when reachable
  bool viewSeen = false, barSeen = false;
  w.beforeEvents = [&](long long frame, const std::vector<window::DrawnWidget>& drawn) {
    using window::WidgetKind;
    if (const auto* d = Find(drawn, list + "/Level0", WidgetKind::Button))
      level0[frame] = d->box.max.x;
    if (const auto* d = Find(drawn, list + "/Level4", WidgetKind::Button))
      level4[frame] = d->box.min.x;
    // Through the menus by pointer, so the recording holds the whole session.
    if (frame == 3) ClickAt(drawn, "Canvas/RewardPanel/Close");
    if (frame == 6) ClickAt(drawn, "Canvas/MainPanel/PlayButton");
    if (frame == 9) ClickAt(drawn, "Canvas/PlayerPanel/Select");
    if (frame == 12) ClickAt(drawn, "Canvas/VehiclePanel/Select");
    const auto* view = Find(drawn, bar, WidgetKind::ScrollView);
    const auto* track = Find(drawn, bar, WidgetKind::Scrollbar);
    if (frame == 20 && view) {
      viewSeen = true;
      EXPECT_GT(view->travel, 0.0f);
      PushWheel(view->box.center(), -1);  // a notch down: towards the end
    }
    if (frame == 30 && track) {
      barSeen = true;
      EXPECT_GT(track->handle, 0.0f);
      EXPECT_LT(track->handle, 1.0f);  // the handle shows the part of the list in view
      // Dragging to the full width should leave the value at exactly 1, which both the script and
      // the recorded call expect.
      DragSlider(drawn, bar, 1.0f);
    }
    // If the drag had not brought Level4 into view, no click would be pushed and the search of the
    // recording below would fail.
    if (frame == 40) ClickAt(drawn, list + "/Level4");
  };
  Outcome win = Windowed(
      Base("MainMenu", "frames 50\nexpect field Canvas/LevelPanel/Scroll Scrollbar value 1\n"), w);
  ASSERT_TRUE(win.opened) << win.err;
  ASSERT_EQ(win.code, 0) << win.err << win.out;
  ASSERT_TRUE(viewSeen && barSeen);

  // Presence is asserted before the edges are read, because operator[] on a map would add a
  // missing frame as 0 and the comparison would then mean nothing. Frames 25 and 35 are five after
  // the wheel and the drag, to give the list time to move.
  ASSERT_TRUE(level0.count(20));
  EXPECT_FALSE(level4.count(20)) << "the last level is reachable before scrolling";
  ASSERT_TRUE(level0.count(25));
  EXPECT_LT(level0[25], level0[20]) << "the wheel did not move the list";
  ASSERT_TRUE(level4.count(35));
  EXPECT_FALSE(level0.count(35)) << "the first level is still reachable at the end";

  std::ifstream in(record);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("call " + bar + " Scrollbar SetValue 1\n"), std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("click " + list + "/Level4"), std::string::npos) << text.str();
  Outcome replay = Headless(Base("MainMenu", text.str()));
  ASSERT_EQ(replay.code, 0) << replay.err;
  EXPECT_EQ(DumpOf(win.out), DumpOf(replay.out));
}

TEST(SpriteArt, PicturesComeFromTheNameAlone) {
  const auto a = window::MakeSpriteArt("footstep"), again = window::MakeSpriteArt("footstep");
  EXPECT_EQ(a.size, 64);
  ASSERT_EQ(a.rgba.size(), 64u * 64u * 4u);
  EXPECT_EQ(a.rgba, again.rgba);  // the same on every call

  auto alpha = [](const window::SpriteImage& img, int x, int y) {
    // Four bytes a pixel, row by row, alpha last. At size 64 the corner (63, 63) is byte (63 * 64
    // + 63) * 4 + 3 = 16383, the last of 16384.
    return img.rgba[(static_cast<std::size_t>(y) * img.size + x) * 4 + 3];
  };
  auto opaqueShare = [&](const window::SpriteImage& img) {
    int n = 0;
    for (int y = 0; y < img.size; ++y)
      for (int x = 0; x < img.size; ++x) n += alpha(img, x, y) > 200;
    return static_cast<double>(n) / (img.size * img.size);
  };
  // The splash is drops and a ring on a clear ground: corners clear, some of it solid, some
  // see-through.
  const auto water = window::MakeSpriteArt("water");
  EXPECT_EQ(alpha(water, 0, 0), 0);
  EXPECT_EQ(alpha(water, 63, 63), 0);
  EXPECT_GT(opaqueShare(water), 0.05);
  bool partial = false;
  // Starts at the first alpha byte and steps a pixel at a time. The bounds leave out nearly clear
  // and nearly solid pixels, so only real see-through ones count.
  for (std::size_t i = 3; i < water.rgba.size(); i += 4)
    partial = partial || (water.rgba[i] > 20 && water.rgba[i] < 200);
  EXPECT_TRUE(partial);
  // A picture for a screen fills its square.
  EXPECT_GT(opaqueShare(window::MakeSpriteArt("cartoon0")), 0.99);

  // Different names, different pictures; frames of one animation among them.
  const std::vector<std::string> names = {"footstep", "water",      "cartoon0", "cartoon1",
                                          "cartoon2", "star_white", "coins500", "promo_farm",
                                          "bar_fill", "sun"};
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t j = i + 1; j < names.size(); ++j)
      EXPECT_NE(window::MakeSpriteArt(names[i]).rgba, window::MakeSpriteArt(names[j]).rgba)
          << names[i] << " = " << names[j];
  EXPECT_EQ(window::MakeSpriteArt("x", 16).rgba.size(), 16u * 16u * 4u);
}

TEST(WindowTest, DragOnAListsButtonScrollsTheListAndClicksNothing) {
  window::WindowOptions w = Offscreen();
  const std::string list = "Canvas/LevelPanel/List";
  std::map<long long, float> level0;
  bool pressed = false;
  w.beforeEvents = [&](long long frame, const std::vector<window::DrawnWidget>& drawn) {
    if (const auto* d = Find(drawn, list + "/Level0", window::WidgetKind::Button))
      level0[frame] = d->box.max.x;
    if (frame == 3) ClickAt(drawn, "Canvas/RewardPanel/Close");
    if (frame == 6) ClickAt(drawn, "Canvas/MainPanel/PlayButton");
    if (frame == 9) ClickAt(drawn, "Canvas/PlayerPanel/Select");
    if (frame == 12) ClickAt(drawn, "Canvas/VehiclePanel/Select");
    const auto* card = Find(drawn, list + "/Level1", window::WidgetKind::Button);
    if (frame == 20 && card) {
      pressed = true;
      const glm::ivec2 from(card->box.center());
      SDL_Event e{};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = from.x;
      e.button.y = from.y;
      SDL_PushEvent(&e);
      // Four moves of 40 pixels to the left, 160 in all, and the release at the same place as the
      // last move. Going in steps gives the player a drag to recognise instead of a press and
      // release at two distant points.
      for (int step = 1; step <= 4; ++step) {
        e = SDL_Event{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = from.x - 40 * step;
        e.motion.y = from.y;
        e.motion.xrel = -40;
        SDL_PushEvent(&e);
      }
      e = SDL_Event{};
      e.type = SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = from.x - 160;
      e.button.y = from.y;
      SDL_PushEvent(&e);
    }
  };
  // Level 1 is locked: a click on it would open the price panel.
  Outcome win = Windowed(
      Base("MainMenu", "frames 30\nexpect active Canvas/LevelPanel/PricePanel false\n"), w);
  ASSERT_TRUE(win.opened) << win.err;
  ASSERT_EQ(win.code, 0) << win.err << win.out;
  ASSERT_TRUE(pressed);
  // Level0 has to be still drawn after the drag for its edge to be read, so the drag must not be
  // long enough to push it out of view.
  ASSERT_TRUE(level0.count(20) && level0.count(25));
  // Asks for more than 100 of the 160 pixels, which leaves room for a part of the drag that does
  // not move the list.
  EXPECT_LT(level0[25], level0[20] - 100.0f) << "the drag did not move the list";
}
