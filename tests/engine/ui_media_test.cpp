/*
 * Exercises UI and media components in a world built in code: clamping, events, layout, timed
 * playback and the choice of camera. The suites are aliases of one fixture, and each test gets a
 * fresh registry and world from it. Tests change components through setters, fields or operations
 * called by name, and step time with Frames where the result depends on it. Components whose
 * start-up reads their fields go through AddConfigured, because one added directly to an active
 * object wakes before the test can set anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Registry.h"
#include "engine/core/Yaml.h"
#include "engine/media/Media.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "tests/support/Support.h"

namespace {

using support::kFrame;

class UiMediaWorld : public testing::Test {
 protected:
  UiMediaWorld() {
    eng::RegisterUiClasses(reg);
    eng::RegisterMediaClasses(reg);
    world = support::MakeWorld(reg);
  }

  void Frames(int n) { support::RunFrames(*world, n, kFrame); }

  // Adds a component configured before it is woken, as the scene loader does.
  template <class T, class F>
  T& AddConfigured(eng::SceneObject& o, F configure) {
    // The reference is taken before the move. Moving the unique_ptr hands over ownership but
    // leaves the component at the same address, so the reference holds for as long as the object
    // keeps the component.
    auto c = std::make_unique<T>();
    configure(*c);
    T& ref = *c;
    o.AddComponent(std::move(c), reg.Find(typeid(T)), eng::HooksOf<T>());
    return ref;
  }

  // Sets a field from a scene-file value through the registry.
  void ParseField(eng::Component& c, const std::string& field, const std::string& yaml) {
    // ASSERT_NE returns from this helper alone, so the calling test goes on after an unknown
    // field. A value that cannot be parsed throws through here, which the mesh shape test relies
    // on.
    const eng::FieldInfo* f = c.classInfo()->FindField(field);
    ASSERT_NE(f, nullptr) << field;
    eng::CodecContext ctx{&reg, nullptr};
    f->parse(c, eng::ParseYamlValue(yaml), ctx);
  }

  // Declared ahead of the world because members are destroyed in reverse order: the world goes
  // first, while the registry still exists.
  eng::Registry reg;
  std::unique_ptr<eng::World> world;
};

// ---- UI ----

using UiButton = UiMediaWorld;

TEST_F(UiButton, ClickPressReleaseFireOnlyWhenInteractableActiveAndEnabled) {
  struct Case {
    const char* name;
    void (*setup)(eng::SceneObject& parent, eng::SceneObject& obj, eng::Button& b);
    bool fires;
  };
  const Case cases[] = {
      {"default", [](eng::SceneObject&, eng::SceneObject&, eng::Button&) {}, true},
      {"not interactable",
       [](eng::SceneObject&, eng::SceneObject&, eng::Button& b) { b.interactable = false; }, false},
      {"object inactive",
       [](eng::SceneObject&, eng::SceneObject& o, eng::Button&) { o.SetActive(false); }, false},
      {"parent inactive",
       [](eng::SceneObject& p, eng::SceneObject&, eng::Button&) { p.SetActive(false); }, false},
      {"component disabled",
       [](eng::SceneObject&, eng::SceneObject&, eng::Button& b) { b.SetEnabled(false); }, false},
      {"re-enabled",
       [](eng::SceneObject&, eng::SceneObject& o, eng::Button& b) {
         b.SetEnabled(false);
         o.SetActive(false);
         o.SetActive(true);
         b.SetEnabled(true);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& panel = world->CreateObject(std::string("Panel-") + c.name);
    auto& o = world->CreateObject("B", &panel);
    auto& b = o.AddComponent<eng::Button>();
    auto& target = world->CreateObject("Target");
    auto& label = target.AddComponent<eng::Label>();

    // A scene-style binding: Target's Label.SetText("clicked").
    eng::Binding bind;
    bind.target = label.handle();
    bind.object = target.handle();
    bind.op = label.classInfo()->FindOp("SetText");
    bind.opName = "SetText";
    bind.arg = std::string("clicked");
    ASSERT_NE(bind.op, nullptr);
    b.onClick.AddBinding(bind);
    int clicks = 0, presses = 0, releases = 0;
    b.onClick.AddListener([&] { ++clicks; });
    b.onPress.AddListener([&] { ++presses; });
    b.onRelease.AddListener([&] { ++releases; });

    c.setup(panel, o, b);
    Frames(1);

    EXPECT_EQ(b.Click(), c.fires);
    EXPECT_EQ(label.text, c.fires ? "clicked" : "");
    EXPECT_EQ(clicks, c.fires ? 1 : 0);
    EXPECT_EQ(b.Press(), c.fires);
    // Read between the two calls, pressed() is true while an accepted press is held. After a
    // refused Press it stays false, and Release then returns false and raises no event.
    EXPECT_EQ(b.pressed(), c.fires);
    EXPECT_EQ(b.Release(), c.fires);
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(presses, c.fires ? 1 : 0);
    EXPECT_EQ(releases, c.fires ? 1 : 0);
    // The operation called by name (scripts, bindings) is gated the same way.
    EXPECT_EQ(eng::CallOperation(b, "Click", {}), "");
    EXPECT_EQ(clicks, c.fires ? 2 : 0);
  }
}

// Going inactive drops a held press without raising onRelease, and coming back does not restore
// it. Code that pairs the two events must allow for a missing release.
TEST_F(UiButton, DeactivationWhilePressedClearsPressed) {
  auto& o = world->CreateObject("Hold");
  auto& b = o.AddComponent<eng::Button>();
  int releases = 0;
  b.onRelease.AddListener([&] { ++releases; });
  ASSERT_TRUE(b.Press());
  o.SetActive(false);
  EXPECT_FALSE(b.pressed());
  o.SetActive(true);
  EXPECT_FALSE(b.pressed());
  EXPECT_EQ(releases, 0);
}

using UiImage = UiMediaWorld;

TEST_F(UiImage, FillAmountIsClampedBySetterAndOnSceneLoad) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN has its own row because comparisons with it are false, so a plain min/max clamp can let it
  // through. The setter has to turn it into 0.
  const struct {
    float in, out;
  } cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.7f, 1}, {nan, 0}};
  auto& o = world->CreateObject("Fill");
  auto& img = o.AddComponent<eng::Image>();
  for (auto c : cases) {
    img.SetFillAmount(c.in);
    EXPECT_EQ(img.fillAmount, c.out) << c.in;
  }
  // The NaN row left fillAmount at 0, so reading 1 afterwards shows that the call by name reached
  // the setter and that 3 was clamped.
  EXPECT_EQ(eng::CallOperation(img, "SetFillAmount", 3), "");  // int argument widened
  EXPECT_EQ(img.fillAmount, 1.0f);

  // Loaded under an inactive parent: clamped once the object wakes.
  auto& hidden = world->CreateObject("Hidden");
  // Hiding the parent before the child exists keeps the new Image from waking when it is added.
  // The parsed 2.5 stays in the field until SetActive(true) wakes the child.
  hidden.SetActive(false);
  auto& child = world->CreateObject("Bar", &hidden);
  auto& loaded = child.AddComponent<eng::Image>();
  ParseField(loaded, "fillAmount", "2.5");
  hidden.SetActive(true);
  EXPECT_EQ(loaded.fillAmount, 1.0f);
}

using UiSlider = UiMediaWorld;

TEST_F(UiSlider, SetValueClampsRoundsAndNotifiesOnlyOnChange) {
  // With range 2.4 to 4, rounding 2.4 to the nearest whole number gives 2, which is below the
  // minimum, so the result is 3. With bounds 5 and 1 the smaller one acts as the minimum, so 0
  // becomes 1.
  const struct {
    float min, max;
    bool whole;
    float in, out;
  } cases[] = {
      {0, 1, false, 0.4f, 0.4f}, {0, 1, false, -2, 0},   {0, 1, false, 9, 1},
      {0, 10, true, 3.4f, 3},    {0, 10, true, 3.6f, 4}, {0, 10, true, 12.7f, 10},
      {2.4f, 4, true, 2.4f, 3},  // rounding never leaves the range
      {5, 1, false, 0, 1},       // reversed bounds still bound
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.min << ".." << c.max << " whole=" << c.whole << " in=" << c.in);
    auto& o = world->CreateObject("S");
    auto& s = o.AddComponent<eng::Slider>();
    s.minValue = c.min;
    s.maxValue = c.max;
    s.wholeNumbers = c.whole;
    s.value = -100;  // out of every range, so the first set always changes it
    std::vector<float> seen;
    s.onValueChanged.AddListener([&] { seen.push_back(s.value); });
    s.SetValue(c.in);
    EXPECT_EQ(s.value, c.out);
    s.SetValue(c.in);
    s.SetValue(c.out);
    // One entry means that the first call alone notified. Repeating the raw input and passing the
    // corrected value both land on what is already stored.
    EXPECT_EQ(seen, std::vector<float>{c.out});
  }
}

TEST_F(UiSlider, ScrollbarClampsToUnitRange) {
  auto& o = world->CreateObject("Scroll");
  auto& sb = o.AddComponent<eng::Scrollbar>();
  int changes = 0;
  sb.onValueChanged.AddListener([&] { ++changes; });
  sb.SetValue(1.5f);
  EXPECT_EQ(sb.value, 1.0f);
  sb.SetValue(3);
  sb.SetValue(-1);
  EXPECT_EQ(sb.value, 0.0f);
  EXPECT_EQ(changes, 2);
}

// Offset is the scroll value times the part of the content that exceeds the view: 0.25 * (800 -
// 400) = 100. For 300 in 400 that part counts as 0, not -100.
TEST_F(UiSlider, ScrollbarOffsetMovesOnlyWhatDoesNotFit) {
  const struct {
    float value, content, view, offset;
  } cases[] = {
      {0, 800, 400, 0},       {1, 800, 400, 400},
      {0.25f, 800, 400, 100}, {1, 300, 400, 0},  // all of it fits: nothing moves
      {1, 400, 400, 0},       {0.5f, 0, 400, 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " " << c.content << " in " << c.view);
    auto& o = world->CreateObject("Scroll");
    auto& sb = o.AddComponent<eng::Scrollbar>();
    sb.SetValue(c.value);
    EXPECT_FLOAT_EQ(sb.Offset(c.content, c.view), c.offset);
  }
}

using UiLayout = UiMediaWorld;

// Each rectangle is laid out inside the nearest one above it. Canvas and Group have no UiRect, so
// Panel is placed in the full screen and Close in Panel.
TEST_F(UiLayout, ScreenRectFollowsAnchorsThroughParents) {
  auto& canvasObj = world->CreateObject("Canvas");
  canvasObj.AddComponent<eng::Canvas>();
  auto& panelObj = world->CreateObject("Panel", &canvasObj);
  auto& panel = panelObj.AddComponent<eng::UiRect>();
  panel.anchorMin = {0, 0};
  panel.anchorMax = {1, 1};
  panel.size = {-20, -20};                                // 10 px margin all round
  auto& group = world->CreateObject("Group", &panelObj);  // no rectangle of its own
  auto& closeObj = world->CreateObject("Close", &group);
  auto& close = closeObj.AddComponent<eng::UiRect>();
  close.anchorMin = close.anchorMax = {1, 1};
  close.position = {-60, -25};

  const glm::vec2 screen{800, 600};
  eng::PixelRect p = panel.ScreenRect(screen);
  EXPECT_EQ(p.min, glm::vec2(10, 10));
  EXPECT_EQ(p.max, glm::vec2(790, 590));
  // Both anchors sit on Panel's top-right corner, (790, 590), and the position moves the centre to
  // (730, 565). The default size, 100 x 30, then gives these corners.
  eng::PixelRect c = close.ScreenRect(screen);
  EXPECT_EQ(c.min, glm::vec2(680, 550));
  EXPECT_EQ(c.max, glm::vec2(780, 580));
  EXPECT_TRUE(c.Contains({730, 565}));
  EXPECT_FALSE(c.Contains({730, 500}));
}

// Place works on a given parent, so no hierarchy is involved. The size is added to the span
// between the anchors, and the position shifts the pivot. In the stretched row the width is 400 -
// 40 = 360 centred on x = 200, hence 20 to 380, and the foot sits at y = 16.
TEST_F(UiLayout, PivotAndPortraitPlaceTheRectangle) {
  auto& o = world->CreateObject("Box");
  auto& r = o.AddComponent<eng::UiRect>();
  const eng::PixelRect parent{{0, 0}, {400, 200}};
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    bool upright;
    glm::vec2 min, max;
  };
  const Case cases[] = {
      {"centre pivot",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 0},
       {100, 40},
       false,
       {160, 80},
       {260, 120}},
      {"top-right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-8, -8},
       {30, 30},
       false,
       {362, 162},
       {392, 192}},
      {"stretched across, pinned to the foot",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 16},
       {-40, 50},
       false,
       {20, 16},
       {380, 66}},
      {"portrait place",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 0},
       {100, 40},
       true,
       {0, 0},
       {400, 100}},
  };
  for (const Case& c : cases) {
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.position = c.position;
    r.size = c.size;
    // The portrait values are set for each row, so the rows with upright false also show them
    // being ignored. Used with zero size and position, they give just the anchored area, 400 x
    // 100.
    r.portrait = true;
    r.portraitAnchorMin = {0, 0};
    r.portraitAnchorMax = {1, 0.5f};
    r.portraitPosition = {0, 0};
    r.portraitSize = {0, 0};
    r.pivot = c.upright ? glm::vec2(0.5f) : c.pivot;
    const eng::PixelRect p = r.Place(parent, c.upright);
    EXPECT_EQ(p.min, c.min) << c.name;
    EXPECT_EQ(p.max, c.max) << c.name;
  }
}

// The scale is the screen measured against the reference size, with a floor. For 844 x 390 the
// height gives 390 / 720, about 0.54, so 0.8 applies.
TEST_F(UiLayout, ScalerMatchesHeightTurnsForPortraitAndKeepsAMinimum) {
  eng::CanvasScaler s;  // 1280 x 720, height, at least 0.8
  EXPECT_FLOAT_EQ(s.ScaleFor({1280, 720}), 1.0f);
  EXPECT_FLOAT_EQ(s.ScaleFor({1920, 1080}), 1.5f);
  EXPECT_FLOAT_EQ(s.ScaleFor({844, 390}), 0.8f);    // a phone held sideways: the minimum
  EXPECT_FLOAT_EQ(s.ScaleFor({1080, 1920}), 1.5f);  // upright: the short side matches 720
  s.match = 0.0f;
  EXPECT_FLOAT_EQ(s.ScaleFor({2560, 720}), 2.0f);  // by width
  s.match = 0.5f;
  // The width ratio is 2 and the height ratio 360 / 720 = 0.5. The blend is geometric, the square
  // root of 2 * 0.5; a plain average would give 1.25.
  EXPECT_NEAR(s.ScaleFor({2560, 1440 / 4}), 1.0f, 1e-5);  // twice and half blend to one
}

TEST_F(UiLayout, TextFromFillsInShownSourcesOnly) {
  auto& price = world->CreateObject("Price");
  price.AddComponent<eng::Label>().text = "1,500";
  auto& names = world->CreateObject("Names");
  auto& a = world->CreateObject("A", &names);
  a.AddComponent<eng::Label>().text = "scooter";
  auto& b = world->CreateObject("B", &names);
  b.AddComponent<eng::Label>().text = "van";
  a.SetActive(false);
  auto& q = world->CreateObject("Question");
  auto& label = q.AddComponent<eng::Label>();
  auto& from = q.AddComponent<eng::TextFrom>();
  from.format = "Buy the {0} for {1} coins? {2}{9}{x}";
  // Source 0 is a group and yields the first shown label below it: B while A is inactive, then A.
  // Source 2 is A itself, empty while hidden. Index 9 has no source and becomes empty too, while
  // {x} is not an index and stays as written.
  from.sources = {names.handle(), price.handle(), a.handle()};
  Frames(1);
  EXPECT_EQ(label.text, "Buy the van for 1,500 coins? {x}");
  a.SetActive(true);
  Frames(1);
  EXPECT_EQ(label.text, "Buy the scooter for 1,500 coins? scooter{x}");
}

// An object is shown when it is active, has a canvas on or above it, and none of those canvases is
// disabled. Disabling a canvas below it, as for root, changes nothing.
TEST_F(UiLayout, DisabledCanvasHidesEverythingUnderIt) {
  auto& root = world->CreateObject("Overlay");
  auto& canvas = root.AddComponent<eng::Canvas>();
  auto& inner = world->CreateObject("Popup", &root);
  auto& innerCanvas = inner.AddComponent<eng::Canvas>();
  auto& label = world->CreateObject("Text", &inner);
  auto& stray = world->CreateObject("Stray");

  EXPECT_EQ(eng::CanvasOf(label), &innerCanvas);
  EXPECT_TRUE(eng::ShownOnCanvas(label));
  EXPECT_FALSE(eng::ShownOnCanvas(stray));
  canvas.SetEnabled(false);
  EXPECT_FALSE(eng::ShownOnCanvas(label));
  canvas.SetEnabled(true);
  innerCanvas.SetEnabled(false);
  EXPECT_FALSE(eng::ShownOnCanvas(label));
  EXPECT_TRUE(eng::ShownOnCanvas(root));
  innerCanvas.SetEnabled(true);
  inner.SetActive(false);
  EXPECT_FALSE(eng::ShownOnCanvas(label));
}

// ---- animation, audio, drawing ----

using MediaAnimation = UiMediaWorld;

TEST_F(MediaAnimation, LegacyClipPlaysForItsLengthOfGameTime) {
  auto& o = world->CreateObject("Door");
  auto& anim = o.AddComponent<eng::LegacyAnimation>();
  anim.clips = {"Open", "Close"};
  anim.lengths = {0.5f, 1.0f};
  EXPECT_EQ(anim.Length("Close"), 1.0f);
  EXPECT_EQ(anim.Length("Slam"), 0.0f);
  EXPECT_FALSE(anim.isPlaying());

  anim.Play("Open");
  // Thirty frames make up the 0.5 s clip, so 29 leave it playing and the next ends it. Summed
  // float steps can fall just short of 0.5, so the end test needs slack.
  Frames(29);
  EXPECT_TRUE(anim.isPlaying());
  EXPECT_TRUE(anim.isPlaying("Open"));
  EXPECT_FALSE(anim.isPlaying("Close"));
  Frames(1);  // exactly 0.5 s: over, despite the summed steps' rounding
  EXPECT_FALSE(anim.isPlaying());

  // Frozen at time scale 0, resumed where it was.
  anim.Play("Open");
  // Fifteen frames run before the freeze and fifteen after it. The 600 frames at time scale 0 must
  // add nothing to the clip's clock.
  Frames(15);
  world->SetTimeScale(0);
  Frames(600);
  EXPECT_TRUE(anim.isPlaying());
  world->SetTimeScale(1);
  Frames(14);
  EXPECT_TRUE(anim.isPlaying());
  Frames(1);
  EXPECT_FALSE(anim.isPlaying());

  // Replaying restarts; an unknown clip changes nothing.
  anim.Play("Close");
  // Close lasts 60 frames. It is replayed at 30 and still runs 59 frames later; without the
  // restart it would have ended 29 frames earlier.
  Frames(30);
  EXPECT_EQ(eng::CallOperation(anim, "Play", std::string("Close")), "");
  Frames(59);
  EXPECT_TRUE(anim.isPlaying("Close"));
  anim.Play("Slam");
  EXPECT_TRUE(anim.isPlaying("Close"));
  EXPECT_TRUE(world->log().Seen("LegacyAnimation on Door: no clip 'Slam'"));
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_FALSE(anim.isPlaying());
}

// Waking does not start the default clip; the start on the first frame does, reading the fields
// that AddConfigured filled in beforehand.
TEST_F(MediaAnimation, LegacyPlayAutomaticallyStartsDefaultClip) {
  auto& o = world->CreateObject("Fan");
  auto& anim = AddConfigured<eng::LegacyAnimation>(o, [](eng::LegacyAnimation& a) {
    a.clips = {"Idle", "Spin"};
    a.lengths = {1, 2};
    a.playAutomatically = true;
    a.defaultClip = "Spin";
  });
  EXPECT_FALSE(anim.isPlaying());  // not before start
  Frames(1);
  EXPECT_TRUE(anim.isPlaying("Spin"));
}

// Names and layers need no declaration to be read: an unset parameter is false, layer 0 starts at
// weight 1 and layer 2 at 0.
TEST_F(MediaAnimation, AnimatorParametersAndLayers) {
  auto& o = world->CreateObject("Kid");
  auto& a = AddConfigured<eng::Animator>(o, [](eng::Animator& cfg) {
    cfg.boolParams = {"walk"};
    cfg.currentState = "Idle";
  });
  EXPECT_FALSE(a.GetBool("walk"));
  a.SetBool("walk", true);
  EXPECT_TRUE(a.GetBool("walk"));
  EXPECT_FALSE(a.GetBool("never set"));
  EXPECT_EQ(a.GetLayerWeight(0), 1.0f);
  EXPECT_EQ(a.GetLayerWeight(2), 0.0f);
  a.SetLayerWeight(0, 0.25f);
  a.SetLayerWeight(2, 1);
  EXPECT_EQ(a.GetLayerWeight(0), 0.25f);
  EXPECT_EQ(a.GetLayerWeight(2), 1.0f);
  EXPECT_EQ(a.currentState, "Idle");
  EXPECT_EQ(eng::CallOperation(a, "Play", std::string("Run")), "");
  EXPECT_EQ(a.currentState, "Run");
  a.SetTrigger("jump");
  EXPECT_TRUE(a.IsTriggerSet("jump"));
  a.ResetTrigger("jump");
  EXPECT_FALSE(a.IsTriggerSet("jump"));
}

using MediaAudio = UiMediaWorld;

TEST_F(MediaAudio, PlayStopAndClipRunningOut) {
  auto& o = world->CreateObject("Horn");
  auto& src = o.AddComponent<eng::AudioSource>();
  src.clipLength = 0.5f;
  src.clip = "horn";
  EXPECT_FALSE(src.isPlaying());
  src.Play();
  Frames(29);
  EXPECT_TRUE(src.isPlaying());
  Frames(1);
  EXPECT_FALSE(src.isPlaying());
  src.Play();  // from the start again
  Frames(20);
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(src.playCount, 2);

  src.loop = true;
  EXPECT_EQ(eng::CallOperation(src, "Play", {}), "");
  Frames(600);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(eng::CallOperation(src, "Stop", {}), "");
  EXPECT_FALSE(src.isPlaying());

  // An empty clip plays nothing, and the request still ends what played.
  src.Play();
  src.clip.clear();
  // The source is still playing when its clip is cleared, so this request has to stop it. It
  // counts all the same, as the fifth Play of the test.
  src.Play();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(src.playCount, 5);
}

// The three starts are the first wake, the object coming back and the component being enabled
// again. No frame has to run before any of them takes effect.
TEST_F(MediaAudio, PlayOnAwakePlaysEachTimeEnabledAndDisablingStops) {
  auto& o = world->CreateObject("Music");
  auto& src = AddConfigured<eng::AudioSource>(o, [](eng::AudioSource& s) {
    s.playOnAwake = true;
    s.loop = true;
    s.clip = "tune";
  });
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(src.playCount, 1);
  o.SetActive(false);
  EXPECT_FALSE(src.isPlaying());
  o.SetActive(true);
  EXPECT_TRUE(src.isPlaying());
  src.SetEnabled(false);
  EXPECT_FALSE(src.isPlaying());
  src.SetEnabled(true);
  EXPECT_EQ(src.playCount, 3);

  auto& quiet = world->CreateObject("Quiet").AddComponent<eng::AudioSource>();
  EXPECT_FALSE(quiet.isPlaying());
  EXPECT_EQ(quiet.playCount, 0);
}

using MediaDrawing = UiMediaWorld;

// ActiveCamera judges the world as it is at the call, so no frame is needed after a change. With
// no usable camera it returns null, which callers must handle.
TEST_F(MediaDrawing, ActiveCameraIsEnabledActiveAndDeepest) {
  EXPECT_EQ(eng::ActiveCamera(*world), nullptr);
  auto add = [&](const char* name, float depth) -> eng::Camera& {
    auto& c = world->CreateObject(name).AddComponent<eng::Camera>();
    c.depth = depth;
    return c;
  };
  auto& main = add("Main", 0);
  auto& tie = add("Tie", 0);
  EXPECT_EQ(eng::ActiveCamera(*world), &main);  // ties: first in enumeration order
  auto& cutscene = add("Cutscene", 5);
  EXPECT_EQ(eng::ActiveCamera(*world), &cutscene);
  cutscene.SetEnabled(false);
  EXPECT_EQ(eng::ActiveCamera(*world), &main);
  cutscene.SetEnabled(true);
  cutscene.object().SetActive(false);
  main.SetEnabled(false);
  EXPECT_EQ(eng::ActiveCamera(*world), &tie);
}

TEST_F(MediaDrawing, MeshShapeAndMaterialFromSceneValues) {
  auto& asset = world->CreateObject("Assets");
  auto& mat = asset.AddComponent<eng::Material>();
  mat.color = {0.5f, 1, 1, 1};
  auto& mesh = world->CreateObject("Box").AddComponent<eng::MeshRenderer>();
  mesh.color = {1, 0.5f, 1, 1};
  // Without a material the mesh draws in its own colour; with one, the two are multiplied channel
  // by channel, giving (0.5, 0.5, 1, 1) below.
  EXPECT_EQ(mesh.drawColor(), glm::vec4(1, 0.5f, 1, 1));
  mesh.material = mat.HandleAs<eng::Material>();
  EXPECT_EQ(mesh.drawColor(), glm::vec4(0.5f, 0.5f, 1, 1));

  const eng::FieldInfo* shape = mesh.classInfo()->FindField("shape");
  ASSERT_NE(shape, nullptr);
  ParseField(mesh, "shape", "Capsule");
  EXPECT_EQ(mesh.shape, eng::PrimitiveShape::Capsule);
  EXPECT_EQ(shape->format(mesh), "Capsule");
  EXPECT_THROW(ParseField(mesh, "shape", "Cone"), eng::ParseError);
}

}  // namespace
