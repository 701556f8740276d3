// Writing script lines, for tools that make scripts (the window's recorder): a step named in the
// step table with its words, quoted where the tokenizer needs it, so what is written reads back
// as the same step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runner {

// A word as a script writes it: as it is, or in double quotes (with \" and \\) when it is empty
// or holds what would end or change a plain word (a blank, a quote, a backslash, '#', '[', '{').
std::string ScriptWord(const std::string& word);

// "name word word ...". The step must be in the step table and the words must read back
// unchanged; either failing is the caller's mistake (std::logic_error).
std::string StepLine(std::string_view name, const std::vector<std::string>& words);

// A number written so it reads back as the same float.
std::string ExactNumber(float v);

}  // namespace runner
