// Scene fields that take their value from a setting ("${setting:KEY}"): found, missing, of the
// wrong type, lists, groups read as records, inside texts and templates; and the order in which
// the player reads the scenes folder's settings file, a --settings file and `setting` steps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/app/Settings.h"
#include "engine/core/Codec.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "player/runner/Runner.h"
#include "tests/support/TestWorld.h"

using testing::HasSubstr;
using testing::StartsWith;

namespace refs {

// Loads small scenes against the settings of a test world and compares the resulting component
// fields, or the load error, with what is expected. A table drives most of it: each case gives
// settings text and a scene, the parameterised test builds the scene, and Show turns the component
// into one string to compare. Other tests reload a scene after a setting changes, push repeated
// templates past the limits on what settings may bring in, and run the player headless on files
// and a script. References are resolved while a scene is built, so settings have to be in place
// before the build.
struct Cost {
  int cash = 0;
  int gold = 0;
};

}  // namespace refs

// A template can't be specialised from inside an unrelated namespace, so refs is closed above and
// reopened below. The specialisation also has to come before the first use that would instantiate
// it.
template <>
struct eng::RecordFields<refs::Cost> {
  // These names are the keys a group may use: {cash: 100, gold: 10} fills both members, while a
  // key such as iron is refused as an unknown field.
  static constexpr auto fields = std::make_tuple(eng::RecordField{"cash", &refs::Cost::cash},
                                                 eng::RecordField{"gold", &refs::Cost::gold});
};

namespace refs {
namespace {

// Has one field for each kind of value a reference can fill. Fields a case doesn't set keep their
// defaults, and those defaults are part of the expected strings.
class Priced : public eng::Component {
 public:
  int count = 0;
  std::string text;
  std::vector<int> prices;
  std::vector<std::string> names;
  Cost cost;
};

// What a test reads back: every field as the dump writes it.
std::string Show(const Priced& p) {
  // Texts are printed in quotes without escaping what is inside, so the list entry a "b", c prints
  // as "a "b", c". The string is good for comparing, not for parsing back. A change to the names
  // or their order here has to be made in every expected string too.
  return "count=" + eng::Codec<int>::Format(p.count) +
         " text=" + eng::Codec<std::string>::Format(p.text) +
         " prices=" + eng::Codec<std::vector<int>>::Format(p.prices) +
         " names=" + eng::Codec<std::vector<std::string>>::Format(p.names) +
         " cost=" + eng::Codec<Cost>::Format(p.cost);
}

struct World : probe::TestWorld {
  World() {
    // The names given here are the ones scenes write and load errors quote. They have to match
    // both the scene texts and the expected messages below.
    reg.Class<Priced>("Priced")
        .Field("count", &Priced::count)
        .Field("text", &Priced::text)
        .Field("prices", &Priced::prices)
        .Field("names", &Priced::names)
        .Field("cost", &Priced::cost);
  }
};

struct Case {
  const char* what;
  std::string settings;  // a settings file's text
  // A bare field is wrapped into a scene with a single object, A. Whole scenes are recognised by
  // their first word, so they must begin with "templates:" exactly.
  std::string scene;     // the fields of A's Priced, or a whole scene (starting "templates:")
  std::string expect;    // Show() of the object checked, or, when it starts with ':', the error
                         // after the file name
  std::string object = "A";
};
// GoogleTest finds this through the namespace of Case, so it must stay in the same one. Without it
// a failure would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

const Case kCases[] = {
    {"a number", "n: 7\n", "count: \"${setting:n}\"",
     "count=7 text=\"\" prices=[] names=[] cost={cash: 0, gold: 0}"},
    {"a text under a nested key", "links:\n  home: \"https://x.example/a?b=c\"\n",
     "text: \"${setting:links.home}\"",
     "count=0 text=\"https://x.example/a?b=c\" prices=[] names=[] cost={cash: 0, gold: 0}"},
    {"a list", "prices:\n  cars: [0, 300, 600]\n", "prices: \"${setting:prices.cars}\"",
     "count=0 text=\"\" prices=[0, 300, 600] names=[] cost={cash: 0, gold: 0}"},
    {"a list written as a text, as a script's setting step gives it", "cars: \"[1, 2]\"\n",
     "prices: \"${setting:cars}\"",
     "count=0 text=\"\" prices=[1, 2] names=[] cost={cash: 0, gold: 0}"},
    {"texts of a list keep quotes, commas and backslashes", "names: ['a \"b\", c', 'x\\y', '[z']\n",
     "names: \"${setting:names}\"",
     "count=0 text=\"\" prices=[] names=[\"a \"b\", c\", \"x\\y\", \"[z\"] cost={cash: 0, gold: "
     "0}"},
    {"a group read as a record", "gear:\n  axe: {cash: 100, gold: 10}\n  bow: {cash: 5}\n",
     "cost: \"${setting:gear.axe}\"",
     "count=0 text=\"\" prices=[] names=[] cost={cash: 100, gold: 10}"},
    {"an entry of a list", "a: 4\n", "prices: [\"${setting:a}\", 5]",
     "count=0 text=\"\" prices=[4, 5] names=[] cost={cash: 0, gold: 0}"},
    {"inside a longer text", "name: Ann\nn: 7\n",
     "text: \"Hi ${setting:name}, ${setting:n} coins\"",
     "count=0 text=\"Hi Ann, 7 coins\" prices=[] names=[] cost={cash: 0, gold: 0}"},
    {"a text that starts like a list stays a text", "t: \"[draft\"\n", "text: \"${setting:t}\"",
     "count=0 text=\"[draft\" prices=[] names=[] cost={cash: 0, gold: 0}"},
    {"other ${...} texts keep their meaning", "", "text: \"${price} ${settings}\"",
     "count=0 text=\"${price} ${settings}\" prices=[] names=[] cost={cash: 0, gold: 0}"},
    {"a missing setting", "n: 7\n", "count: \"${setting:m}\"",
     ":5: object 'A' component 'Priced' field 'count': setting 'm' is not set"},
    {"a missing setting inside a text", "", "text: \"Hi ${setting:name}\"",
     ":5: object 'A' component 'Priced' field 'text': setting 'name' is not set"},
    {"a text where a number goes", "n: seven\n", "count: \"${setting:n}\"",
     ":5: object 'A' component 'Priced' field 'count': setting 'n': expected an integer, found "
     "'seven'"},
    {"a list where a number goes", "cars: [1, 2]\n", "count: \"${setting:cars}\"",
     ":5: object 'A' component 'Priced' field 'count': setting 'cars': expected an integer"},
    {"a number where a list goes", "n: 7\n", "prices: \"${setting:n}\"",
     ":5: object 'A' component 'Priced' field 'prices': setting 'n': expected a list"},
    {"a bad entry of a list", "cars: [0, x]\n", "prices: \"${setting:cars}\"",
     ":5: object 'A' component 'Priced' field 'prices': setting 'cars': entry 1: expected an "
     "integer, found 'x'"},
    {"a group with a field the record lacks", "gear:\n  axe: {cash: 1, iron: 2}\n",
     "cost: \"${setting:gear.axe}\"",
     ":5: object 'A' component 'Priced' field 'cost': setting 'gear.axe': unknown field 'iron'"},
    {"a list inside a text", "cars: [1, 2]\n", "text: \"costs ${setting:cars}\"",
     ":5: object 'A' component 'Priced' field 'text': setting 'cars' is a list and cannot stand "
     "inside a text"},
    {"a reference without its brace", "n: 7\n", "text: \"${setting:n\"",
     ":5: object 'A' component 'Priced' field 'text': '${setting:n': a setting reference needs a "
     "closing '}'"},
    {"a reference without a key", "", "text: \"${setting:}\"",
     ":5: object 'A' component 'Priced' field 'text': '${setting:}' names no setting"},
    {"a template parameter in the key", "counts:\n  0: 10\n  1: 11\n",
     "templates:\n  Row:\n    name: \"R${index}\"\n    components:\n"
     "      - {type: Priced, count: \"${setting:counts.${index}}\"}\n"
     "objects:\n  - {template: Row, repeat: 2}\n",
     "count=11 text=\"\" prices=[] names=[] cost={cash: 0, gold: 0}", "R1"},
    {"a template parameter that carries a reference", "prices:\n  cars: [3, 4]\n",
     "templates:\n  Row:\n    name: R\n    components:\n      - {type: Priced, prices: \"${p}\"}\n"
     "objects:\n  - {template: Row, with: {p: \"${setting:prices.cars}\"}}\n",
     "count=0 text=\"\" prices=[3, 4] names=[] cost={cash: 0, gold: 0}", "R"},
    {"a missing setting inside a template instance", "",
     "templates:\n  Row:\n    name: R\n    components:\n"
     "      - {type: Priced, count: \"${setting:n}\"}\n"
     "objects:\n  - name: Pad\n  - {template: Row}\n",
     ":8: object 'R' component 'Priced' field 'count': setting 'n' is not set (template 'Row' at "
     "refs.yaml:5)"},
};

class SettingRef : public testing::TestWithParam<Case> {};

TEST_P(SettingRef, ReadsTheSettingAsIfWrittenInTheField) {
  const Case& c = GetParam();
  // A new world for each case keeps one case's settings out of the next.
  World t;
  // LoadText returns the error text, empty on success. Cases without settings skip it and run with
  // nothing set.
  if (!c.settings.empty()) {
    ASSERT_EQ(t.world.settings().LoadText(c.settings, "settings.yaml"), "");
  }
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The eight spaces line the field up with "type", so it belongs to the same component.
  const std::string scene =
      c.scene.rfind("templates:", 0) == 0
          ? c.scene
          : "objects:\n  - name: A\n    components:\n      - type: Priced\n        " + c.scene +
                "\n";
  eng::SceneBuild b = eng::BuildSceneFromText(t.world, t.world.settings(), scene, "refs.yaml");
  // Reading the first character needs a non-empty expectation, so each case must give one.
  if (c.expect.front() == ':') {
    EXPECT_FALSE(b.ok);
    // A failed build must hand back no objects at all, not the part built before the error.
    EXPECT_TRUE(b.roots.empty());
    EXPECT_EQ(b.error, "refs.yaml" + c.expect);
    return;
  }
  ASSERT_TRUE(b.ok) << b.error;
  eng::SceneObject* o = eng::World::FindIn(b.roots, c.object, /*activeOnly=*/false);
  // Stops the test here if the object is missing, since the next line dereferences the pointer.
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(Show(*o->GetComponent<Priced>()), c.expect);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingRef, testing::ValuesIn(kCases), support::ByWhat());

// Settings are read when a scene loads: the same file gives a later load the new value.
TEST(SettingRefs, EachLoadReadsTheSettingsOfTheMoment) {
  World t;
  const std::string path = t.dir.Write(
      "s.yaml", "objects:\n  - {name: A, components: [{type: Priced, count: \"${setting:n}\"}]}\n");
  EXPECT_FALSE(t.world.LoadSceneNow(path));
  EXPECT_TRUE(t.Logged(path + ":2: object 'A' component 'Priced' field 'count': setting 'n' is "
                              "not set",
                       eng::Log::Kind::Error));
  t.world.settings().Set("n", "1");
  ASSERT_TRUE(t.world.LoadSceneNow(path));
  EXPECT_EQ(t.Obj("A").GetComponent<Priced>()->count, 1);
  // The file stays the same between loads, so a count of 2 shows that the resolved value from the
  // previous load was not kept.
  t.world.settings().Set("n", "2");
  ASSERT_TRUE(t.world.LoadSceneNow(path));
  EXPECT_EQ(t.Obj("A").GetComponent<Priced>()->count, 2);
}

// Many references to a long setting are refused before they fill memory.
TEST(SettingRefs, TextBroughtInIsBounded) {
  World t;
  // One use brings 1,048,576 bytes, so the 100 repeats below would bring about 100 MB.
  t.world.settings().Set("long", std::string(1 << 20, 'x'));
  eng::SceneBuild b = eng::BuildSceneFromText(t.world, t.world.settings(),
                                              "templates:\n  Row:\n    name: R\n    components: "
                                              "[{type: Priced, text: \"${setting:long}\"}]\n"
                                              "objects:\n  - {template: Row, repeat: 100}\n",
                                              "big.yaml");
  EXPECT_FALSE(b.ok);
  EXPECT_THAT(b.error, StartsWith("big.yaml:"));
  // Only the wording is checked, not the number of bytes allowed, so that limit can change without
  // breaking this test.
  EXPECT_THAT(b.error, HasSubstr("bytes of text into this scene"));
}

// A long list of empty texts brings no text but a value per item at every use: those count too.
TEST(SettingRefs, ValuesBroughtInAreBoundedEvenWhenEmpty) {
  World t;
  std::string list = "[";
  // The first item gets no comma before it; the rest do, which gives 99,000 empty texts.
  for (int i = 0; i < 99'000; ++i) list += i ? ", \"\"" : "\"\"";
  t.world.settings().Set("empty", list + "]");
  // Left open after "repeat: " so that each build below can add its own count and the closing
  // brace.
  const std::string scene =
      "templates:\n  Row:\n    name: R\n    components: "
      "[{type: Priced, names: \"${setting:empty}\"}]\n"
      "objects:\n  - {template: Row, repeat: ";
  // Three uses make 297,000 values, well under the limit of 2,000,000, which shows that the list
  // itself is acceptable.
  eng::SceneBuild few =
      eng::BuildSceneFromText(t.world, t.world.settings(), scene + "3}\n", "few.yaml");
  EXPECT_TRUE(few.ok) << few.error;
  // Thirty uses make 2,970,000 values, past the limit, though they add no characters of text.
  eng::SceneBuild many =
      eng::BuildSceneFromText(t.world, t.world.settings(), scene + "30}\n", "many.yaml");
  EXPECT_FALSE(many.ok);
  EXPECT_THAT(many.error, StartsWith("many.yaml:"));
  EXPECT_THAT(many.error, HasSubstr("settings bring more than 2000000 values into this scene"));
}

// The player: the scenes folder's settings.yaml, then --settings, then `setting` steps.
struct Player {
  support::TempDir dir;
  // Run passes both streams to the player, so a test can read the messages after it returns.
  std::ostringstream out, err;

  // Returns the player's exit code. An empty settings argument means that the file isn't written
  // or passed. Files stay in the folder as long as the Player lives, so a second Run on the same
  // one would still find an earlier settings.yaml.
  int Run(const std::string& sceneSettings, const std::string& fileSettings,
          const std::string& script) {
    dir.Write("build.yaml", "scenes:\n  - {name: S, file: S.yaml}\n");
    dir.Write("S.yaml",
              "objects:\n"
              "  - {name: A, components: [{type: Label, text: \"${setting:a}\"}]}\n"
              "  - {name: B, components: [{type: Label, text: \"${setting:b}\"}]}\n"
              "  - {name: C, components: [{type: Label, text: \"${setting:c}\"}]}\n");
    if (!sceneSettings.empty()) dir.Write("settings.yaml", sceneSettings);
    runner::Options o;
    o.headless = true;
    o.quiet = true;
    o.scenesDir = dir.File("");
    // SQLite's name for a database in memory, so the run leaves no store file behind.
    o.store = ":memory:";
    if (!fileSettings.empty()) o.settings = dir.Write("more.yaml", fileSettings);
    // The script is handed over as text under this name; no such file is written.
    o.script = "t.play";
    o.scriptText = script;
    return runner::Runner(o, out, err).Run();
  }
};

TEST(SettingRefs, ThePlayerReadsTheScenesFileThenTheSettingsFileThenTheScript) {
  Player p;
  // Key a is only in the scenes file, while b and c are replaced by the second file. The script's
  // value for c shows after "load 0", because the label on screen was resolved earlier, and it
  // still holds after "restart".
  EXPECT_EQ(p.Run("a: scenes\nb: scenes\nc: scenes\n", "b: file\nc: file\n",
                  "expect field A Label text \"scenes\"\n"
                  "expect field B Label text \"file\"\n"
                  "expect field C Label text \"file\"\n"
                  "setting c script\nload 0\n"
                  "expect field C Label text \"script\"\n"
                  "restart\n"
                  "expect field A Label text \"scenes\"\n"
                  "expect field B Label text \"file\"\n"
                  "expect field C Label text \"script\"\n"),
            runner::kExitOk)
      << p.err.str();
}

TEST(SettingRefs, WithoutTheScenesFileAReferenceIsALoadError) {
  Player p;
  // Keys a and b are set, so the reference to c is the one left to fail.
  EXPECT_EQ(p.Run("", "a: file\nb: file\n", ""), runner::kExitUsage);
  EXPECT_THAT(p.err.str(), HasSubstr("S.yaml:4: object 'C' component 'Label' field 'text': setting "
                                     "'c' is not set"));
}

TEST(SettingRefs, ABrokenScenesFileStopsThePlayerNamingItsLine) {
  Player p;
  // The list opened on the second line is never closed, so the file can't be parsed.
  EXPECT_EQ(p.Run("a: x\nb: [1\n", "", ""), runner::kExitUsage);
  EXPECT_THAT(p.err.str(), HasSubstr(p.dir.File("settings.yaml") + ":"));
}

}  // namespace
}  // namespace refs
