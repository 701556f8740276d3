// Lines written for a script (the window's recording) read back as the steps they were made from.
#include <gtest/gtest.h>

#include <stdexcept>

#include "player/runner/Script.h"
#include "player/runner/StepLine.h"
#include "player/runner/Steps.h"

namespace {

TEST(StepLine, WordsReadBackUnchanged) {
  const std::vector<std::string> words[] = {
      {"Canvas/Panel/Play"},
      {"Canvas/Level 1/Go"},        // a blank
      {"Canvas/\"Quoted\"\\Back"},  // quotes and a backslash
      {"#Hash"},
      {"[List]"},
      {"{Map}"},
      {""},  // what would start a comment, list or mapping
  };
  for (const auto& w : words) {
    const std::string line = runner::StepLine("click", w);
    std::vector<runner::Token> tokens;
    ASSERT_EQ(runner::Tokenize(line, tokens), "") << line;
    ASSERT_EQ(tokens.size(), 2u) << line;
    EXPECT_EQ(tokens[1].text, w[0]) << line;
  }
  EXPECT_EQ(runner::StepLine("key", {"left shift", "down"}), "key \"left shift\" down");
  EXPECT_EQ(runner::StepLine("axis", {"Horizontal", runner::ExactNumber(0.1f)}),
            "axis Horizontal 0.100000001");
}

TEST(StepLine, AStepOutsideTheTableIsAMistake) {
  EXPECT_THROW(runner::StepLine("clik", {"A"}), std::logic_error);
  EXPECT_THROW(runner::StepLine("expect", {"A"}), std::logic_error);  // a group, not a step
}

}  // namespace
