// Models in the window, rendered offscreen: a skinned figure walking (posed on the GPU, with
// shadows at quality 3) in a colour given to its material by name, a textured sign and a field of
// repeated doors drawn in batches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "player/window/WindowPlayer.h"
#include "player/window/tests/Rgb.h"
#include "tests/support/TestModels.h"

namespace fs = std::filesystem;

namespace {

const std::string kOut = FD_BINARY_DIR "/screens";

using shots::Read;
using shots::Rgb;

// Plays the scene in the offscreen window at quality 3 with the test models in its assets folder,
// saving a screenshot at each of the times.
void PlayModels(const std::string& name, const std::string& scene,
                const std::vector<std::pair<double, std::string>>& shots) {
  const fs::path root = fs::path(FD_BINARY_DIR) / ("model-draw-" + name);
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "assets");
  fs::create_directories(kOut);
  testmodels::WriteAll((root / "assets").string());
  std::ofstream(root / "scenes/Models.yaml") << scene;
  runner::Options o;
  o.scenesDir = (root / "scenes").string();
  o.sceneFile = (root / "scenes/Models.yaml").string();
  o.store = ":memory:";
  o.quiet = true;
  o.script = "models.play";
  o.scriptText = "call Probe FixtureProbe Quality 3\nwait 1\n";
  window::WindowOptions w;
  w.offscreen = true;
  ASSERT_TRUE(window::DisplayAvailable(w));
  w.screenshots = shots;
  std::ostringstream out, err;
  bool opened = false;
  ASSERT_EQ(window::RunWindowed(o, w, out, err, &opened), 0) << err.str();
  ASSERT_TRUE(opened);
  EXPECT_EQ(err.str(), "");
}

TEST(ModelDrawing, SkinnedTexturedAndBatchedModelsShow) {
  PlayModels("test",
             R"(
templates:
  Door:
    name: "Door ${index}"
    components: [{type: ModelRenderer, model: assets/door.glb, color: [0.6, 0.45, 0.3, 1]}]
objects:
)" + testmodels::WalkerAssets("[{name: Base, states: [{name: Walk}]}]") +
                 R"(  - {name: Probe, components: [{type: FixtureProbe}]}
  - name: Camera
    position: [0, 1.2, -4]
    components: [{type: Camera}]
  - {name: Ground, components: [{type: MeshRenderer, shape: Plane, color: [0.4, 0.6, 0.35, 1]}]}
  - name: Figure
    position: [-1, 0, 0]
    rotation: [0, 180, 0]
    scale: [1.2, 1.2, 1.2]
    components:
      - {type: Animator, controller: Assets/Walker}
      - {type: ModelRenderer, model: assets/figure.glb, materialColors: {Skin: [1, 0, 1, 1]}}
  - name: Sign
    position: [1.2, 1.2, 0]
    rotation: [0, 180, 0]
    scale: [1.2, 1.2, 1.2]
    components: [{type: ModelRenderer, model: assets/sign.glb}]
  - name: Doors
    position: [-6, 0, 6]
    children:
      - {template: Door, repeat: 12, offset: [1, 0, 0]}
)",
             {{0.1, kOut + "/models-a.png"}, {0.6, kOut + "/models-b.png"}});
  const Rgb a = Read(kOut + "/models-a.png"), b = Read(kOut + "/models-b.png");
  ASSERT_EQ(a.w, 1280);
  // The sign's checker shows both its colours: the texture is drawn.
  int red = 0, white = 0;
  for (int y = 0; y < a.h; y += 2)
    for (int x = a.w / 2; x < a.w; x += 2) {
      const unsigned char* p = a.at(x, y);
      red += p[0] > 150 && p[1] < p[0] - 100 && p[2] < p[0] - 100;
      white += p[0] > 150 && p[1] > 150 && p[2] > 150;
    }
  EXPECT_GT(red, 200);
  EXPECT_GT(white, 200);
  // The figure's skin material is drawn in the colour the renderer gives it by name.
  int magenta = 0;
  for (int y = 0; y < a.h; y += 2)
    for (int x = 0; x < a.w / 2; x += 2) {
      const unsigned char* p = a.at(x, y);
      magenta += p[0] > 100 && p[1] < 40 && p[2] > 60;
    }
  EXPECT_GT(magenta, 100);
  // The figure's legs move between the two frames: skinning follows the clip.
  long changed = 0;
  for (int y = a.h / 3; y < a.h; ++y)
    for (int x = 0; x < a.w / 2; ++x) changed += std::abs(a.at(x, y)[0] - b.at(x, y)[0]) > 30;
  EXPECT_GT(changed, 300);
}

// A still prop behind the camera and above it, out of the view, still shades the ground in view:
// shadow casters are picked by the light's box, not by the view.
TEST(ModelDrawing, APropOutOfViewStillCastsItsShadow) {
  const std::string scene = R"(
objects:
  - {name: Probe, components: [{type: FixtureProbe}]}
  - name: Camera
    position: [-5.6, 4, -9]
    rotation: [30, 0, 0]
    components: [{type: Camera}]
  - {name: Ground, scale: [4, 1, 4], components: [{type: MeshRenderer, shape: Plane, color: [0.8, 0.8, 0.8, 1]}]}
  - name: Roof
    position: [0.5, 14, -8]
    scale: [3, 0.5, 3]
    components: [{type: ModelRenderer, model: assets/door.glb, castShadows: CASTS}]
)";
  auto shot = [&](const std::string& casts) {
    std::string s = scene;
    s.replace(s.find("CASTS"), 5, casts);
    const std::string png = kOut + "/models-offview-" + casts + ".png";
    PlayModels("offview-" + casts, s, {{0.2, png}});
    return Read(png);
  };
  const Rgb lit = shot("false"), shaded = shot("true");
  ASSERT_EQ(lit.w, 1280);
  ASSERT_EQ(shaded.w, 1280);
  // Where the roof's shadow falls, ahead of the camera, a little above the middle of the picture.
  long darker = 0;
  for (int y = 240; y < 420; y += 2)
    for (int x = 400; x < 880; x += 2) darker += shaded.at(x, y)[0] + 40 < lit.at(x, y)[0];
  EXPECT_GT(darker, 3000);
}

}  // namespace
