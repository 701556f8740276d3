// Rules declared on fields where a class is registered: a scene that breaks any of them is
// refused with every broken rule named by file, line, object and field, and nothing of it starts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

using testing::HasSubstr;

namespace probe {
namespace {

// A delivery route: where it ends, its stops, the stop it starts from and its speed.
class Route : public eng::Component {
 public:
  eng::ObjectHandle target;
  std::vector<eng::ObjectHandle> stops;
  int first = 0;
  float speed = 1.0f;
  std::string title;
};
// Inherits the route's rules and adds a required component reference.
class Express : public Route {
 public:
  eng::Handle<Probe> guard;
  std::vector<int> skipped;  // indexes into stops
};

void RegisterRuleClasses(eng::Registry& reg) {
  reg.Class<Route>("Route")
      .Field("target", &Route::target)
      .Required()
      .Field("stops", &Route::stops)
      .MinCount(2)
      .Field("first", &Route::first)
      .IndexInto("stops")
      .Field("speed", &Route::speed)
      .Range(0.5, 10)
      .Field("title", &Route::title)
      .Required();
  reg.Class<Express, Route>("Express")
      .Field("guard", &Express::guard)
      .Required()
      .Field("skipped", &Express::skipped)
      .IndexInto("stops");
}

class FieldRules : public testing::Test {
 protected:
  FieldRules() { RegisterRuleClasses(tw.reg); }
  TestWorld tw;
};

// Objects every case may point at; the case's component goes on "R" (line 4).
const char* kHead =
    "objects:\n"
    "  - {name: A, components: [{type: Probe}]}\n"
    "  - name: R\n"
    "    components:\n";

struct RuleCase {
  const char* what;
  std::string component;              // lines from 5 on
  std::vector<std::string> problems;  // each after "rules.yaml:"
};

const RuleCase kCases[] = {
    {"missing reference",
     "      - {type: Route, stops: [A, A], title: t}\n",
     {"5: object 'R' component 'Route' field 'target': is required and names no object"}},
    {"list too short",
     "      - type: Route\n        target: A\n        title: t\n        stops: [A]\n",
     {"8: object 'R' component 'Route' field 'stops': needs 2 entries, has 1"}},
    {"unset list entry",
     "      - {type: Route, target: A, title: t, stops: [A, ~]}\n",
     {"5: object 'R' component 'Route' field 'stops': entry 1 names no object"}},
    {"index past the list",
     "      - type: Route\n        target: A\n        title: t\n        stops: [A, A]\n"
     "        first: 2\n",
     {"9: object 'R' component 'Route' field 'first': 2 is not an index into 'stops' (2 entries)"}},
    {"number out of range",
     "      - type: Route\n        target: A\n        title: t\n        stops: [A, A]\n"
     "        speed: 12\n",
     {"9: object 'R' component 'Route' field 'speed': 12 is outside 0.5 to 10"}},
    {"empty text",
     "      - {type: Route, target: A, stops: [A, A]}\n",
     {"5: object 'R' component 'Route' field 'title': is required and is empty"}},
    {"derived class: own and inherited rules, all at once",
     "      - type: Express\n        stops: [A]\n        skipped: [0, -1]\n",
     {"5: object 'R' component 'Express' field 'target': is required and names no object",
      "6: object 'R' component 'Express' field 'stops': needs 2 entries, has 1",
      "5: object 'R' component 'Express' field 'title': is required and is empty",
      "5: object 'R' component 'Express' field 'guard': is required and names no object",
      "7: object 'R' component 'Express' field 'skipped': -1 is not an index into 'stops' (1 "
      "entry)"}},
};

TEST_F(FieldRules, ABrokenRuleRefusesTheSceneNamingFileLineObjectAndField) {
  ASSERT_TRUE(tw.Load("before", "objects:\n  - {name: Kept, components: [{type: Probe}]}\n"));
  for (const RuleCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string file = tw.dir.File("rules.yaml");
    EXPECT_FALSE(tw.Load("rules", kHead + c.component));
    const std::string error = tw.world.log().lines().back().text;
    std::size_t lines = 1;
    for (char ch : error) lines += ch == '\n';
    EXPECT_EQ(lines, c.problems.size()) << error;
    for (const std::string& p : c.problems) EXPECT_THAT(error, HasSubstr(file + ":" + p));
    // Nothing of the refused scene was made or woken; the running one is untouched.
    EXPECT_TRUE(tw.Notes("A ").empty());
    ASSERT_EQ(tw.world.roots().size(), 1u);
    EXPECT_EQ(tw.world.roots()[0]->name(), "Kept");
  }
}

TEST_F(FieldRules, ASceneThatHoldsWhatItsClassesRequireLoads) {
  ASSERT_TRUE(tw.Load("ok", std::string(kHead) +
                                "      - type: Express\n        target: A\n        title: t\n"
                                "        stops: [A, A]\n        first: 1\n        speed: 0.5\n"
                                "        guard: A\n        skipped: [0, 1]\n"));
  EXPECT_EQ(tw.Obj("R").GetComponent<Express>()->first, 1);
}

// Copies of a template have no lines of their own; their errors point at the instance.
TEST_F(FieldRules, TemplateCopiesAreNamedByTheirInstance) {
  EXPECT_FALSE(tw.Load("tpl",
                       "templates:\n"
                       "  Stop:\n"
                       "    name: \"S${index}\"\n"
                       "    components: [{type: Route, title: t, stops: [S0, S0]}]\n"
                       "objects:\n"
                       "  - {template: Stop, repeat: 2}\n"));
  const std::string error = tw.world.log().lines().back().text;
  EXPECT_THAT(error, HasSubstr(":6: object 'S0' component 'Route' field 'target'"));
  EXPECT_THAT(error, HasSubstr(":6: object 'S1' component 'Route' field 'target'"));
}

// A rule the field's type cannot hold is refused when the class is registered.
TEST(FieldRuleRegistration, ARuleThatDoesNotFitTheFieldIsAMistake) {
  struct Wrong : eng::Component {
    bool flag = false;
    int count = 0;
    std::string text;
  };
  struct Case {
    const char* what;
    std::function<void(eng::ClassBuilder<Wrong>&)> declare;
  };
  const Case cases[] = {
      {"required flag", [](auto& b) { b.Field("flag", &Wrong::flag).Required(); }},
      {"count of a number", [](auto& b) { b.Field("count", &Wrong::count).MinCount(1); }},
      {"range of a text", [](auto& b) { b.Field("text", &Wrong::text).Range(0, 1); }},
      {"index as a text", [](auto& b) { b.Field("text", &Wrong::text).IndexInto("count"); }},
      {"rule before any field", [](auto& b) { b.Required(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Registry reg;
    auto builder = reg.Class<Wrong>("Wrong");
    EXPECT_THROW(c.declare(builder), std::logic_error);
  }
}

}  // namespace
}  // namespace probe
