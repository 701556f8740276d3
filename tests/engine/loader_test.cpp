// Scene files that must be refused: every kind of error names the file, the line and where in
// the scene it is, and a refused scene leaves the running one as it was.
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

// One row of the table: a label for the test name, the scene text and a part of the message it
// must be refused with. `error` is matched as a substring, so a row may give as little as the line
// number.
struct BadScene {
  const char* what;
  std::string yaml;
  std::string error;  // after "bad.yaml:"
};
// Test names show the case, not the bytes of the scene.
void PrintTo(const BadScene& c, std::ostream* os) {
  *os << c.what;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Each level adds a name line and a children line, indented two spaces more than the level before,
// and Leaf closes the chain. DeepChildren(1) gives '- name: N0', '  children:' and '  - name:
// Leaf' below the 'objects:' line.
std::string DeepChildren(int levels) {
  std::string y = "objects:\n";
  std::string indent;
  for (int i = 0; i < levels; ++i) {
    y += indent + "- name: N" + std::to_string(i) + "\n" + indent + "  children:\n";
    indent += "  ";
  }
  return y + indent + "- name: Leaf\n";
}

const BadScene kBad[] = {
    {"yaml syntax", "objects:\n  - name: A\n    components: [{type: Probe\n", "4: "},
    {"duplicate key", "objects:\n  - name: A\n    name: B\n", "3: duplicate key 'name'"},
    {"unknown scene key", "objects: []\nobjetcs: []\n", "2: unknown key 'objetcs'"},
    {"unknown object key", "objects:\n  - name: A\n    colour: red\n",
     "3: object 'A': unknown key 'colour'"},
    {"unknown class", "objects:\n  - name: A\n    components:\n      - type: Prob\n",
     "4: object 'A': unknown component type 'Prob'"},
    {"unknown field",
     "objects:\n  - name: A\n    children:\n      - name: B\n        components:\n"
     "          - {type: Probe, lable: x}\n",
     "6: object 'A/B' component 'Probe': unknown field 'lable'"},
    {"wrong value type",
     "objects:\n  - name: A\n    components:\n      - type: Probe\n        wait: soon\n",
     "5: object 'A' component 'Probe' field 'wait': expected a number, found 'soon'"},
    {"wrong object flag", "objects:\n  - name: A\n    active: maybe\n",
     "2: object 'A': expected true or false, found 'maybe'"},
    {"reference to nothing",
     "objects:\n  - name: A\n    components:\n      - type: Probe\n        other: A/Nobody\n",
     "5: object 'A' component 'Probe' field 'other': no object at path 'A/Nobody'"},
    {"component reference without the component",
     "objects:\n  - name: A\n  - name: B\n    components:\n      - type: Button\n        "
     "onClick: [{target: A, op: Ping}]\n",
     "6: object 'B' component 'Button' field 'onClick': binding 0: no component of 'A' has the "
     "operation 'Ping'"},
    {"binding to an unknown operation",
     "objects:\n  - name: A\n    components:\n      - type: Probe\n      - type: Button\n"
     "        onClick: [{target: A, component: Probe, op: Pnig}]\n",
     "6: object 'A' component 'Button' field 'onClick': binding 0: 'A' has no Probe with the "
     "operation 'Pnig'"},
    {"wrong argument kind",
     "objects:\n  - name: A\n    components:\n      - type: Button\n"
     "        onClick: [{target: A, op: SetActive, arg: 3}]\n",
     "5: object 'A' component 'Button' field 'onClick': binding 0: SetActive: expected true or "
     "false"},
    {"argument to an operation that takes none",
     "objects:\n  - name: A\n    components:\n      - type: Probe\n      - type: Button\n"
     "        onClick: [{target: A, op: Ping, arg: 1}]\n",
     "6: object 'A' component 'Button' field 'onClick': binding 0: Ping: the operation takes no "
     "argument"},
    {"unknown template", "objects:\n  - template: Row\n", "2: unknown template 'Row'"},
    {"template that contains itself",
     "templates:\n  Row:\n    name: R\n    children: [{template: Row}]\nobjects:\n  - template: "
     "Row\n",
     ": template 'Row' contains itself"},
    {"template error inside an instance",
     "templates:\n  Row:\n    name: R${index}\n    components:\n      - type: Probe\n"
     "        wait: x${index}\n"
     "objects:\n  - {template: Row, repeat: 2}\n",
     "8: object 'R0' component 'Probe' field 'wait': expected a number, found 'x0'"},
    {"bad repeat count",
     "templates:\n  Row: {name: R}\nobjects:\n  - {template: Row, repeat: lots}\n",
     "4: 'repeat' is a count"},
    {"unknown instance key",
     "templates:\n  Row: {name: R}\nobjects:\n  - {template: Row, colour: 1}\n",
     "4: unknown key 'colour' on a template instance"},
    {"object without a name", "objects:\n  - tag: Player\n", "2: an object needs a 'name'"},
    {"too deep children", DeepChildren(70), "64: nested more than 64 levels deep"},
    {"too deep flow", "objects: " + Repeat("[", 100000) + Repeat("]", 100000) + "\n",
     "1: nested more than 64 levels deep"},
    {"deep flow after a quote in a plain scalar",
     "objects: [a'b, " + Repeat("[", 100000) + Repeat("]", 100000) + "]\n", "1: "},
    {"deep flow after a hash in a plain scalar",
     "objects: [a#b, " + Repeat("{x: ", 100000) + Repeat("}", 100000) + "]\n", "1: "},
    {"unclosed deep flow", "objects: " + Repeat("[", 100000) + "\n", "1: "},
    {"not a mapping", "- just\n- a list\n", "1: a scene is a mapping"},
    {"empty file", "", "0: a scene is a mapping with 'objects'"},
};

class RefusedScene : public testing::TestWithParam<BadScene> {};

// The text goes through both entry points: built directly from memory, then written to disk and
// loaded by the running world. The first checks the result object, the second the log and the
// scene that must survive.
TEST_P(RefusedScene, NamesFileLineAndPlaceAndKeepsThePreviousScene) {
  const BadScene& c = GetParam();
  TestWorld t;
  ASSERT_TRUE(t.Load("Good", "objects: [{name: Keep, components: [{type: Probe}]}]"));
  t.Frames(1);
  // Discards the notes of the good scene, so that the check at the end sees just what the refused
  // one caused.
  t.Notes();

  eng::SceneBuild b = eng::BuildSceneFromText(t.world, t.world.settings(), c.yaml, "bad.yaml");
  EXPECT_FALSE(b.ok);
  EXPECT_TRUE(b.roots.empty());
  EXPECT_THAT(b.error, StartsWith("bad.yaml:"));
  EXPECT_THAT(b.error, HasSubstr(c.error));

  // From disk the message carries the full path, which is why the log is searched for path and not
  // for the bare name.
  std::string path = t.dir.Write("bad.yaml", c.yaml);
  EXPECT_FALSE(t.world.LoadSceneNow(path));
  EXPECT_TRUE(t.Logged(path + ":", eng::Log::Kind::Error));
  EXPECT_EQ(t.world.activeSceneName(), "Good");
  EXPECT_NE(t.world.Find("Keep"), nullptr);
  // One more frame gives starts and updates of wrongly kept objects a chance to be recorded.
  t.Frames(1);
  EXPECT_TRUE(t.Notes().empty()) << "nothing of the refused scene woke, nothing old was touched";
}

// gtest needs distinct names within a suite, so each row's `what` has to differ from the others.
INSTANTIATE_TEST_SUITE_P(Errors, RefusedScene, testing::ValuesIn(kBad), support::ByWhat());

// Menu comes first yet refers to rows made after it, so references are resolved once the objects
// of the scene exist. The three rows get index 0 to 2, which fills the name, the label and the
// numeric wait.
TEST(Loader, AcceptedSceneBuildsTemplatesReferencesAndBindings) {
  TestWorld t;
  ASSERT_TRUE(t.Load("Ok", R"(
name: Fine
templates:
  Row:
    name: "Row ${index}"
    components:
      - type: Probe
        label: "r${index}"
        wait: ${index}
objects:
  - name: Menu
    components:
      - {type: Probe, other: "Row 2"}
      - type: Button
        onClick:
          - {target: Menu, component: Probe, op: Ping}
          - {target: "Row 1", op: SetActive, arg: false}
  - {template: Row, repeat: 3, position: [1, 0, 0], offset: [10, 0, 0]}
)"));
  // The scene's own name wins over the one passed to Load.
  EXPECT_EQ(t.world.activeSceneName(), "Fine");
  EXPECT_EQ(t.P("Menu").other.get(), &t.Obj("Row 2"));
  EXPECT_DOUBLE_EQ(t.P("Row 2").wait, 2.0);
  EXPECT_EQ(t.P("Row 2").label, "r2");
  // Each copy is moved by the offset times its index: 1 + 2 * 10 = 21.
  EXPECT_FLOAT_EQ(t.Obj("Row 2").transform().position().x, 21.0f);
  t.Frames(1);
  t.Notes();
  // Bindings run in the order listed: Menu is pinged, then Row 1 is deactivated, which its probe
  // records under its label r1.
  t.Obj("Menu").GetComponent<eng::Button>()->Click();
  EXPECT_THAT(t.Notes(), testing::ElementsAre("Menu ping 1", "r1 disable"));
}

}  // namespace
}  // namespace probe
