// Editing a running scene's fields as a scene file writes them, and writing an edit back into
// the file at the line that holds it. The inspector edits through these; they know no window, so
// they are tested headless.
#pragma once

#include <string>

namespace eng {
class World;
class Component;
class SceneObject;
struct FieldInfo;
}  // namespace eng

namespace runner {

// The field's value as a scene file writes it (texts quoted so that YAML reads them back).
std::string FieldText(const eng::Component& c, const eng::FieldInfo& f);

// Reads `text` as a scene file's value (references are paths from the scene root) and sets the
// field. Returns an error text, empty on success; on error the field keeps its value.
std::string EditField(eng::World& world, eng::Component& c, const eng::FieldInfo& f,
                      const std::string& text);

// Writes the field's current value into the scene file where the component is written, changing
// that one line (or adding one, when the field was left out) and keeping every comment and the
// layout. Refused, with the reason, when the object comes from a template or an included file,
// or the value spans lines. Returns an error text, empty on success.
std::string WriteFieldBack(const std::string& file, const eng::SceneObject& o,
                           const eng::Component& c, const eng::FieldInfo& f);

}  // namespace runner
