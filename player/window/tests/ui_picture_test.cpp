// Pictures on UI images, rendered offscreen: one covering its rectangle (cropped evenly), one
// whole inside it, one whose file is missing (a dark card and one line in the log), and a level
// picture's screenshot, which shows the world alone at the size asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "player/window/WindowPlayer.h"
#include "player/window/tests/Rgb.h"
#include "tests/support/TestModels.h"

namespace fs = std::filesystem;

namespace {

// Three bands of ten pixels: red, white, green.
testmodels::Bytes Bands() {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 30; ++x) {
      const int band = x / 10;
      rgba.insert(rgba.end(), {std::uint8_t(band == 2 ? 0 : 255), std::uint8_t(band == 0 ? 0 : 255),
                               std::uint8_t(band == 1 ? 255 : 0), 255});
    }
  return testmodels::Png(30, 10, rgba);
}

bool Near(const unsigned char* got, std::vector<int> want) {
  for (std::size_t i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i]) > 24) return false;
  return true;
}

TEST(UiPictureDrawing, PicturesCoverOrFitTheirRectanglesAndAMissingOneIsACard) {
  const fs::path root = fs::path(FD_BINARY_DIR) / "ui-picture-test";
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "assets/ui");
  const testmodels::Bytes png = Bands();
  std::ofstream(root / "assets/ui/bands.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Rectangles from the bottom left of a 1280 x 720 reference, the window's own size.
  std::ofstream(root / "scenes/Pictures.yaml") << R"(
objects:
  - {name: Camera, components: [{type: Camera, background: [0, 0, 0, 1]}]}
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Cover
        components:
          - {type: UiRect, anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], position: [100, 100], size: [200, 200]}
          - {type: Image, picture: assets/ui/bands.png}
      - name: Whole
        components:
          - {type: UiRect, anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], position: [400, 100], size: [300, 300]}
          - {type: Image, picture: assets/ui/bands.png, preserveAspect: true}
      - name: Gone
        components:
          - {type: UiRect, anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], position: [800, 100], size: [200, 200]}
          - {type: Image, picture: assets/ui/bands.png}
)";
  runner::Options o;
  o.scenesDir = (root / "scenes").string();
  o.sceneFile = (root / "scenes/Pictures.yaml").string();
  o.store = ":memory:";
  o.script = "test.play";
  // Set while running, a picture is checked when drawn.
  o.scriptText = "setfield Canvas/Gone Image picture assets/ui/missing.png\nwait 0.2\n";
  const std::string ui = (root / "ui.png").string(), world = (root / "world.png").string();
  for (bool thumbnail : {false, true}) {
    window::WindowOptions w;
    w.offscreen = true;
    ASSERT_TRUE(window::DisplayAvailable(w));
    if (thumbnail) w.thumbWidth = 64, w.thumbHeight = 32;
    w.screenshots.emplace_back(0.1, thumbnail ? world : ui);
    std::ostringstream out, err;
    bool opened = false;
    ASSERT_EQ(window::RunWindowed(o, w, out, err, &opened), 0) << err.str();
    if (!thumbnail) {
      const std::string said = out.str() + err.str();
      const std::size_t first = said.find("assets/ui/missing.png: ");
      EXPECT_NE(first, std::string::npos) << said;
      EXPECT_EQ(said.find("assets/ui/missing.png: ", first + 1), std::string::npos) << "said twice";
    }
  }
  const shots::Rgb s = shots::Read(ui);
  ASSERT_EQ(s.w, 1280);
  // y down from the top: the rectangles' middle row is 720 - 200 = 520.
  // Covering a square, the picture keeps its shape: only its white middle band shows.
  EXPECT_TRUE(Near(s.at(112, 520), {255, 255, 255}));
  EXPECT_TRUE(Near(s.at(288, 520), {255, 255, 255}));
  // Whole inside a square: all three bands, in a strip as tall as a third of the width.
  EXPECT_TRUE(Near(s.at(420, 470), {255, 0, 0}));
  EXPECT_TRUE(Near(s.at(550, 470), {255, 255, 255}));
  EXPECT_TRUE(Near(s.at(680, 470), {0, 255, 0}));
  EXPECT_TRUE(Near(s.at(550, 360), {0, 0, 0}));  // above the strip: the world
  // The missing picture: a dark card, not the world and not the bands.
  EXPECT_TRUE(Near(s.at(900, 520), {24, 30, 46}));
  // The level picture: the world alone (no bands), scaled down to the size asked for.
  const shots::Rgb t = shots::Read(world);
  ASSERT_EQ(t.w, 64);
  ASSERT_EQ(t.h, 32);
  for (int x : {10, 27, 45}) EXPECT_TRUE(Near(t.at(x, 16), {0, 0, 0})) << x;
}

}  // namespace
