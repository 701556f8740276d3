// UI pictures: a scene naming a broken or badly written picture file is refused at the field's
// line, one naming a missing file loads with the same error logged (its data may still be on its
// way to a page); a good one loads headless without its pixels; a picture taken from the chosen
// one of several buttons.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/media/Picture.h"
#include "engine/ui/Ui.h"
#include "tests/support/TestModels.h"
#include "tests/support/TestWorld.h"

namespace {

struct PictureScene : probe::TestWorld {
  PictureScene() {
    std::filesystem::create_directories(dir.File("assets/ui"));
    Write("assets/ui/good.png", testmodels::Png(4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 200)));
    Write("assets/ui/text.png", testmodels::Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    Write("assets/ui/huge.png", testmodels::PngHeader(5000, 10));
    world.app().SetAssetsFolder(dir.File("assets"));
  }
  void Write(const std::string& name, const testmodels::Bytes& b) {
    std::ofstream f(dir.File(name), std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  // Loads a scene whose third line names the picture; the error logged ("" for none), and in
  // `loaded` whether the scene loaded.
  std::string LoadWith(const std::string& picture, bool& loaded) {
    const std::size_t before = world.log().lines().size();
    const bool ok = Load("Menu",
                         "objects:\n  - name: Card\n    components: [{type: Image, "
                         "picture: \"" +
                             picture + "\"}]\n");
    std::string error;
    for (std::size_t i = before; i < world.log().lines().size(); ++i)
      if (world.log().lines()[i].kind == eng::Log::Kind::Error)
        error += world.log().lines()[i].text;
    loaded = ok;
    return error;
  }
};

TEST(UiPicture, AScenesPictureIsCheckedAtItsLineWithoutReadingPixels) {
  struct Case {
    const char* picture;
    const char* expected;  // in the error; null: none
    bool loads = false;
  } cases[] = {
      {"assets/ui/good.png", nullptr, true},
      {"", nullptr, true},
      {"assets/ui/missing.png", "'assets/ui/missing.png': no such file", true},
      {"assets/ui/text.png", "'assets/ui/text.png': not a PNG or JPEG picture"},
      {"assets/ui/huge.png", "5000x10 pixels, past the limit of 4096 a side"},
      {"ui/good.png", "a picture path starts with 'assets/'"},
      {"assets/ui/good.jpg", "a picture is a .png file"},
      {"assets/../good.png", "a picture path has no empty, '.' or '..' steps"},
      {"assets/c:/good.png", "a picture path holds no scheme, drive or backslash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    PictureScene t;
    bool loaded = false;
    const std::string error = t.LoadWith(c.picture, loaded);
    EXPECT_EQ(loaded, c.loads) << error;
    if (!c.expected) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(t.Obj("Card").GetComponent<eng::Image>()->picture.value, c.picture);
      continue;
    }
    // Where and what: the scene file, the line the field is on, the object and the field.
    EXPECT_NE(error.find("Menu.yaml:3: object 'Card' component 'Image' field 'picture': "),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(UiPicture, HeaderOnlyReadsKeepNoPixelsAndFullReadsDecode) {
  PictureScene t;
  eng::ModelImage image;
  ASSERT_EQ(eng::ReadPicture(t.dir.File("assets"), "assets/ui/good.png", false, image), "");
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 2);
  EXPECT_TRUE(image.rgba.empty());
  ASSERT_EQ(eng::ReadPicture(t.dir.File("assets"), "assets/ui/good.png", true, image), "");
  ASSERT_EQ(image.rgba.size(), 4u * 2 * 4);
  EXPECT_EQ(image.rgba[0], 200);
  // A header that promises more than the file holds fails only when decoded.
  t.Write("assets/ui/cut.png", testmodels::PngHeader(8, 8));
  EXPECT_EQ(eng::ReadPicture(t.dir.File("assets"), "assets/ui/cut.png", false, image), "");
  EXPECT_NE(eng::ReadPicture(t.dir.File("assets"), "assets/ui/cut.png", true, image)
                .find("the picture cannot be decoded"),
            std::string::npos);
}

TEST(UiPicture, PictureFromShowsTheChosenButtonsPictureAndKeepsItWhenNoneIs) {
  PictureScene t;
  t.Write("assets/ui/b.png", testmodels::Png(1, 1, {1, 2, 3, 255}));
  ASSERT_TRUE(t.Load("Menu", R"(
objects:
  - name: A
    components: [{type: Image, picture: assets/ui/good.png}]
    children: [{name: Chosen, active: false}]
  - name: B
    components: [{type: Image, picture: assets/ui/b.png}]
    children: [{name: Chosen, active: false}]
  - name: Plain
    children: [{name: Chosen}]
  - name: Loading
    components:
      - {type: Image, picture: assets/ui/good.png}
      - {type: PictureFrom, sources: [Plain/Chosen, B/Chosen, A/Chosen]}
)"));
  auto& shown = t.Obj("Loading").GetComponent<eng::Image>()->picture.value;
  // A shown source without any picture above it passes to the next.
  t.Obj("B/Chosen").SetActive(true);
  t.Frames(1);
  EXPECT_EQ(shown, "assets/ui/b.png");
  t.Obj("B/Chosen").SetActive(false);
  t.Obj("A/Chosen").SetActive(true);
  t.Frames(1);
  EXPECT_EQ(shown, "assets/ui/good.png");
  t.Obj("A/Chosen").SetActive(false);
  t.Obj("B/Chosen").SetActive(true);
  t.Frames(1);
  t.Obj("B/Chosen").SetActive(false);
  t.Frames(1);
  EXPECT_EQ(shown, "assets/ui/b.png");
}

}  // namespace
