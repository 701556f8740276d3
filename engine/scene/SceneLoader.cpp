// Scene loading runs in two passes over a fully parsed file: the first builds every object and
// component (so references can point anywhere, forwards included), the second reads the fields.
// Nothing is attached to the world or woken until both passes succeed.
#include "engine/scene/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/scene/FieldRules.h"

namespace eng {

namespace {

constexpr int kMaxDepth = 64;

struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int LineOf(const YAML::Node& n) {
  return n.Mark().line >= 0 ? n.Mark().line + 1 : 0;
}

// yaml-cpp keeps duplicate keys silently (the first wins on lookup); a level designer would
// never mean that, so they are rejected. Also bounds the depth.
void CheckTree(const YAML::Node& n, int depth, const std::string& file) {
  if (depth > kMaxDepth)
    throw LoadError(file + ":" + std::to_string(LineOf(n)) + ": nested more than " +
                    std::to_string(kMaxDepth) + " levels deep");
  if (n.IsMap()) {
    std::set<std::string> seen;
    for (auto it = n.begin(); it != n.end(); ++it) {
      if (!it->first.IsScalar())
        throw LoadError(file + ":" + std::to_string(LineOf(it->first)) +
                        ": keys must be plain names");
      if (!seen.insert(it->first.Scalar()).second)
        throw LoadError(file + ":" + std::to_string(LineOf(it->first)) + ": duplicate key '" +
                        it->first.Scalar() + "'");
      CheckTree(it->second, depth + 1, file);
    }
  } else if (n.IsSequence()) {
    for (auto it = n.begin(); it != n.end(); ++it) CheckTree(*it, depth + 1, file);
  }
}

// The parser itself recurses on flow collections and block nesting; refuse text that would nest
// deeper than we accept before handing it over.
void PrecheckDepth(const std::string& text, const std::string& file) {
  int line = 1, flow = 0;
  bool inSingle = false, inDouble = false, lineStart = true;
  int lead = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      lineStart = true;
      lead = 0;
      inSingle = inDouble = false;
      continue;
    }
    if (lineStart) {
      if (c == ' ' || c == '-' || c == '\t') {
        if (++lead > 4 * kMaxDepth)
          throw LoadError(file + ":" + std::to_string(line) + ": nested too deeply");
        continue;
      }
      lineStart = false;
    }
    if (inDouble) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inDouble = false;
      continue;
    }
    if (inSingle) {
      if (c == '\'') inSingle = false;
      continue;
    }
    if (c == '#') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
    } else if (c == '"') {
      inDouble = true;
    } else if (c == '\'') {
      inSingle = true;
    } else if (c == '[' || c == '{') {
      if (++flow > kMaxDepth)
        throw LoadError(file + ":" + std::to_string(line) + ": nested too deeply");
    } else if (c == ']' || c == '}') {
      if (flow > 0) --flow;
    }
  }
}

YAML::Node Substitute(const YAML::Node& n, const std::map<std::string, std::string>& params) {
  if (params.empty()) return YAML::Clone(n);
  if (n.IsScalar()) {
    std::string s = n.Scalar();
    bool changed = false;
    for (auto& [k, v] : params) {
      std::string key = "${" + k + "}";
      for (std::size_t p = s.find(key); p != std::string::npos; p = s.find(key, p + v.size())) {
        s.replace(p, key.size(), v);
        changed = true;
      }
    }
    if (!changed) return YAML::Clone(n);
    YAML::Node out(s);
    return out;
  }
  if (n.IsSequence()) {
    YAML::Node out(YAML::NodeType::Sequence);
    for (auto it = n.begin(); it != n.end(); ++it) out.push_back(Substitute(*it, params));
    return out;
  }
  if (n.IsMap()) {
    YAML::Node out(YAML::NodeType::Map);
    for (auto it = n.begin(); it != n.end(); ++it)
      out[it->first.Scalar()] = Substitute(it->second, params);
    return out;
  }
  return YAML::Clone(n);
}

struct PendingFields {
  Component* component;
  YAML::Node node;
  std::string objectPath;
  int line;  // of the component (substituted nodes lose their marks)
};

class Builder : public RefResolver {
 public:
  Builder(World& world, std::string file) : world_(world), file_(std::move(file)) {}

  SceneObject* FindObject(const std::string& path) override {
    return World::FindIn(roots, path, /*activeOnly=*/false);
  }

  void Run(const YAML::Node& doc) {
    if (!doc.IsMap()) Fail(doc, "", "a scene is a mapping with 'objects'");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      const std::string& k = it->first.Scalar();
      if (k != "name" && k != "objects" && k != "templates")
        Fail(it->first, "", "unknown key '" + k + "' (expected name, templates, objects)");
    }
    if (doc["name"]) name = doc["name"].Scalar();
    if (YAML::Node t = doc["templates"]) {
      if (!t.IsMap()) Fail(t, "", "'templates' is a mapping of names to objects");
      for (auto it = t.begin(); it != t.end(); ++it) templates_[it->first.Scalar()] = it->second;
    }
    YAML::Node objs = doc["objects"];
    if (!objs) Fail(doc, "", "the scene has no 'objects'");
    if (!objs.IsSequence()) Fail(objs, "", "'objects' is a list");
    for (auto it = objs.begin(); it != objs.end(); ++it) Expand(*it, nullptr, {}, 0, LineOf(*it));
    for (auto& p : pending_) ReadFields(p);
    CheckRules();
  }

  std::vector<ObjectPtr> roots;
  std::string name;

 private:
  [[noreturn]] void Fail(const YAML::Node& at, const std::string& where, const std::string& what,
                         int line = 0) {
    // The offending node's own line when it has one (template copies have none).
    int l = LineOf(at) ? LineOf(at) : line;
    throw LoadError(file_ + ":" + std::to_string(l) + ": " + (where.empty() ? "" : where + ": ") +
                    what);
  }

  static std::string ObjWhere(const std::string& path) { return "object '" + path + "'"; }

  // One entry of an objects/children list: a plain object or a template instance.
  void Expand(const YAML::Node& def, SceneObject* parent,
              const std::map<std::string, std::string>& outer, int depth, int line) {
    if (depth > kMaxDepth) Fail(def, "", "objects nested too deeply", line);
    if (!def.IsMap()) Fail(def, "", "an object is a mapping", line);
    if (!def["template"]) {
      Build(def, parent, outer, depth, line);
      return;
    }
    static const std::set<std::string> kInstanceKeys = {"template", "with", "repeat", "offset",
                                                        "name",     "tag",  "active", "position",
                                                        "rotation", "scale"};
    for (auto it = def.begin(); it != def.end(); ++it)
      if (!kInstanceKeys.count(it->first.Scalar()))
        Fail(it->first, "", "unknown key '" + it->first.Scalar() + "' on a template instance",
             line);
    std::string tname = def["template"].Scalar();
    auto t = templates_.find(tname);
    if (t == templates_.end()) Fail(def["template"], "", "unknown template '" + tname + "'", line);
    if (expanding_.count(tname)) Fail(def, "", "template '" + tname + "' contains itself", line);
    std::map<std::string, std::string> params = outer;
    if (YAML::Node with = def["with"]) {
      if (!with.IsMap()) Fail(with, "", "'with' is a mapping of parameters", line);
      for (auto it = with.begin(); it != with.end(); ++it) {
        if (!it->second.IsScalar())
          Fail(it->second, "", "parameter values are single values", line);
        params[it->first.Scalar()] = it->second.Scalar();
      }
    }
    int count = 1;
    bool repeated = false;
    if (YAML::Node r = def["repeat"]) {
      try {
        count = r.as<int>();
      } catch (const YAML::Exception&) {
        Fail(r, "", "'repeat' is a count", line);
      }
      if (count < 0 || count > 10000) Fail(r, "", "'repeat' must be between 0 and 10000", line);
      repeated = true;
    }
    glm::vec3 offset{0.0f};
    CodecContext ctx{&world_.registry(), this};
    if (YAML::Node o = def["offset"]) {
      try {
        Codec<glm::vec3>::Parse(o, offset, ctx);
      } catch (const ParseError& e) {
        Fail(o, "", std::string("offset: ") + e.what(), line);
      }
    }
    expanding_.insert(tname);
    for (int k = 0; k < count; ++k) {
      auto p = params;
      if (repeated) p["index"] = std::to_string(k);
      YAML::Node inst = Substitute(t->second, p);
      if (!inst.IsMap()) Fail(t->second, "", "template '" + tname + "' is not an object", line);
      for (const char* key : {"name", "tag", "active", "position", "rotation", "scale"})
        if (def[key]) inst[key] = Substitute(def[key], p);
      if (repeated && !def["name"] && !t->second["name"])
        inst["name"] = tname + " (" + std::to_string(k) + ")";
      SceneObject* made = Build(inst, parent, p, depth, line);
      if (k > 0)
        made->transform().SetLocalPosition(made->transform().localPosition() + offset * float(k));
    }
    expanding_.erase(tname);
  }

  SceneObject* Build(const YAML::Node& def, SceneObject* parent,
                     const std::map<std::string, std::string>& params, int depth, int line) {
    static const std::set<std::string> kKeys = {"name",     "tag",   "active",     "position",
                                                "rotation", "scale", "components", "children"};
    int here = LineOf(def) ? LineOf(def) : line;
    std::string nm = def["name"] ? def["name"].Scalar() : std::string();
    std::string path = (parent ? parent->path() + "/" : std::string()) + nm;
    for (auto it = def.begin(); it != def.end(); ++it)
      if (!kKeys.count(it->first.Scalar()))
        Fail(it->first, ObjWhere(path), "unknown key '" + it->first.Scalar() + "'", here);
    if (nm.empty()) Fail(def, "", "an object needs a 'name'", here);
    if (nm.find('/') != std::string::npos)
      Fail(def, ObjWhere(path), "names cannot contain '/'", here);

    ObjectPtr obj = world_.MakeObject(nm);
    SceneObject* o = obj.get();
    if (parent) {
      AdoptChild(*parent, std::move(obj));
    } else {
      roots.push_back(std::move(obj));
    }
    CodecContext ctx{&world_.registry(), this};
    try {
      if (def["tag"]) o->SetTag(def["tag"].Scalar());
      if (YAML::Node a = def["active"]) {
        bool v = true;
        Codec<bool>::Parse(a, v, ctx);
        SceneStaging::SetActiveSelf(*o, v);
      }
      glm::vec3 v3;
      if (YAML::Node p = def["position"]) {
        Codec<glm::vec3>::Parse(p, v3, ctx);
        o->transform().SetLocalPosition(v3);
      }
      if (YAML::Node r = def["rotation"]) {
        glm::quat q;
        Codec<glm::quat>::Parse(r, q, ctx);
        o->transform().SetLocalRotation(q);
      }
      if (YAML::Node s = def["scale"]) {
        Codec<glm::vec3>::Parse(s, v3, ctx);
        o->transform().SetLocalScale(v3);
      }
    } catch (const ParseError& e) {
      Fail(def, ObjWhere(path), e.what(), here);
    }

    if (YAML::Node comps = def["components"]) {
      if (!comps.IsSequence()) Fail(comps, ObjWhere(path), "'components' is a list", here);
      for (auto it = comps.begin(); it != comps.end(); ++it) {
        const YAML::Node& c = *it;
        int cl = LineOf(c) ? LineOf(c) : here;
        if (!c.IsMap() || !c["type"]) Fail(c, ObjWhere(path), "a component needs a 'type'", cl);
        std::string type = c["type"].Scalar();
        const ClassInfo* info = world_.registry().Find(type);
        if (!info) Fail(c["type"], ObjWhere(path), "unknown component type '" + type + "'", cl);
        if (!info->create)
          Fail(c["type"], ObjWhere(path), "'" + type + "' cannot be placed in a scene", cl);
        auto comp = info->create(world_.pool());
        if (YAML::Node en = c["enabled"]) {
          bool v = true;
          try {
            Codec<bool>::Parse(en, v, ctx);
          } catch (const ParseError& e) {
            Fail(en, ObjWhere(path) + " component '" + type + "' field 'enabled'", e.what(), cl);
          }
          SceneStaging::SetEnabledFlag(*comp, v);
        }
        Component& added = o->AddComponent(std::move(comp), info, info->hooks);
        pending_.push_back({&added, c, path, cl});
      }
    }
    if (YAML::Node kids = def["children"]) {
      if (!kids.IsSequence()) Fail(kids, ObjWhere(path), "'children' is a list", here);
      for (auto it = kids.begin(); it != kids.end(); ++it)
        Expand(*it, o, params, depth + 1, LineOf(*it) ? LineOf(*it) : here);
    }
    return o;
  }

  void ReadFields(const PendingFields& p) {
    const ClassInfo* info = p.component->classInfo();
    CodecContext ctx{&world_.registry(), this};
    for (auto it = p.node.begin(); it != p.node.end(); ++it) {
      const std::string& key = it->first.Scalar();
      if (key == "type" || key == "enabled") continue;
      int line = LineOf(it->first) ? LineOf(it->first) : p.line;
      std::string where =
          ObjWhere(p.objectPath) + " component '" + info->name + "' field '" + key + "'";
      const FieldInfo* f = info->FindField(key);
      if (!f)
        Fail(it->first, ObjWhere(p.objectPath) + " component '" + info->name + "'",
             "unknown field '" + key + "'", line);
      try {
        f->parse(*p.component, it->second, ctx);
      } catch (const ParseError& e) {
        Fail(it->second, where, e.what(), LineOf(it->second) ? LineOf(it->second) : line);
      } catch (const YAML::Exception& e) {
        Fail(it->second, where, e.what(), LineOf(it->second) ? LineOf(it->second) : line);
      }
    }
  }

  // The rules declared on the classes' fields, for every component at once.
  void CheckRules() {
    std::vector<RuleSubject> subjects;
    for (const auto& p : pending_) {
      const YAML::Node node = p.node;
      subjects.push_back({p.component, p.objectPath, p.line, [node](const std::string& field) {
                            const YAML::Node& value = node[field];
                            return value ? LineOf(value) : 0;
                          }});
    }
    std::vector<std::string> errors = CheckFieldRules(file_, subjects);
    if (errors.empty()) return;
    std::string all;
    for (const auto& e : errors) all += (all.empty() ? "" : "\n") + e;
    throw LoadError(all);
  }

  static void AdoptChild(SceneObject& parent, ObjectPtr child);

  World& world_;
  std::string file_;
  std::map<std::string, YAML::Node> templates_;
  std::set<std::string> expanding_;
  std::vector<PendingFields> pending_;
};

}  // namespace

// Staging objects are not attached; the world adopts the roots once the build succeeded.
void SceneStaging::Adopt(SceneObject& parent, ObjectPtr child) {
  child->parent_ = &parent;
  parent.children_.push_back(std::move(child));
}
void SceneStaging::SetActiveSelf(SceneObject& o, bool active) {
  o.activeSelf_ = active;
}
void SceneStaging::SetEnabledFlag(Component& c, bool enabled) {
  c.enabled_ = enabled;
}

namespace {
void Builder::AdoptChild(SceneObject& parent, ObjectPtr child) {
  SceneStaging::Adopt(parent, std::move(child));
}
}  // namespace

SceneBuild BuildSceneFromText(World& world, const std::string& text, const std::string& fileLabel) {
  SceneBuild out;
  Builder b(world, fileLabel);
  try {
    PrecheckDepth(text, fileLabel);
    YAML::Node doc = YAML::Load(text);
    CheckTree(doc, 0, fileLabel);
    b.Run(doc);
  } catch (const LoadError& e) {
    out.error = e.what();
    return out;
  } catch (const YAML::Exception& e) {
    out.error = fileLabel + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg;
    return out;
  }
  out.ok = true;
  out.name = b.name.empty() ? std::filesystem::path(fileLabel).stem().string() : b.name;
  out.roots = std::move(b.roots);
  return out;
}

SceneBuild BuildScene(World& world, const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    SceneBuild out;
    out.error = file + ": cannot read the scene file";
    return out;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return BuildSceneFromText(world, ss.str(), file);
}

std::string ReadBuildList(const std::string& file,
                          std::vector<std::pair<std::string, std::string>>& out) {
  YAML::Node doc;
  try {
    std::ifstream in(file, std::ios::binary);
    if (!in) return file + ": cannot read the build list";
    std::stringstream ss;
    ss << in.rdbuf();
    PrecheckDepth(ss.str(), file);
    doc = YAML::Load(ss.str());
    CheckTree(doc, 0, file);
  } catch (const LoadError& e) {
    return e.what();
  } catch (const YAML::Exception& e) {
    return file + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg;
  }
  if (!doc.IsMap() || !doc["scenes"] || !doc["scenes"].IsSequence())
    return file + ": expected 'scenes:' with a list of {name, file}";
  std::vector<std::pair<std::string, std::string>> list;
  std::set<std::string> names;
  std::filesystem::path dir = std::filesystem::path(file).parent_path();
  for (auto it = doc["scenes"].begin(); it != doc["scenes"].end(); ++it) {
    const YAML::Node& e = *it;
    int line = LineOf(e);
    if (!e.IsMap() || !e["name"] || !e["file"] || !e["name"].IsScalar() || !e["file"].IsScalar())
      return file + ":" + std::to_string(line) + ": each scene needs a 'name' and a 'file'";
    std::string n = e["name"].Scalar();
    if (!names.insert(n).second)
      return file + ":" + std::to_string(line) + ": scene '" + n + "' listed twice";
    list.emplace_back(n, (dir / e["file"].Scalar()).string());
  }
  out = std::move(list);
  return {};
}

}  // namespace eng
