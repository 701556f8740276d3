/*
 * Changes a field of a component in a running scene and writes the new value back into the scene's
 * YAML file, checking both sides. Edit writes a scene to a temporary file, starts a runner on it
 * and runs one frame; its Set() first edits the live component and then has the file updated from
 * it. The tests compare the file line by line, because a write-back may touch just the line of its
 * field and must keep comments and layout. Where the value cannot be found on one line of the
 * object, the write-back must refuse with a reason.
 */
#include "player/runner/FieldEdit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "player/runner/Fixtures.h"
#include "player/runner/Runner.h"
#include "tests/support/Support.h"

using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> LinesOf(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// A scene of its own, played by a runner, edited and written back.
struct Edit {
  explicit Edit(const std::string& text) {
    file = dir.File("edited.yaml");
    std::ofstream(file, std::ios::trunc) << text;
    runner::Options o;
    o.headless = true;
    o.quiet = true;
    o.scenesDir = FD_SOURCE_DIR "/scenes";
    o.sceneFile = file;
    o.store = ":memory:";
    o.runSeconds = 60;
    r = std::make_unique<runner::Runner>(o, out, err);
    EXPECT_TRUE(r->Start());
    // One frame runs first, so edits meet a scene that has already started.
    r->Advance();
  }
  eng::World& world() const { return *r->world(); }
  // Edits a field in the running scene, then writes it back; returns the write-back's error.
  std::string Set(const std::string& path, const std::string& cls, const std::string& field,
                  const std::string& value, int nth = 0) {
    eng::SceneObject* o = world().FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    eng::Component* c = nullptr;
    // nth-- is reached only when the class matches, so it counts components of that class alone.
    // For the second Label nth is 1: the first Label lowers it to 0, the second matches and leaves
    // -1, and later ones no longer match.
    for (auto& comp : o->components())
      if (comp->classInfo()->name == cls && nth-- == 0) c = comp.get();
    EXPECT_NE(c, nullptr) << cls;
    const eng::FieldInfo* f = c->classInfo()->FindField(field);
    EXPECT_EQ(runner::EditField(world(), *c, *f, value), "");
    // No value is passed: what goes into the file is taken from the component, so the live edit
    // has to come first.
    return runner::WriteFieldBack(file, *o, *c, *f);
  }

  support::TempDir dir;
  std::string file;
  std::ostringstream out, err;
  // Declared last and so destroyed first, while the streams it was given and the folder with its
  // scene still exist.
  std::unique_ptr<runner::Runner> r;
};

const char* kCounter =
    "# A counter to edit.\n"
    "objects:\n"
    "  - name: Canvas\n"
    "    children:\n"
    "      - name: Button\n"
    "        components:\n"
    "          - type: Button\n"
    "            onClick:\n"
    "              - {target: Counter, component: FixtureCounter, op: Increment}\n"
    "      - name: Label\n"
    "        components:\n"
    "          - type: Label\n"
    "            text: \"Count\"   # what it shows\n"
    "          - {type: Label, text: Second, fontSize: 12}\n"
    "  - name: Counter\n"
    "    components:\n"
    "      - type: FixtureCounter\n"
    "        key: fixture.count\n";

TEST(FieldEdit, AnEditChangesWhatTheNextFrameDoesAndItsWriteBackOnlyItsLine) {
  Edit e(kCounter);
  const std::vector<std::string> before = LinesOf(e.file);
  EXPECT_EQ(e.Set("Counter", "FixtureCounter", "key", "\"edited.count\""), "");
  eng::Button* button = e.world().FindPath("Canvas/Button")->GetComponent<eng::Button>();
  // The press makes the counter count under the edited key, which shows that the running component
  // uses the new value and not just the file.
  button->onClick.Invoke(*button, "onClick");
  e.r->Advance();
  EXPECT_EQ(e.world().store().GetInt("edited.count", 0), 1);

  std::vector<std::string> after = LinesOf(e.file);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i)
    if (i != 17) {
      EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
    }
  EXPECT_EQ(after[17], "        key: \"edited.count\"");
}

TEST(FieldEdit, WriteBackKeepsCommentsAndLayoutInEveryStyle) {
  struct Case {
    const char* what;
    const char* cls;
    const char* field;
    const char* value;
    int nth;
    int line;  // the line that changes, or the one added after `type` when left out
    const char* expected;
    bool added;
  };
  const Case cases[] = {
      {"a block value with a comment", "Label", "text", "\"Say \\\"hi\\\"\"", 0, 13,
       "            text: \"Say \\\"hi\\\"\"   # what it shows", false},
      {"a value in a one-line mapping", "Label", "fontSize", "30", 1, 14,
       "          - {type: Label, text: Second, fontSize: 30}", false},
      {"a left-out field in a block", "Label", "fontSize", "22", 0, 13, "            fontSize: 22",
       true},
      {"a left-out field in a one-line mapping", "Label", "color", "[1, 0, 0, 1]", 1, 14,
       "          - {type: Label, text: Second, fontSize: 12, color: [1, 0, 0, 1]}", false},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so the line numbers hold whatever the case before it
    // wrote.
    Edit e(kCounter);
    const std::vector<std::string> before = LinesOf(e.file);
    EXPECT_EQ(e.Set("Canvas/Label", c.cls, c.field, c.value, c.nth), "") << c.what;
    const std::vector<std::string> after = LinesOf(e.file);
    ASSERT_EQ(after.size(), before.size() + (c.added ? 1 : 0)) << c.what;
    EXPECT_EQ(after[static_cast<std::size_t>(c.line - 1)], c.expected) << c.what;
    // The scene still loads, with the value written.
    EXPECT_EQ(e.r->world()->LoadSceneNow(e.file), true) << c.what;
  }
}

// Sign's text is written in the template, not on the object that uses it, and Board's value starts
// on the line below its key. Set() still edits both in the running scene; what is refused is the
// write to the file.
TEST(FieldEdit, WriteBackRefusesWhatTheFileDoesNotHoldOnOneLine) {
  Edit e(
      "templates:\n"
      "  Sign:\n"
      "    name: Sign\n"
      "    components: [{type: Label, text: T}]\n"
      "objects:\n"
      "  - {template: Sign}\n"
      "  - name: Board\n"
      "    components:\n"
      "      - type: Label\n"
      "        text:\n"
      "          \"on the next line\"\n");
  EXPECT_THAT(e.Set("Sign", "Label", "text", "x"), HasSubstr("template 'Sign'"));
  EXPECT_THAT(e.Set("Board", "Label", "text", "x"), HasSubstr("spans lines"));
  EXPECT_EQ(LinesOf(e.file).size(), 11u);
}

}  // namespace
