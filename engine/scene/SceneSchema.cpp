/*
 * Builds the text of a JSON Schema for scene files out of the registered classes. SceneSchema
 * collects named definitions and joins them under "$defs"; the helpers return fragments of JSON
 * that point at one another through "$ref", so a definition's name and its references must match
 * exactly. Each class that can be created gets two definitions: a typed one for plain objects, and
 * one for template bodies that checks field names but not values.
 */
#include "engine/scene/SceneSchema.h"

#include <set>
#include <vector>

#include "engine/core/FieldSchema.h"
#include "engine/core/Registry.h"

namespace eng {

namespace {

std::string Join(const std::vector<std::string>& parts, const char* separator = ", ") {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
  return out;
}

std::string Enum(const std::set<std::string>& names) {
  std::vector<std::string> quoted;
  for (const std::string& n : names) quoted.push_back(JsonQuote(n));
  return R"({"enum": [)" + Join(quoted) + "]}";
}

// Walks from the class up through its bases, so inherited operations count as its own; a name
// declared at two levels appears once.
std::set<std::string> OpsOf(const ClassInfo& info) {
  std::set<std::string> out;
  for (const ClassInfo* c = &info; c; c = c->base)
    for (const OpInfo& o : c->ops) out.insert(o.name);
  return out;
}

// Starts from the field's own schema, or {}, which accepts anything, and adds a part for each
// rule. The parts stay separate because two may use the same keyword: a required list with
// minCount 2 gets both minItems 2 and minItems 1, and must meet both.
std::string FieldSchemaOf(const FieldInfo& f) {
  std::vector<std::string> parts = {f.schema ? f.schema() : "{}"};
  const FieldRule& r = f.rule;
  if (r.hasRange) {
    const std::string range =
        R"({"minimum": )" + FormatFloat(r.low) + R"(, "maximum": )" + FormatFloat(r.high) + "}";
    // For a list the bounds apply to its items: 0 to 10 accepts [3, 10] and marks [3, 11]. These
    // keywords judge numbers alone, so a text passes this part.
    parts.push_back(f.kind == FieldValue::Kind::List ? R"({"items": )" + range + "}" : range);
  }
  if (r.minCount > 0)
    parts.push_back(R"({"type": "array", "minItems": )" + std::to_string(r.minCount) + "}");
  if (r.required) {
    // minItems binds just arrays and minLength just strings, so a value of another type is left to
    // the field's own schema.
    parts.push_back(R"({"not": {"type": "null"}})");
    if (f.kind == FieldValue::Kind::List) parts.push_back(R"({"minItems": 1})");
    if (f.kind == FieldValue::Kind::Text) parts.push_back(R"({"minLength": 1})");
  }
  return parts.size() == 1 ? parts.front() : R"({"allOf": [)" + Join(parts) + "]}";
}

// One class's component mapping. In a template body values may hold parameters, replaced
// before the loader reads them, so there only the names are checked.
std::string ClassDef(const ClassInfo& info, bool typed) {
  std::vector<std::string> props = {R"("type": {"const": )" + JsonQuote(info.name) + "}",
                                    R"("enabled": {"type": ["boolean", "string"]})"};
  std::vector<std::string> required;
  for (const FieldInfo* f : info.AllFields()) {
    if (f->computed) continue;  // read back, never written in a scene
    props.push_back(JsonQuote(f->name) + ": " + (typed ? FieldSchemaOf(*f) : "{}"));
    // The not-null part of a field's schema is not consulted when the key is absent, so the
    // mapping itself must also list its required keys.
    if (typed && f->rule.required) required.push_back(JsonQuote(f->name));
  }
  std::string def =
      R"({"type": "object", "additionalProperties": false, "properties": {)" + Join(props) + "}";
  if (!required.empty()) def += R"(, "required": [)" + Join(required) + "]";
  return def + "}";
}

// Picks the definition by the value of type: a class named Door leads to the prefix followed by
// Door.
std::string ComponentDef(const Registry& registry, const std::string& prefix) {
  std::set<std::string> types;
  std::vector<std::string> cases;
  for (const auto& c : registry.classes()) {
    if (!c->create) continue;
    types.insert(c->name);
    cases.push_back(R"({"if": {"properties": {"type": {"const": )" + JsonQuote(c->name) +
                    R"(}}}, "then": {"$ref": "#/$defs/)" + prefix + c->name + R"("}})");
  }
  return R"({"type": "object", "required": ["type"], "properties": {"type": )" + Enum(types) +
         R"(}, "allOf": [)" + Join(cases) + "]}";
}

// SceneObject and SetActive are entered by hand, ahead of the registry loop. Classes without
// create are kept here, so a binding may name a base class; those with no operations, own or
// inherited, are dropped. With component left out, op may be any name in the combined list.
std::string BindingsDef(const Registry& registry) {
  std::set<std::string> classes = {"SceneObject"}, ops = {"SetActive"};
  std::vector<std::string> cases = {
      R"({"if": {"required": ["component"], "properties": {"component": {"const": "SceneObject"}}}, )"
      R"("then": {"properties": {"op": {"const": "SetActive"}}}})"};
  for (const auto& c : registry.classes()) {
    const std::set<std::string> own = OpsOf(*c);
    if (own.empty()) continue;
    classes.insert(c->name);
    ops.insert(own.begin(), own.end());
    // An "if" made of properties alone also holds when the key is absent. Without required, a
    // binding that names no component would match all the cases at once, and its op would have to
    // belong to every class.
    cases.push_back(R"({"if": {"required": ["component"], "properties": {"component": {"const": )" +
                    JsonQuote(c->name) + R"(}}}, "then": {"properties": {"op": )" + Enum(own) +
                    "}}}");
  }
  return R"({"type": ["array", "null"], "items": {"type": "object", "additionalProperties": false, )"
         R"("required": ["target", "op"], "properties": {"target": {"type": "string", "minLength": 1}, )"
         R"("component": )" +
         Enum(classes) + R"(, "op": )" + Enum(ops) +
         R"(, "arg": {"type": ["string", "number", "boolean", "null"]}}, "allOf": [)" +
         Join(cases) + "]}}";
}

// The keys an object and a template instance share; `component` names the component definition
// that this kind of object uses.
std::string ObjectDef(const std::string& component, const std::string& object, bool nameRequired) {
  // Children point back at `object`, so the checking chosen at the top carries down the tree:
  // typed under plain objects, names only under template bodies.
  return std::string(R"({"type": "object", "additionalProperties": false, )") +
         (nameRequired ? R"("required": ["name"], )" : "") +
         R"("properties": {"name": {"$ref": "#/$defs/name"}, "tag": {"$ref": "#/$defs/name"}, )"
         R"("active": {"type": ["boolean", "string"]}, "position": {"$ref": "#/$defs/vec3"}, )"
         R"("rotation": {"$ref": "#/$defs/vec3"}, "scale": {"$ref": "#/$defs/vec3"}, )"
         R"("components": {"type": ["array", "null"], "items": {"$ref": "#/$defs/)" +
         component + R"("}}, "children": {"type": ["array", "null"], "items": {"$ref": "#/$defs/)" +
         object + R"("}}}})";
}

std::string InstanceOrObject(const std::string& object) {
  return R"({"if": {"type": "object", "required": ["template"]}, "then": {"$ref": "#/$defs/instance"}, )"
         R"("else": {"$ref": "#/$defs/)" +
         object + R"("}})";
}

}  // namespace

std::string SceneSchema(const Registry& registry) {
  // Each entry is a whole "name": {...} member with no trailing comma, which Join supplies. The
  // doubled backslashes in the settingRef pattern are JSON escapes; the expression itself has
  // single ones.
  std::vector<std::string> defs = {
      R"("name": {"type": ["string", "number", "boolean"]})",
      R"("path": {"type": ["string", "null"]})",
      R"("vec3": {"type": "array", "items": {"type": ["number", "string"]}, "minItems": 3, "maxItems": 3})",
      R"("settingRef": {"type": "string", "pattern": "^\\$\\{setting:[^}]+\\}$"})",
      R"("bindings": )" + BindingsDef(registry),
      R"("component": )" + ComponentDef(registry, "class."),
      R"("templateComponent": )" + ComponentDef(registry, "templateClass."),
      R"("object": )" + InstanceOrObject("plainObject"),
      R"("plainObject": )" + ObjectDef("component", "object", true),
      R"("templateObject": )" + InstanceOrObject("templateBody"),
      R"("templateBody": )" + ObjectDef("templateComponent", "templateObject", false),
      R"("instance": {"type": "object", "additionalProperties": false, "required": ["template"], )"
      R"("properties": {"template": {"type": "string", "minLength": 1}, )"
      R"("with": {"type": "object", "additionalProperties": {"type": ["string", "number", "boolean", "null"]}}, )"
      R"("repeat": {"type": ["integer", "string"]}, "offset": {"$ref": "#/$defs/vec3"}, )"
      R"("name": {"$ref": "#/$defs/name"}, "tag": {"$ref": "#/$defs/name"}, )"
      R"("active": {"type": ["boolean", "string"]}, "position": {"$ref": "#/$defs/vec3"}, )"
      R"("rotation": {"$ref": "#/$defs/vec3"}, "scale": {"$ref": "#/$defs/vec3"}}})"};
  // Uses the same create test as ComponentDef and the prefixes passed to it above; if either
  // differed, a "$ref" would lead nowhere.
  for (const auto& c : registry.classes()) {
    if (!c->create) continue;
    defs.push_back(JsonQuote("class." + c->name) + ": " + ClassDef(*c, true));
    defs.push_back(JsonQuote("templateClass." + c->name) + ": " + ClassDef(*c, false));
  }
  // The empty "then" leaves a document with objects free to use the other listed keys too. Without
  // objects, minProperties refuses an empty mapping.
  return std::string(R"({"$schema": "https://json-schema.org/draft/2020-12/schema", )") +
         R"("title": "familydays scene file", "type": "object", "additionalProperties": false, )"
         // A scene has objects; a file of shared templates has only include and templates.
         R"("if": {"required": ["objects"]}, "then": {}, "else": {"minProperties": 1, )"
         R"("propertyNames": {"enum": ["include", "templates"]}}, )"
         R"("properties": {"name": {"type": "string"}, )"
         R"("include": {"anyOf": [{"type": "string", "minLength": 1}, )"
         R"({"type": "array", "items": {"type": "string", "minLength": 1}}]}, )"
         R"("templates": {"type": "object", "additionalProperties": {"$ref": "#/$defs/templateBody"}}, )"
         R"("objects": {"type": "array", "items": {"$ref": "#/$defs/object"}}}, "$defs": {)"
         "\n  " +
         Join(defs, ",\n  ") + "\n}}\n";
}

}  // namespace eng
