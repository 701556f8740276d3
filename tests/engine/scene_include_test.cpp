// Scenes built from shared template files and templates that refer to their own parts: an
// include's errors name both files and lines, cycles and runaway nesting are refused, and a
// relative reference means the same part of every instance wherever it is placed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneLoader.h"
#include "engine/ui/Ui.h"
#include "tests/support/TestWorld.h"

using testing::HasSubstr;
using testing::StartsWith;

namespace probe {
namespace {

// A person with a seat; the probe points at its own seat, the button at the room's lamp.
constexpr const char* kPeople = R"(templates:
  Person:
    name: "Person ${who}"
    components:
      - {type: Probe, label: "${who}", other: ./Seat}
      - type: Button
        onClick: [{target: ../Lamp, component: Probe, op: Ping}]
    children:
      - name: Seat
)";

// The include is written relative to this file's own folder: both files sit in templates/, so
// plain people.yaml is enough even though the scene reaches this file as templates/rooms.yaml.
// Person is given no `with` of its own, so the `who` passed to Room has to carry through to it.
constexpr const char* kRooms = R"(include: people.yaml
templates:
  Room:
    name: Room
    children:
      - name: Lamp
        components: [{type: Probe, label: "lamp ${who}"}]
      - {template: Person}
)";

// People.yaml reaches the scene twice, directly and through rooms.yaml, and that must not count as
// defining Person twice.
TEST(SceneInclude, SharedTemplatesWorkUnderAnyParent) {
  TestWorld t;
  t.dir.Write("templates/people.yaml", kPeople);
  t.dir.Write("templates/rooms.yaml", kRooms);
  // The same templates placed at the root, one level down and two levels down.
  ASSERT_TRUE(t.Load("House", R"(include: [templates/rooms.yaml, templates/people.yaml]
objects:
  - {template: Room, name: Attic, with: {who: a}}
  - name: Floor
    children:
      - {template: Room, name: Kitchen, with: {who: k}}
      - name: Wing
        children:
          - {template: Room, with: {who: w}}
)"));
  // Paths and `who` values pair up by index. The first two rooms override the template's name; the
  // third does not, so it keeps the name Room from the template.
  const char* rooms[] = {"Attic", "Floor/Kitchen", "Floor/Wing/Room"};
  const char* who[] = {"a", "k", "w"};
  for (int i = 0; i < 3; ++i) {
    const std::string room = rooms[i];
    const std::string person = room + "/Person " + who[i];
    SCOPED_TRACE(person);
    // Comparing addresses shows that ./Seat found the seat of this very instance; a check by name
    // would also pass with another room's Seat.
    EXPECT_EQ(t.P(person).other.get(), &t.Obj(person + "/Seat"));
    // Let the probes wake and start first, then drain their notes, so that the click's effect is
    // all that is left to compare below.
    t.Frames(1);
    t.Notes();
    // From Person, ../Lamp is the lamp beside it in the same room. Exactly one ping with this
    // room's label also proves that the lamps of the other two rooms stayed silent.
    t.Obj(person).GetComponent<eng::Button>()->Click();
    EXPECT_THAT(t.Notes(),
                testing::ElementsAre(testing::StartsWith("lamp " + std::string(who[i]) + " ping")));
  }
}

// A path starts at the object that holds the component: `.` is that object, `..` its parent, and a
// name steps down to a child.
TEST(SceneInclude, RelativeReferencesClimbAndName) {
  TestWorld t;
  ASSERT_TRUE(t.Load("Rel", R"(objects:
  - name: A
    components: [{type: Probe, other: ., spawn: ./B/C}]
    children:
      - name: B
        children:
          - name: C
            components: [{type: Probe, other: ../../../D, spawn: ..}]
  - name: D
    components: [{type: Probe, other: ../A/B}]
)")) << t.world.log().lines().back().text;
  EXPECT_EQ(t.P("A").other.get(), &t.Obj("A"));
  EXPECT_EQ(t.P("A").spawn.get(), &t.Obj("A/B/C"));
  // Three steps up from A/B/C pass B and A and reach the scene root, where D is found. D is
  // written after A, so the reference has to resolve to an object further down the file.
  EXPECT_EQ(t.P("A/B/C").other.get(), &t.Obj("D"));
  EXPECT_EQ(t.P("A/B/C").spawn.get(), &t.Obj("A/B"));
  EXPECT_EQ(t.P("D").other.get(), &t.Obj("A/B"));
}

// One refused scene: the files to write, and the pieces of text its error must contain.
struct BadInclude {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // beside the scene, "scene.yaml" last
  std::vector<std::string> parts;                          // in order; "@" stands for the folder
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadInclude. Without it a failing case would print as raw bytes.
void PrintTo(const BadInclude& c, std::ostream* os) {
  *os << c.what;
}

const BadInclude kBadIncludes[] = {
    {"field error inside an included template",
     {{"templates/people.yaml", kPeople},
      {"scene.yaml",
       "include: templates/people.yaml\nobjects:\n  - name: Hub\n    children:\n"
       "      - {template: Person, with: {who: x}}\n      - name: Lamp\n"}},
     {"@/scene.yaml:5: object 'Hub/Person x' component 'Button' field 'onClick': binding 0: 'Hub/"
      "Lamp' has no Probe with the operation 'Ping' (template 'Person' at @/templates/"
      "people.yaml:7)"}},
    {"error two templates deep",
     {{"templates/people.yaml", kPeople},
      {"templates/rooms.yaml", kRooms},
      {"scene.yaml",
       "include: [templates/rooms.yaml]\nobjects:\n  - {template: Room, with: {who: x}}\n"
       "  - {template: Person, with: {who: \"y/z\"}}\n"}},
     {"@/scene.yaml:4: object 'Person y/z': names cannot contain '/' (template 'Person' at "
      "@/templates/people.yaml:3)"}},
    {"unknown relative reference names the absolute path",
     {{"scene.yaml",
       "objects:\n  - name: A\n    children:\n      - name: B\n"
       "        components: [{type: Probe, other: ../Lable}]\n"}},
     {"@/scene.yaml:5: object 'A/B' component 'Probe' field 'other': no object at path 'A/Lable' "
      "(written '../Lable')"}},
    {"relative reference above the root",
     {{"scene.yaml", "objects:\n  - name: A\n    components: [{type: Probe, other: ../../X}]\n"}},
     {"@/scene.yaml:3: object 'A' component 'Probe' field 'other': '../../X' climbs above the "
      "scene root"}},
    {"rule broken inside an included template",
     {{"t.yaml",
       "templates:\n  Go:\n    name: Go\n    components:\n      - type: BikeCamera\n"
       "        followSpeed: -1\n"},
      {"scene.yaml", "include: t.yaml\nobjects:\n  - {template: Go}\n"}},
     {"@/scene.yaml:3: object 'Go' component 'BikeCamera' field 'followSpeed': -1 is outside 0 to "
      "1000 (template 'Go' at @/t.yaml:6)"}},
    {"cycle",
     {{"a.yaml", "include: b.yaml\n"},
      {"b.yaml", "templates: {}\ninclude: [a.yaml]\n"},
      {"scene.yaml", "include: a.yaml\nobjects: []\n"}},
     {"@/scene.yaml:1: include 'a.yaml': @/a.yaml:1: include 'b.yaml': @/b.yaml:2: include "
      "'a.yaml': the file includes itself"}},
    {"scene including itself",
     {{"scene.yaml", "include: [scene.yaml]\nobjects: []\n"}},
     {"@/scene.yaml:1: include 'scene.yaml': the file includes itself"}},
    {"missing file",
     {{"scene.yaml", "objects: []\ninclude:\n  - nothing.yaml\n"}},
     {"@/scene.yaml:3: include 'nothing.yaml': cannot read the file: "}},
    {"yaml error in an included file",
     {{"t.yaml", "templates:\n  A: {name: A\n"}, {"scene.yaml", "include: t.yaml\nobjects: []\n"}},
     {"@/scene.yaml:1: include 't.yaml': @/t.yaml:"}},
    {"objects in an included file",
     {{"t.yaml", "objects: []\n"}, {"scene.yaml", "include: t.yaml\nobjects: []\n"}},
     {"@/scene.yaml:1: include 't.yaml': @/t.yaml:1: unknown key 'objects' (an included file "
      "holds include and templates)"}},
    {"template defined twice",
     {{"t.yaml", "templates:\n  A: {name: A}\n"},
      {"scene.yaml", "include: t.yaml\ntemplates:\n  A: {name: B}\nobjects: []\n"}},
     {"@/scene.yaml:3: template 'A' is also defined at @/t.yaml:2"}},
    {"include not a file name",
     {{"scene.yaml", "include: {a: b}\nobjects: []\n"}},
     {"@/scene.yaml:1: 'include' is a file or a list of files"}},
};

class RefusedInclude : public testing::TestWithParam<BadInclude> {};

// Builds through BuildScene directly, because its result carries the error text and the roots to
// check.
TEST_P(RefusedInclude, NamesEveryFileAndLine) {
  const BadInclude& c = GetParam();
  TestWorld t;
  std::string scene;
  // Each write replaces the path kept from the one before, so what remains is the last file's
  // path. That is why scene.yaml must come last in a row.
  for (auto& [name, text] : c.files) scene = t.dir.Write(name, text);
  const std::string dir = std::filesystem::path(scene).parent_path().string();
  eng::SceneBuild b = eng::BuildScene(t.world, t.world.settings(), scene);
  EXPECT_FALSE(b.ok);
  EXPECT_TRUE(b.roots.empty());
  // The message opens with the scene's own path even when the fault lies in an included file.
  EXPECT_THAT(b.error, StartsWith(scene + ":"));
  for (std::string part : c.parts) {
    // The search resumes after the inserted folder, not at it. Were the folder's own path to hold
    // an '@', searching from p would replace that one again and never finish.
    for (std::size_t p = part.find('@'); p != std::string::npos; p = part.find('@', p + dir.size()))
      part.replace(p, 1, dir);
    // Matching a substring lets a row leave off text that varies, such as the reason after "cannot
    // read the file: ".
    EXPECT_THAT(b.error, HasSubstr(part));
  }
}

// Each row runs as a test of its own, so covering another error takes only a new row in the table.
INSTANTIATE_TEST_SUITE_P(Errors, RefusedInclude, testing::ValuesIn(kBadIncludes),
                         support::ByWhat());

TEST(SceneInclude, NestingDeeperThanTheLimitIsRefused) {
  TestWorld t;
  // f0 includes f1 and so on up to f19, which includes f20: 21 different files in one chain.
  for (int i = 0; i < 20; ++i)
    t.dir.Write("f" + std::to_string(i) + ".yaml",
                "include: f" + std::to_string(i + 1) + ".yaml\n");
  // The chain ends in a valid file, so neither a cycle nor a missing file can be the reason for
  // the refusal, only the depth.
  t.dir.Write("f20.yaml", "templates: {}\n");
  eng::SceneBuild b = eng::BuildScene(t.world, t.world.settings(),
                                      t.dir.Write("scene.yaml", "include: f0.yaml\nobjects: []\n"));
  EXPECT_THAT(b.error, HasSubstr("includes nested more than 16 deep"));
  // A file reached along two roads is read once, not refused.
  t.dir.Write("left.yaml", "include: shared.yaml\n");
  // The ./ spelling differs from the one in left.yaml on purpose: both must be recognised as the
  // same file, or template S would be refused as defined twice.
  t.dir.Write("right.yaml", "include: ./shared.yaml\n");
  t.dir.Write("shared.yaml", "templates: {S: {name: S}}\n");
  EXPECT_TRUE(t.Load("Diamond", "include: [left.yaml, right.yaml]\nobjects: [{template: S}]\n"));
}

// The scene's budget spans the templates of every file it includes.
TEST(SceneInclude, ExpansionLimitsCountIncludedTemplates) {
  TestWorld t;
  // One Row is itself plus 10000 cells, 10001 objects. Repeated 10000 times that would be about
  // 100 million, though neither repeat passes the limit alone; the 20th row already brings the
  // total to 200020.
  t.dir.Write("rows.yaml",
              "templates:\n  Cell: {name: C, components: [{type: Probe}]}\n"
              "  Row: {name: R, children: [{template: Cell, repeat: 10000}]}\n");
  eng::SceneBuild b = eng::BuildScene(
      t.world, t.world.settings(),
      t.dir.Write("scene.yaml", "include: rows.yaml\nobjects: [{template: Row, repeat: 10000}]\n"));
  EXPECT_THAT(b.error, HasSubstr("more than 200000 objects in one scene"));
}

}  // namespace
}  // namespace probe
