// Scene loading runs in two passes over a fully parsed file: the first builds every object and
// component (so references can point anywhere, forwards included), the second reads the fields.
// Nothing is attached to the world or woken until both passes succeed.
#include "engine/scene/SceneLoader.h"

#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "engine/app/Settings.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/scene/FieldRules.h"
#include "engine/scene/SettingRefs.h"
#include "engine/scene/Yaml.h"

namespace eng {

namespace {

// What one scene may cost. The file and its tree are bounded by the parser's limits; templates
// are bounded over the whole scene, since nested repeats multiply.
constexpr std::size_t kMaxSceneBytes = std::size_t{16} << 20;
constexpr std::size_t kMaxSceneValues = 2'000'000;
constexpr int kMaxDepth = 64;
constexpr int kMaxRepeat = 10000;
constexpr std::size_t kMaxObjects = 200'000;
constexpr std::size_t kMaxExpandedValues = 2'000'000;
constexpr std::size_t kMaxExpandedBytes = std::size_t{64} << 20;

YamlLimits SceneLimits() {
  YamlLimits l;
  l.maxBytes = kMaxSceneBytes;
  l.maxDepth = kMaxDepth;
  l.maxNodes = kMaxSceneValues;
  return l;
}

struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int LineOf(const Node& n) {
  return n.line();
}

struct PendingFields {
  Component* component;
  const Node* node;
  std::string objectPath;
  int line;  // of the component (template copies carry no lines of their own)
};

class Builder : public RefResolver {
 public:
  Builder(World& world, std::string file)
      : world_(world),
        file_(std::move(file)),
        refs_(world.settings(), kMaxExpandedBytes, kMaxExpandedValues) {}

  SceneObject* FindObject(const std::string& path) override {
    return World::FindIn(roots, path, /*activeOnly=*/false);
  }

  void Run(const Node& doc) {
    if (!doc.IsMap()) Fail(doc, "", "a scene is a mapping with 'objects'");
    for (std::size_t i = 0; i < doc.size(); ++i) {
      const std::string& k = doc.key(i).text();
      if (k != "name" && k != "objects" && k != "templates")
        Fail(doc.key(i), "", "unknown key '" + k + "' (expected name, templates, objects)");
    }
    if (const Node* n = doc.Find("name")) name = Text(*n, "", "'name'", 0);
    if (const Node* t = doc.Find("templates")) {
      if (!t->IsMap()) Fail(*t, "", "'templates' is a mapping of names to objects");
      for (std::size_t i = 0; i < t->size(); ++i)
        templates_[t->key(i).text()] = Template{&t->value(i), 0};
    }
    const Node* objs = doc.Find("objects");
    if (!objs) Fail(doc, "", "the scene has no 'objects'");
    if (!objs->IsSequence()) Fail(*objs, "", "'objects' is a list");
    for (std::size_t i = 0; i < objs->size(); ++i)
      Expand((*objs)[i], nullptr, {}, 0, LineOf((*objs)[i]));
    for (auto& p : pending_) ReadFields(p);
    CheckRules();
  }

  std::vector<ObjectPtr> roots;
  std::string name;

 private:
  struct Template {
    const Node* node;
    std::size_t values;  // counted on first use
  };

  [[noreturn]] void Fail(const Node& at, const std::string& where, const std::string& what,
                         int line = 0) {
    // The offending node's own line when it has one (template copies have none).
    int l = LineOf(at) ? LineOf(at) : line;
    throw LoadError(file_ + ":" + std::to_string(l) + ": " + (where.empty() ? "" : where + ": ") +
                    what);
  }

  static std::string ObjWhere(const std::string& path) { return "object '" + path + "'"; }

  // A name or a tag: a single text (null reads as empty).
  std::string Text(const Node& n, const std::string& where, const std::string& what, int line) {
    if (n.IsNull()) return {};
    if (!n.IsScalar()) Fail(n, where, what + " is a text, not a list or mapping", line);
    return n.text();
  }

  // Copies a template's node with its parameters replaced, charged to the scene's budget.
  Node Substitute(const Node& n, const std::map<std::string, std::string>& params, int line) {
    if (++expandedValues_ > kMaxExpandedValues)
      throw LoadError(file_ + ":" + std::to_string(line) + ": templates expand to more than " +
                      std::to_string(kMaxExpandedValues) + " values in this scene");
    Node out(n.kind());
    if (n.IsScalar() || n.IsNull()) {
      std::string s = n.text();
      bool changed = false;
      for (auto& [k, v] : params) {
        std::string key = "${" + k + "}";
        for (std::size_t p = s.find(key); p != std::string::npos; p = s.find(key, p + v.size())) {
          s.replace(p, key.size(), v);
          changed = true;
          if (s.size() > kMaxExpandedBytes) break;
        }
      }
      expandedBytes_ += s.size();
      if (s.size() > kMaxExpandedBytes || expandedBytes_ > kMaxExpandedBytes)
        throw LoadError(file_ + ":" + std::to_string(line) + ": templates expand to more than " +
                        std::to_string(kMaxExpandedBytes) + " bytes of text in this scene");
      if (changed)
        out = Node::Scalar(std::move(s));
      else
        out.SetText(std::move(s));
      return out;
    }
    out.items().reserve(n.items().size());
    for (const Node& c : n.items()) out.items().push_back(Substitute(c, params, line));
    return out;
  }

  // One entry of an objects/children list: a plain object or a template instance.
  void Expand(const Node& def, SceneObject* parent, const std::map<std::string, std::string>& outer,
              int depth, int line) {
    if (depth > kMaxDepth) Fail(def, "", "objects nested too deeply", line);
    if (!def.IsMap()) Fail(def, "", "an object is a mapping", line);
    const Node* tnode = def.Find("template");
    if (!tnode) {
      Build(def, parent, outer, depth, line);
      return;
    }
    static const std::set<std::string> kInstanceKeys = {"template", "with", "repeat", "offset",
                                                        "name",     "tag",  "active", "position",
                                                        "rotation", "scale"};
    for (std::size_t i = 0; i < def.size(); ++i)
      if (!kInstanceKeys.count(def.key(i).text()))
        Fail(def.key(i), "", "unknown key '" + def.key(i).text() + "' on a template instance",
             line);
    std::string tname = Text(*tnode, "", "'template'", line);
    auto t = templates_.find(tname);
    if (t == templates_.end()) Fail(*tnode, "", "unknown template '" + tname + "'", line);
    if (expanding_.count(tname)) Fail(def, "", "template '" + tname + "' contains itself", line);
    std::map<std::string, std::string> params = outer;
    if (const Node* with = def.Find("with")) {
      if (!with->IsMap()) Fail(*with, "", "'with' is a mapping of parameters", line);
      for (std::size_t i = 0; i < with->size(); ++i) {
        if (!with->value(i).IsScalar())
          Fail(with->value(i), "", "parameter values are single values", line);
        params[with->key(i).text()] = with->value(i).text();
      }
    }
    int count = 1;
    bool repeated = false;
    if (const Node* r = def.Find("repeat")) {
      if (!r->IsScalar() || !ReadInt(r->text(), count)) Fail(*r, "", "'repeat' is a count", line);
      if (count < 0 || count > kMaxRepeat)
        Fail(*r, "", "'repeat' must be between 0 and " + std::to_string(kMaxRepeat), line);
      repeated = true;
    }
    glm::vec3 offset{0.0f};
    CodecContext ctx{&world_.registry(), this};
    if (const Node* o = def.Find("offset")) {
      try {
        Codec<glm::vec3>::Parse(*o, offset, ctx);
      } catch (const ParseError& e) {
        Fail(*o, "", std::string("offset: ") + e.what(), line);
      }
    }
    const Node& body = *t->second.node;
    if (!body.IsMap()) Fail(body, "", "template '" + tname + "' is not an object", line);
    // Refuse a scene whose templates would outgrow the budget before copying any of it.
    if (!t->second.values) t->second.values = body.Count();
    if (static_cast<double>(t->second.values) * count + static_cast<double>(expandedValues_) >
        static_cast<double>(kMaxExpandedValues))
      throw LoadError(file_ + ":" + std::to_string(line) + ": templates expand to more than " +
                      std::to_string(kMaxExpandedValues) + " values in this scene");
    expanding_.insert(tname);
    for (int k = 0; k < count; ++k) {
      auto p = params;
      if (repeated) p["index"] = std::to_string(k);
      Node& inst = instances_.emplace_back(Substitute(body, p, line));
      for (const char* key : {"name", "tag", "active", "position", "rotation", "scale"})
        if (const Node* v = def.Find(key)) inst.Set(key, Substitute(*v, p, line));
      if (repeated && !def.Find("name") && !body.Find("name"))
        inst.Set("name", Node::Scalar(tname + " (" + std::to_string(k) + ")"));
      SceneObject* made = Build(inst, parent, p, depth, line);
      if (k > 0)
        made->transform().SetLocalPosition(made->transform().localPosition() + offset * float(k));
    }
    expanding_.erase(tname);
  }

  SceneObject* Build(const Node& def, SceneObject* parent,
                     const std::map<std::string, std::string>& params, int depth, int line) {
    static const std::set<std::string> kKeys = {"name",     "tag",   "active",     "position",
                                                "rotation", "scale", "components", "children"};
    int here = LineOf(def) ? LineOf(def) : line;
    const Node* nameNode = def.Find("name");
    std::string nm = nameNode ? Text(*nameNode, "", "'name'", here) : std::string();
    std::string path = (parent ? parent->path() + "/" : std::string()) + nm;
    for (std::size_t i = 0; i < def.size(); ++i)
      if (!kKeys.count(def.key(i).text()))
        Fail(def.key(i), ObjWhere(path), "unknown key '" + def.key(i).text() + "'", here);
    if (nm.empty()) Fail(def, "", "an object needs a 'name'", here);
    if (nm.find('/') != std::string::npos)
      Fail(def, ObjWhere(path), "names cannot contain '/'", here);
    if (++objects_ > kMaxObjects)
      Fail(def, "", "more than " + std::to_string(kMaxObjects) + " objects in one scene", here);

    ObjectPtr obj = world_.MakeObject(nm);
    SceneObject* o = obj.get();
    if (parent) {
      AdoptChild(*parent, std::move(obj));
    } else {
      roots.push_back(std::move(obj));
    }
    CodecContext ctx{&world_.registry(), this};
    try {
      if (const Node* tag = def.Find("tag")) o->SetTag(Text(*tag, ObjWhere(path), "'tag'", here));
      if (const Node* a = def.Find("active")) {
        bool v = true;
        Codec<bool>::Parse(*a, v, ctx);
        SceneStaging::SetActiveSelf(*o, v);
      }
      glm::vec3 v3;
      if (const Node* p = def.Find("position")) {
        Codec<glm::vec3>::Parse(*p, v3, ctx);
        o->transform().SetLocalPosition(v3);
      }
      if (const Node* r = def.Find("rotation")) {
        glm::quat q;
        Codec<glm::quat>::Parse(*r, q, ctx);
        o->transform().SetLocalRotation(q);
      }
      if (const Node* s = def.Find("scale")) {
        Codec<glm::vec3>::Parse(*s, v3, ctx);
        o->transform().SetLocalScale(v3);
      }
    } catch (const ParseError& e) {
      Fail(def, ObjWhere(path), e.what(), here);
    }

    if (const Node* comps = def.Find("components")) {
      if (!comps->IsSequence()) Fail(*comps, ObjWhere(path), "'components' is a list", here);
      for (std::size_t i = 0; i < comps->size(); ++i) {
        const Node& c = (*comps)[i];
        int cl = LineOf(c) ? LineOf(c) : here;
        const Node* typeNode = c.IsMap() ? c.Find("type") : nullptr;
        if (!typeNode) Fail(c, ObjWhere(path), "a component needs a 'type'", cl);
        std::string type = Text(*typeNode, ObjWhere(path), "'type'", cl);
        const ClassInfo* info = world_.registry().Find(type);
        if (!info) Fail(*typeNode, ObjWhere(path), "unknown component type '" + type + "'", cl);
        if (!info->create)
          Fail(*typeNode, ObjWhere(path), "'" + type + "' cannot be placed in a scene", cl);
        auto comp = info->create(world_.pool());
        if (const Node* en = c.Find("enabled")) {
          bool v = true;
          try {
            Codec<bool>::Parse(*en, v, ctx);
          } catch (const ParseError& e) {
            Fail(*en, ObjWhere(path) + " component '" + type + "' field 'enabled'", e.what(), cl);
          }
          SceneStaging::SetEnabledFlag(*comp, v);
        }
        Component& added = o->AddComponent(std::move(comp), info, info->hooks);
        pending_.push_back({&added, &c, path, cl});
      }
    }
    if (const Node* kids = def.Find("children")) {
      if (!kids->IsSequence()) Fail(*kids, ObjWhere(path), "'children' is a list", here);
      for (std::size_t i = 0; i < kids->size(); ++i) {
        const Node& k = (*kids)[i];
        Expand(k, o, params, depth + 1, LineOf(k) ? LineOf(k) : here);
      }
    }
    return o;
  }

  void ReadFields(const PendingFields& p) {
    const ClassInfo* info = p.component->classInfo();
    CodecContext ctx{&world_.registry(), this};
    const Node& node = *p.node;
    for (std::size_t i = 0; i < node.size(); ++i) {
      const std::string& key = node.key(i).text();
      if (key == "type" || key == "enabled") continue;
      int line = LineOf(node.key(i)) ? LineOf(node.key(i)) : p.line;
      const FieldInfo* f = info->FindField(key);
      if (!f)
        Fail(node.key(i), ObjWhere(p.objectPath) + " component '" + info->name + "'",
             "unknown field '" + key + "'", line);
      const Node& value = node.value(i);
      auto where = [&] {
        return ObjWhere(p.objectPath) + " component '" + info->name + "' field '" + key + "'";
      };
      const int at = LineOf(value) ? LineOf(value) : line;
      // Values taken from settings are checked as if written here, naming the settings read.
      std::vector<std::string> keys;
      Node resolved;
      const Node* read = &value;
      if (SettingRefs::In(value)) {
        try {
          resolved = refs_.Resolve(value, keys);
        } catch (const ParseError& e) {
          Fail(value, where(), e.what(), at);
        }
        read = &resolved;
      }
      try {
        f->parse(*p.component, *read, ctx);
      } catch (const ParseError& e) {
        std::string from;
        for (const std::string& k : keys) from += (from.empty() ? "" : ", ") + ("'" + k + "'");
        Fail(value, where(),
             keys.empty() ? e.what()
                          : (keys.size() == 1 ? "setting " : "settings ") + from + ": " + e.what(),
             at);
      }
    }
  }

  // The rules declared on the classes' fields, for every component at once.
  void CheckRules() {
    std::vector<std::string> errors;
    for (const auto& p : pending_) {
      const Node* node = p.node;
      CheckFieldRules(file_,
                      {p.component, p.objectPath, p.line,
                       [node](const std::string& field) {
                         const Node* value = node->Find(field);
                         return value ? LineOf(*value) : 0;
                       }},
                      errors);
    }
    if (errors.empty()) return;
    std::string all;
    for (const auto& e : errors) all += (all.empty() ? "" : "\n") + e;
    throw LoadError(all);
  }

  static void AdoptChild(SceneObject& parent, ObjectPtr child);

  World& world_;
  std::string file_;
  std::map<std::string, Template> templates_;
  std::set<std::string> expanding_;
  std::vector<PendingFields> pending_;
  std::deque<Node> instances_;  // template copies, read again by ReadFields
  SettingRefs refs_;
  std::size_t objects_ = 0;
  std::size_t expandedValues_ = 0;
  std::size_t expandedBytes_ = 0;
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
  Node doc;
  if (std::string e = ParseYaml(text, fileLabel, SceneLimits(), doc); !e.empty()) {
    out.error = std::move(e);
    return out;
  }
  Builder b(world, fileLabel);
  try {
    b.Run(doc);
  } catch (const LoadError& e) {
    out.error = e.what();
    return out;
  }
  out.ok = true;
  out.name = b.name.empty() ? std::filesystem::path(fileLabel).stem().string() : b.name;
  out.roots = std::move(b.roots);
  return out;
}

SceneBuild BuildScene(World& world, const std::string& file) {
  std::string text;
  if (std::string e = ReadBoundedFile(file, kMaxSceneBytes, text); !e.empty()) {
    SceneBuild out;
    out.error = file + ": cannot read the scene file: " + e;
    return out;
  }
  return BuildSceneFromText(world, text, file);
}

std::string ReadBuildList(const std::string& file,
                          std::vector<std::pair<std::string, std::string>>& out) {
  Node doc;
  YamlLimits limits;
  limits.maxBytes = 1 << 20;
  limits.maxNodes = 100'000;
  if (std::string e = LoadYamlFile(file, limits, doc); !e.empty()) return e;
  const Node* scenes = doc.Find("scenes");
  if (!scenes || !scenes->IsSequence())
    return file + ": expected 'scenes:' with a list of {name, file}";
  std::vector<std::pair<std::string, std::string>> list;
  std::set<std::string> names;
  std::filesystem::path dir = std::filesystem::path(file).parent_path();
  for (std::size_t i = 0; i < scenes->size(); ++i) {
    const Node& e = (*scenes)[i];
    int line = LineOf(e);
    const Node* n = e.Find("name");
    const Node* f = e.Find("file");
    if (!n || !f || !n->IsScalar() || !f->IsScalar())
      return file + ":" + std::to_string(line) + ": each scene needs a 'name' and a 'file'";
    if (!names.insert(n->text()).second)
      return file + ":" + std::to_string(line) + ": scene '" + n->text() + "' listed twice";
    list.emplace_back(n->text(), (dir / f->text()).string());
  }
  out = std::move(list);
  return {};
}

}  // namespace eng
