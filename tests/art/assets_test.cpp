// The models in assets/ as the runtime reads them: each loads with its drawing data, and each
// has the clips and named nodes that docs/art.md promises and the scenes use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/media/Model.h"

namespace {

// Checks the .glb files under assets/ from three sides: what is in the directory, what a fixed
// table expects, and what the scene YAML mentions. The first two load each model through
// LoadAsset, which turns a file into bytes and an error string, empty on success. The third only
// tests that the file exists, so it relies on the directory test to catch a broken one. The tests
// share no state and can run in any order.
const std::string kRoot = FD_SOURCE_DIR;

// A file that cannot be opened gives an empty vector, because reading from the failed stream is at
// its end at once.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An absent file and a zero-length one both return "missing" before the loader is called;
// otherwise the loader's own error text comes back.
std::string LoadAsset(const std::string& name, eng::Model& m) {
  const auto bytes = ReadBytes(kRoot + "/assets/" + name + ".glb");
  if (bytes.empty()) return "missing";
  return eng::LoadModel(bytes.data(), bytes.size(), eng::ModelLoadOptions{}, m);
}

TEST(Assets, EveryModelLoadsWithItsDrawingData) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kRoot + "/assets")) {
    if (entry.path().extension() != ".glb") continue;
    ++count;
    eng::Model m;
    const std::string name = entry.path().stem().string();
    EXPECT_EQ(LoadAsset(name, m), "") << name;
    EXPECT_FALSE(m.meshes.empty()) << name;
    // Strictly less, so a model with no height fails as well as one whose bounds were never
    // filled.
    EXPECT_LT(m.min.y, m.max.y) << name;
  }
  // With no .glb found the loop would check nothing and still pass.
  EXPECT_GT(count, 0);
}

// Each model in a row must have every clip and node of that row; an empty list asks for nothing,
// as with the clips of "helicopter_body".
struct Promise {
  std::vector<std::string> models;
  std::vector<std::string> clips;
  std::vector<std::string> nodes;
};

// What the scenes and behaviours reach by name (docs/art.md).
const std::vector<Promise> kPromises = {
    {{"dad", "mum"},
     {"Idle", "Walk", "Run", "Talk", "Carry", "Sit", "Ride", "Drive", "Wave", "Fall", "Cut", "Pour",
      "Mix", "Grill", "Drink", "DoorOpen"},
     {"Hips", "Spine", "Chest", "Neck", "Head", "UpperArm.L", "UpperArm.R", "LowerArm.L", "Hand.R",
      "UpperLeg.L", "UpperLeg.R", "Foot.L"}},
    {{"child"},
     {"Idle", "Walk", "Talk", "Sleep", "Wake", "Ride", "Carry"},
     {"Hips", "Chest", "Head"}},
    {{"child_uniform"}, {"Idle", "Walk", "Study", "Ride"}, {"Hips", "Chest", "Head"}},
    {{"grandma"}, {"Idle", "Walk", "Talk", "Sit", "Ride"}, {"Hips", "Chest", "Head"}},
    {{"teacher", "customer"}, {"Idle", "Walk", "Talk", "Wave"}, {"Hips", "Chest", "Head"}},
    {{"chef"}, {"Idle", "Cut", "Mix"}, {"Hips", "Chest", "Head"}},
    {{"pedestrian1", "pedestrian2", "pedestrian3"},
     {"Idle", "Walk", "Run", "Fall"},
     {"Hips", "Chest", "Head"}},
    {{"dog", "cat"}, {"Idle", "Walk", "Eat"}, {"Hips", "Spine", "Head", "Tail"}},
    {{"robin", "finch"}, {"Preen"}, {"Head"}},
    {{"scooter1", "scooter2", "heavybike"}, {"Drive"}, {"Body", "Fork", "WheelF", "WheelB"}},
    {{"van"},
     {"Drive", "DoorOpen", "BackDoorOpen"},
     {"Body", "WheelFL", "WheelFR", "WheelBL", "WheelBR", "DoorL", "DoorR", "BackDoorL",
      "BackDoorR", "SpareTyre"}},
    {{"helicopter"}, {"Spin"}, {"Body", "Rotor", "TailRotor"}},
    {{"helicopter_body"}, {}, {"Body", "TailRotor"}},
    {{"car1", "car2", "car3"}, {"Drive"}, {"Body", "WheelFL", "WheelFR", "WheelBL", "WheelBR"}},
    {{"oven", "fridge", "wardrobe", "roomdoor", "gate", "school", "barn"}, {"Open"}, {}},
    {{"desk"}, {}, {"Keyboard", "Book"}},
    {{"lever"}, {"Pull"}, {"Handle"}},
    {{"crow"}, {"Fly", "Idle"}, {"Head", "WingL", "WingR"}},
    {{"lantern"}, {"Flicker"}, {"Flame"}},
};

TEST(Assets, ModelsHaveTheClipsAndNodesTheScenesUse) {
  for (const Promise& p : kPromises) {
    for (const std::string& name : p.models) {
      eng::Model m;
      // A failed load ends the whole test here, so the models after it go unchecked in that run.
      ASSERT_EQ(LoadAsset(name, m), "") << name;
      for (const std::string& clip : p.clips) {
        const int c = m.FindClip(clip);
        EXPECT_GE(c, 0) << name << " has no clip " << clip;
        // EXPECT_GE does not stop the test, so a negative index must be kept away from m.clips.
        if (c >= 0) {
          EXPECT_GT(m.clips[c].length, 0.0f) << name << " " << clip;
        }
      }
      for (const std::string& node : p.nodes)
        EXPECT_GE(m.FindNode(node), 0) << name << " has no node " << node;
    }
  }
}

// Every model a scene or template names is in assets/.
TEST(Assets, EveryModelTheScenesNameExists) {
  // The class admits $, { and }, so "assets/car${n}.glb" is captured as "car${n}" and dropped
  // below, while "assets/dog.glb" yields "dog". A path with a subfolder does not match.
  const std::regex ref(R"(assets/([A-Za-z0-9_${}]+)\.glb)");
  std::set<std::string> named;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kRoot + "/scenes")) {
    if (entry.path().extension() != ".yaml") continue;
    std::ifstream in(entry.path());
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterator refers into text and ref, so both must outlive the loop.
    for (std::sregex_iterator it(text.begin(), text.end(), ref), end; it != end; ++it) {
      const std::string name = (*it)[1];
      if (name.find('$') == std::string::npos) named.insert(name);
    }
  }
  EXPECT_FALSE(named.empty());
  for (const std::string& name : named)
    EXPECT_TRUE(std::filesystem::exists(kRoot + "/assets/" + name + ".glb")) << name;
}

}  // namespace
