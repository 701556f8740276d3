// The step table: every step of the script language is one entry with its name, usage, the
// parsing of its arguments into a Step and its action. The parser, the runner and the step
// reference in docs/scripts.md all come from this one table.
#pragma once

#include <limits>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "player/runner/Script.h"

namespace eng {
class Registry;
struct ClassInfo;
}  // namespace eng

namespace runner {

class Runner;

// The arguments of one line (the words after the step name) and checks that fill in the Step.
// Each check returns an error text, empty on success.
class StepArgs {
 public:
  StepArgs(std::vector<Token> args, const StepDef& def, const eng::Registry* registry, Step& step,
           std::set<std::string>* remembered = nullptr)
      : args_(std::move(args)),
        def_(def),
        registry_(registry),
        step_(step),
        remembered_(remembered) {}

  Step& step() { return step_; }
  const eng::Registry* registry() const { return registry_; }
  std::size_t size() const { return args_.size(); }
  const std::string& text(std::size_t i) const { return args_[i].text; }
  const Token& token(std::size_t i) const { return args_[i]; }

  std::string Usage() const;
  bool Count(std::size_t min, std::size_t max) const {
    return args_.size() >= min && args_.size() <= max;
  }
  std::string Number(std::size_t i, double min = -std::numeric_limits<double>::infinity(),
                     double max = std::numeric_limits<double>::infinity());
  std::string Float(std::size_t i);  // a number that also fits a float
  std::string Whole(std::size_t i, long long min, long long max, const char* what);
  std::string Bool(std::size_t i, const char* yes, const char* no);
  std::string KeyValueAt(std::size_t i);
  std::string Class(const std::string& name, const eng::ClassInfo*& out) const;
  std::string Static(const std::string& name) const;
  std::string Field();  // path, class, field from the first three words, checked
  std::string ExpectedValue(std::size_t i);
  // A value source from word `at` on: `<path> <Component> <field>` (3 words) or a class-level
  // variable (1 word); `words` is how many it may take.
  std::string Source(std::size_t at, std::size_t words);
  // Names given to `remember` so far in the script (a check of a name never remembered is refused).
  void Remember(const std::string& name) {
    if (remembered_) remembered_->insert(name);
  }
  bool Remembered(const std::string& name) const {
    return !remembered_ || remembered_->count(name) != 0;
  }

 private:
  std::vector<Token> args_;
  const StepDef& def_;
  const eng::Registry* registry_;
  Step& step_;
  std::set<std::string>* remembered_;
};

struct StepDef {
  std::string_view name;   // "wait", or "expect text" for an expectation
  std::string_view usage;  // as docs/scripts.md lists it
  std::string (*parse)(StepArgs& args);
  bool (*run)(Runner& runner, const Step& step);
};

std::span<const StepDef> StepTable();
// The definition a line's first words name: `expect` takes the next word too. Sets `words` to
// the number of words the name used.
const StepDef* FindStep(const std::vector<Token>& tokens, std::size_t& words);

}  // namespace runner
