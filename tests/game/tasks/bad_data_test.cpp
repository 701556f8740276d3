// Bad scene data for the level tasks: refused at load or reported when the behaviour wakes or
// starts, always naming the object and the field; the rest of the scene keeps running.
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "game/tasks/TriggerAction.h"
#include "tests/game/tasks/TasksFixture.h"

namespace taskstest {
namespace {

// One broken scene component and what its report must mention. The component text is YAML in
// one-line form, because it is pasted inside the brackets of a components list.
struct BadCase {
  const char* what;
  const char* component;  // the one bad component, on object "Bad"
  const char* field;
};

// Label and Other are objects the test's scene defines, so a row can fill in the references it is
// not about and leave a single field wrong.
const BadCase kBad[] = {
    {"no lines", "{type: Conversation_Handler, Dialogs: []}", "Dialogs"},
    {"no messages", "{type: TypingText, DlgBar_Text: Label, Dialog: []}", "Dialog"},
    {"no bar", "{type: Cooking_controller, textPanel: Label}", "CookingImg"},
    {"no blinking box", "{type: FoodItem}", "FoodBox"},
    {"no route", "{type: TrafficCar, waypoints: []}", "waypoints"},
    {"no bike camera", "{type: BikePlayerHandler, pizzaBoy: Label, pizzaGirl: Label}", "bikeCam"},
    {"no bubble", "{type: TriggerAction, Isspeaking: true, speakdialog: [hi]}", "textPanel"},
    {"remark index below the list",
     "{type: TriggerAction, Isspeaking: true, textPanel: Other, n: -2, speakdialog: [hi]}", "n"},
};

class BadDataTest : public TasksTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadDataTest, IsReportedWithObjectAndFieldAndTheSceneRuns) {
  const BadCase& c = GetParam();
  const std::string path = dir.Write(
      "bad.yaml", std::string("name: Bad\nobjects:\n"
                              "  - {name: Label, components: [{type: Label}]}\n"
                              "  - {name: Other, components: [{type: Label, text: fine}]}\n"
                              "  - {name: Bad, components: [") +
                      c.component + "]}\n");
  const bool loaded = world->LoadSceneNow(path);
  // Some rows are refused while the file is read. Then no scene runs, and the load error itself
  // must carry the object and the field.
  if (!loaded) {
    const std::string error = LastError();
    EXPECT_NE(error.find("'Bad'"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
    return;
  }
  Seconds(5.0);
  bool named = false;
  // Both names must stand in the same log line; two lines with one name each would not count.
  for (const auto& l : world->log().lines())
    named |= l.text.find("on 'Bad'") != std::string::npos &&
             l.text.find(std::string("'") + c.field + "'") != std::string::npos;
  EXPECT_TRUE(named) << "no line names 'Bad' and field '" << c.field << "'";
  // Rows with a zone are also fired. Five seconds reach past the remarks due 0.2 and 4.2 seconds
  // after firing, so a bad list index would be used if it were not caught.
  if (auto* zone = Obj("Bad").GetComponent<game::TriggerAction>()) {
    zone->Player_Triggered();
    Seconds(5.0);
  }
  EXPECT_TRUE(Obj("Other").activeInHierarchy());
}

// GoogleTest finds this by argument type and prints the row's description instead of its raw
// bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.what;
}

INSTANTIATE_TEST_SUITE_P(Tasks, BadDataTest, ::testing::ValuesIn(kBad));

}  // namespace
}  // namespace taskstest
