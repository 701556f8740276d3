// A JSON Schema of the scene format, made from the registry itself, so that an editor's YAML
// support completes class, field and operation names and marks mistakes as they are typed. The
// loader stays the judge; the schema never refuses a scene the loader takes.
#pragma once

#include <string>

namespace eng {

class Registry;

std::string SceneSchema(const Registry& registry);

}  // namespace eng
