// The preference keys and carry-over variables: names, defaults, and the accessors' absent values.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/classes/EngineClasses.h"
#include "engine/core/Yaml.h"
#include "engine/world/World.h"
#include "game/registration.h"
#include "game/state/GameConfiguration.h"
#include "tests/support/Support.h"

namespace {

// Gives each test its own registry and world. The registry is declared first so that it is
// destroyed last, after the world that was built from it.
struct StateTest : ::testing::Test {
  eng::Registry reg;
  std::unique_ptr<eng::World> world;
  void SetUp() override {
    // Classes must be registered before the world is made, because MakeWorld works from the
    // registry. The new world also becomes the one whose store the GameConfiguration accessors
    // use.
    support::RegisterClasses(reg);
    world = support::MakeWorld(reg);
  }
};

TEST_F(StateTest, KeyFieldsNameTheStoredKeys) {
  using G = game::GameConfiguration;
  // The pairs hold references to the fields themselves, so the loop compares the live values.
  // GiveRewardKey is the one whose stored text, "Rewarded", differs from its field name; changing
  // any of these texts would cut players off from values already saved under it.
  const std::pair<const std::string&, const char*> keys[] = {
      {G::CoinsKey, "Coins"},
      {G::FirstTimePlayedKey, "FirstTimePlayed"},
      {G::ReviewedKey, "Reviewed"},
      {G::SoundKey, "Sound"},
      {G::MusicKey, "Music"},
      {G::SelectedLevelKey, "SelectedLevel"},
      {G::CompletedLevelsKey, "CompletedLevels"},
      {G::GiveRewardKey, "Rewarded"},
      {G::CashKey, "Cash"},
      {G::GoldKey, "Gold"},
      {G::GemsKey, "Gems"},
      {G::SelectedItemKey, "SelectedItem"},
  };
  for (const auto& [field, stored] : keys) EXPECT_EQ(field, stored);
  // Scripts read them by name and cannot change them.
  const eng::StaticInfo* coins = reg.FindStatic("GameConfiguration.CoinsKey");
  ASSERT_NE(coins, nullptr);
  // format() gives the value as quoted text, so the quotes are part of what is expected.
  EXPECT_EQ(coins->format(), "\"Coins\"");
  eng::CodecContext ctx{&reg, nullptr};
  // Writing by name must throw, and the check after it confirms that the failed attempt left the
  // field unchanged.
  EXPECT_THROW(coins->parse(eng::ParseYamlValue("Other"), ctx), eng::ParseError);
  EXPECT_EQ(G::CoinsKey, "Coins");
}

TEST_F(StateTest, AbsentKeysReadTheirTypesDefaultAndTheStringOneIsABlank) {
  using G = game::GameConfiguration;
  EXPECT_EQ(G::GetIntegerKeyValue("Coins"), 0);
  EXPECT_EQ(G::GetFloatKeyValue("Volume"), 0.0f);
  // An absent string reads as one blank, not as empty, so a caller can tell it from a stored "",
  // which comes back as "" below.
  EXPECT_EQ(G::GetStringKeyValue("Name"), " ");
  G::SetIntegerKeyValue("Coins", 700);
  G::SetStringKeyValue("Name", "");
  G::SetFloatKeyValue("Volume", 0.5f);
  // Read from the world's store directly, to show that the accessor wrote there and does not
  // merely agree with itself.
  EXPECT_EQ(world->store().GetInt("Coins"), 700);
  EXPECT_EQ(G::GetStringKeyValue("Name"), "");
  EXPECT_EQ(G::GetFloatKeyValue("Volume"), 0.5f);
}

// Every carry-over variable is reachable by its qualified name (scripts read and set them) and
// starts from its launch default.
TEST_F(StateTest, CarryOverVariablesAreRegisteredWithTheirLaunchDefaults) {
  const std::pair<const char*, const char*> vars[] = {
      {"LevelSelectionHandler.Level_No", "0"},
      {"Character_Selection.character_no", "0"},
      {"Character_Selection.bike_Selected", "false"},
      {"Character_Selection.Van_Selected", "false"},
      {"Character_Selection.Heli_Selected", "false"},
      {"Player_Selection.character_no", "0"},
      {"MainMenu.IsSoundOff", "false"},
      {"MainMenu.IsMusicOff", "false"},
      {"Game_Controller.isfailed", "false"},
      {"Timer.GameStarted", "false"},
      {"Timer.timeup", "false"},
      {"Timer.timemanager", "null"},
      {"Walk_Handler.IsMove", "false"},
      {"GlobalScripts.CurrLevelIndex", "0"},
  };
  for (const auto& [name, launch] : vars) {
    const eng::StaticInfo* v = reg.FindStatic(name);
    ASSERT_NE(v, nullptr) << name;
    // Other tests in this process may have changed them: set the default back through the
    // registry, which also proves the variable is writable by name.
    eng::CodecContext ctx{&reg, nullptr};
    // The "null" entry is only compared, not written, so Timer.timemanager must already be empty
    // in a new world.
    if (std::string(launch) != "null") v->parse(eng::ParseYamlValue(launch), ctx);
    EXPECT_EQ(v->format(), launch) << name;
  }
}

// A new world starts as a new process would, also while another world is still alive; the
// variables go back only when the last world goes, not when one of two does.
TEST_F(StateTest, ASecondWorldResetsCarryOverVariablesWhileTheFirstLives) {
  const char* names[] = {"LevelSelectionHandler.Level_No", "Character_Selection.Van_Selected",
                         "Timer.GameStarted", "GlobalScripts.CurrLevelIndex"};
  const char* changed[] = {"3", "true", "true", "2"};
  const char* launch[] = {"0", "false", "false", "0"};
  auto setAll = [&] {
    eng::CodecContext ctx{&reg, nullptr};
    for (std::size_t i = 0; i < std::size(names); ++i)
      reg.FindStatic(names[i])->parse(eng::ParseYamlValue(changed[i]), ctx);
  };
  auto expectAll = [&](const char* const* want, const char* when) {
    for (std::size_t i = 0; i < std::size(names); ++i)
      EXPECT_EQ(reg.FindStatic(names[i])->format(), want[i]) << names[i] << " " << when;
  };
  setAll();
  std::unique_ptr<eng::World> second = support::MakeWorld(reg);
  expectAll(launch, "once a second world is made");
  setAll();
  second.reset();
  expectAll(changed, "while the first world lives on");
  world.reset();
  expectAll(launch, "once the last world is gone");
}

TEST_F(StateTest, TheKeyHolderSurvivesSceneLoads) {
  auto& holder = world->CreateObject("Config");
  holder.AddComponent<game::GameConfiguration>();
  // A handle can still be tested after its object is destroyed, which a plain reference could not.
  auto handle = holder.handle();
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "fd-state-test";
  std::filesystem::create_directories(dir);
  std::string file = (dir / "Other.yaml").string();
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fputs("objects:\n  - name: Other\n", f);
    // The file has to be closed before the load, or its text might still sit in the buffer.
    std::fclose(f);
  }
  ASSERT_TRUE(world->LoadSceneNow(file));
  world->RunFrame(1.0 / 60);
  // The handle is still valid only if the component kept its object alive through the load.
  // Finding "Other" next proves that the scene really was replaced.
  EXPECT_TRUE(handle);
  EXPECT_NE(world->Find("Other"), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
