/*
 * Moves field values between live components and the text of scene files. EditField parses typed
 * text into a component; WriteFieldBack goes the other way, taking the component's current value
 * through FieldText and putting it into the file. The parsed YAML tree serves only to find the
 * definition and its line number, while the change is made on the raw lines, which is how comments
 * and layout survive. Refusals return before anything is written.
 */
#include "player/runner/FieldEdit.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/BoundedFile.h"
#include "engine/core/FieldSchema.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Yaml.h"
#include "engine/world/World.h"

namespace fs = std::filesystem;

namespace runner {

namespace {

// Lets the codec resolve an object path in the edited text against the running world. It holds a
// reference, so it must not outlive that world.
class WorldPaths : public eng::RefResolver {
 public:
  explicit WorldPaths(eng::World& world) : world_(world) {}
  eng::SceneObject* FindObject(const std::string& path) override { return world_.FindPath(path); }

 private:
  eng::World& world_;
};

// The line breaks are dropped, and with them whether the last line had one; WriteFieldBack
// restores that from the original text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// Where `key:` starts on a line as a mapping key (after the start, a space, '{' or ','), or npos.
std::size_t KeyAt(const std::string& line, const std::string& key) {
  // A match inside a longer key is passed over: looking for "size" in "{ fontsize: 3, size: 4 }",
  // the first hit follows a 't', so the search goes on to the second.
  for (std::size_t at = line.find(key + ":"); at != std::string::npos;
       at = line.find(key + ":", at + 1)) {
    const char before = at ? line[at - 1] : ' ';
    if (before == ' ' || before == '{' || before == ',' || before == '-') return at;
  }
  return std::string::npos;
}

// The end of the value that starts at `i`: a quoted text, a bracketed list or mapping, or a
// plain value up to a comment, or in a flow mapping up to its ',' or '}'.
std::size_t ValueEnd(const std::string& line, std::size_t i, bool inFlow) {
  if (i >= line.size()) return i;
  const char open = line[i];
  if (open == '"' || open == '\'') {
    for (std::size_t k = i + 1; k < line.size(); ++k) {
      if (open == '"' && line[k] == '\\') {
        ++k;
      } else if (line[k] == open) {
        // In single quotes a doubled quote stands for one, so 'it''s' ends at its last quote and
        // not after "it".
        if (open == '\'' && k + 1 < line.size() && line[k + 1] == '\'') {
          ++k;
          continue;
        }
        return k + 1;
      }
    }
    return std::string::npos;  // goes on past the line
  }
  if (open == '[' || open == '{') {
    int depth = 0;
    // Brackets inside a quoted text don't count: ["a]", 2] ends at the second ']'.
    char quote = 0;
    for (std::size_t k = i; k < line.size(); ++k) {
      const char ch = line[k];
      if (quote) {
        if (ch == quote) quote = 0;
      } else if (ch == '"' || ch == '\'') {
        quote = ch;
      } else if (ch == '[' || ch == '{') {
        ++depth;
      } else if ((ch == ']' || ch == '}') && --depth == 0) {
        return k + 1;
      }
    }
    return std::string::npos;
  }
  // A '#' opens a comment only after a space, so a#b stays whole. Trailing spaces are given back,
  // so for "4  # wide" the value is just "4" and the gap before the comment is kept.
  std::size_t k = i;
  while (k < line.size() && !(inFlow && (line[k] == ',' || line[k] == '}')) &&
         !(line[k] == '#' && k > 0 && line[k - 1] == ' '))
    ++k;
  while (k > i && line[k - 1] == ' ') --k;
  return k;
}

std::string Text(const eng::Node* n) {
  return n && n->IsScalar() ? n->text() : std::string();
}

// The name an object of the file gets: its own, or for a template's instance the template's.
std::string NameOf(const eng::Node& doc, const eng::Node& def) {
  if (const eng::Node* n = def.Find("name")) return Text(n);
  const eng::Node* t = def.Find("template");
  if (!t) return {};
  const eng::Node* templates = doc.Find("templates");
  const eng::Node* body = templates && templates->IsMap() ? templates->Find(Text(t)) : nullptr;
  // Without a name in the template's body, the template's own key serves as the name.
  return body && body->IsMap() && body->Find("name") ? Text(body->Find("name")) : Text(t);
}

}  // namespace

std::string FieldText(const eng::Component& c, const eng::FieldInfo& f) {
  if (f.kind == eng::FieldValue::Kind::Text) {
    // The codec writes texts in plain double quotes; quote them so YAML reads them back.
    const std::string formatted = f.format(c);
    // Takes off the codec's outer quotes, leaving JsonQuote to add its own with the escapes; text
    // too short to hold both quotes counts as empty.
    const std::string plain =
        formatted.size() >= 2 ? formatted.substr(1, formatted.size() - 2) : "";
    return eng::JsonQuote(plain);
  }
  return f.format(c);
}

std::string EditField(eng::World& world, eng::Component& c, const eng::FieldInfo& f,
                      const std::string& text) {
  // A ParseError from the YAML parse or from the codec ends here as a message that starts with the
  // field's name.
  try {
    const eng::Node value = eng::ParseYamlValue(text);
    WorldPaths paths(world);
    eng::CodecContext ctx{&world.registry(), &paths};
    f.parse(c, value, ctx);
  } catch (const eng::ParseError& e) {
    return f.name + ": " + e.what();
  }
  return {};
}

std::string WriteFieldBack(const std::string& file, const eng::SceneObject& o,
                           const eng::Component& c, const eng::FieldInfo& f) {
  std::string text;
  // Files above 32 MiB (32 << 20 bytes) are not read.
  if (std::string e = eng::ReadBoundedFile(file, std::uintmax_t{32} << 20, text); !e.empty())
    return file + ": cannot read the file: " + e;
  eng::Node doc;
  if (std::string e = eng::ParseYaml(text, file, eng::YamlLimits{}, doc); !e.empty()) return e;

  // The object's definition, by the names along its path.
  std::vector<const eng::SceneObject*> chain;
  // Each parent goes in at the front, so the chain runs from the root object down to o.
  for (const eng::SceneObject* p = &o; p; p = p->parent()) chain.insert(chain.begin(), p);
  const eng::Node* list = doc.IsMap() ? doc.Find("objects") : nullptr;
  const eng::Node* def = nullptr;
  for (const eng::SceneObject* step : chain) {
    def = nullptr;
    for (std::size_t i = 0; list && list->IsSequence() && i < list->size(); ++i) {
      const eng::Node& d = (*list)[i];
      if (!d.IsMap()) continue;
      if (NameOf(doc, d) == step->name()) {
        // This is tested at each step of the path, so an object below a template's instance is
        // refused as well.
        if (d.Find("template"))
          return "'" + o.path() + "' is made by the template '" + Text(d.Find("template")) +
                 "' (line " + std::to_string(d.line()) + "); edit the template";
        def = &d;
        break;
      }
    }
    if (!def) return "'" + o.path() + "' is not written in " + file + " (a template or an include)";
    // Null when the definition has no children; the next step's search then finds nothing and is
    // refused.
    list = def->Find("children");
  }

  // The component: the same class, counted in order.
  int nth = 0;
  for (const auto& other : o.components()) {
    if (other.get() == &c) break;
    if (other->classInfo() == c.classInfo()) ++nth;
  }
  const eng::Node* comps = def->Find("components");
  const eng::Node* comp = nullptr;
  for (std::size_t i = 0; comps && comps->IsSequence() && i < comps->size(); ++i) {
    const eng::Node& d = (*comps)[i];
    // The type is compared first, so only components of this class use up nth. For the second
    // Label nth is 1: the first Label lowers it to 0 and the second one matches.
    if (d.IsMap() && Text(d.Find("type")) == c.classInfo()->name && nth-- == 0) {
      comp = &d;
      break;
    }
  }
  if (!comp) return "'" + o.path() + "' has no " + c.classInfo()->name + " written in " + file;

  std::vector<std::string> lines = Lines(text);
  const std::string value = FieldText(c, f);
  // Node lines count from 1, the vector from 0.
  auto at = [&](int line) -> std::string& { return lines[static_cast<std::size_t>(line - 1)]; };
  const eng::Node* typeKey = nullptr;
  for (std::size_t i = 0; i < comp->size(); ++i) {
    if (comp->key(i).text() == "type") typeKey = &comp->key(i);
    if (comp->key(i).text() != f.name) continue;
    const int n = comp->key(i).line();
    if (n < 1 || n > static_cast<int>(lines.size())) return file + ": the line is gone";
    std::string& line = at(n);
    const std::size_t k = KeyAt(line, f.name);
    if (k == std::string::npos) return file + ":" + std::to_string(n) + ": the field is not there";
    std::size_t v = k + f.name.size() + 1;
    while (v < line.size() && line[v] == ' ') ++v;
    // A '{' at or before the key means a one-line mapping, where a plain value stops at ',' or
    // '}'. In "{ type: Label, size: 4 }" only the 4 is replaced.
    const bool inFlow = line.rfind('{', k) != std::string::npos;
    const std::size_t end = ValueEnd(line, v, inFlow);
    // Refused when the quote or bracket isn't closed on this line, when nothing follows the key,
    // or when the value is a list or mapping written in block style below it.
    if (end == std::string::npos || v >= line.size() ||
        (line[v] != '[' && line[v] != '{' &&
         (comp->value(i).IsMap() || comp->value(i).IsSequence())))
      return file + ":" + std::to_string(n) + ": the value spans lines; edit it in the file";
    line = line.substr(0, v) + value + line.substr(end);
    // Marks the field as found; a typeKey that is still set after the loop means the field has to
    // be added.
    typeKey = nullptr;
    break;
  }
  if (typeKey) {  // left out: a line of its own after `type`, or inside a one-line mapping
    const int n = typeKey->line();
    std::string& line = at(n);
    const std::size_t t = KeyAt(line, "type");
    const std::size_t open = line.rfind('{', t);
    if (open != std::string::npos) {
      // ValueEnd returns the place just past the closing '}', so inserting at close - 1 puts the
      // field before the brace: "{ type: Label }" becomes "{ type: Label , size: 4}".
      const std::size_t close = ValueEnd(line, open, false);
      if (close == std::string::npos)
        return file + ":" + std::to_string(n) + ": the component spans lines; edit it in the file";
      line.insert(close - 1, ", " + f.name + ": " + value);
    } else {
      // As n counts from 1, begin() + n is the place right after the line of `type`. Indenting by
      // t lines the keys up: under "  - type: Label" the new one gets four spaces.
      lines.insert(lines.begin() + n, std::string(t, ' ') + f.name + ": " + value);
    }
  }

  // Written whole, then moved over the file, so a failed write loses nothing.
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  // The loop ends each line with a break; the last one goes if the file had none there.
  if (!text.empty() && text.back() != '\n' && !out.empty()) out.pop_back();
  // In the same folder, so the rename doesn't have to cross file systems.
  const std::string temp = file + ".inspector-tmp";
  {
    std::ofstream w(temp, std::ios::binary | std::ios::trunc);
    w << out;
    // Flushed so that a failed write shows in the test below; the block then closes the stream
    // before the rename.
    w.flush();
    if (!w) {
      std::error_code ec;
      fs::remove(temp, ec);
      return file + ": cannot write the file";
    }
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    return file + ": cannot replace the file: " + ec.message();
  }
  return {};
}

}  // namespace runner
