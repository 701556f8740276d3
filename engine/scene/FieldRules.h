// Checks of the rules declared on fields at registration (required, minimum count, range, index
// into a list), run by the scene loader over every built component before anything of the scene
// starts. Reads the built components only, so it does not care how the file was parsed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;

// One built component and where it stands in the file; borrowed for the length of one check, so
// a scene's worth of components never needs copies of their paths.
struct RuleSubject {
  const Component* component = nullptr;
  std::string_view objectPath;
  int line = 0;  // of the component, for fields the file leaves out
  // The line of a field written in the file, 0 when it is not there.
  std::function<int(const std::string& field)> fieldLine;
};

// Reports every broken rule of the subject, each with the line it stands on and "object 'path'
// component 'Class' field 'name': what is wrong". Reports nothing when it holds what its class
// requires.
void CheckFieldRules(const RuleSubject& subject,
                     const std::function<void(int line, const std::string& message)>& report);

}  // namespace eng
