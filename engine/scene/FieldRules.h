// Checks of the rules declared on fields at registration (required, minimum count, range, index
// into a list), run by the scene loader over every built component before anything of the scene
// starts. Reads the built components only, so it does not care how the file was parsed.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Component;

struct RuleSubject {
  const Component* component = nullptr;
  std::string objectPath;
  int line = 0;  // of the component, for fields the file leaves out
  // The line of a field written in the file, 0 when it is not there.
  std::function<int(const std::string& field)> fieldLine;
};

// Every broken rule, one line each: "file:line: object 'path' component 'Class' field 'name':
// what is wrong". Empty when the scene holds what its classes require.
std::vector<std::string> CheckFieldRules(const std::string& file,
                                         const std::vector<RuleSubject>& subjects);

}  // namespace eng
