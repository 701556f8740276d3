// Scene loading runs in two passes over a fully parsed file: the first builds every object and
// component (so references can point anywhere, forwards included), the second reads the fields.
// Nothing is attached to the world or woken until both passes succeed.
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "engine/app/Settings.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Yaml.h"
#include "engine/scene/FieldRules.h"
#include "engine/scene/SettingRefs.h"

namespace eng {

namespace {

// What one scene may cost. The file and its tree are bounded by the parser's limits, counted over
// the scene and every file it includes; templates are bounded over the whole scene, since nested
// repeats multiply.
constexpr std::size_t kMaxSceneBytes = std::size_t{16} << 20;
constexpr std::size_t kMaxSceneValues = 2'000'000;
constexpr int kMaxDepth = 64;
constexpr int kMaxIncludeDepth = 16;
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

// Carries a finished message with its location. BuildSceneFromText catches it and turns it into
// the error of the result.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int LineOf(const Node& n) {
  return n.line();
}

// A template instance being expanded. Copies keep the lines of the file the template is written
// in, so an error inside one names the scene's line of the outermost instance and, through the
// frames, each template's file and line.
struct Frame {
  std::shared_ptr<const Frame> outer;
  std::string name;
  const std::string* file;  // where the template is written
  int at;                   // the instance's line in the outer frame's file (the scene's for none)
};
using FramePtr = std::shared_ptr<const Frame>;

struct PendingFields {
  Component* component;
  const Node* node;
  std::string objectPath;
  int line;  // of the component
  FramePtr frame;
};

// "./Child", "../Sibling/Child", ".", "..": a path from the object that holds the reference.
bool IsRelative(std::string_view path) {
  return path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0;
}

class Builder : public RefResolver {
 public:
  // The scene's own text counts toward the limits its includes share.
  Builder(SceneTree& tree, Settings& settings, std::string file, std::size_t bytes,
          std::string assets)
      : tree_(tree),
        file_(std::move(file)),
        assets_(std::move(assets)),
        bytes_(bytes),
        refs_(settings, kMaxExpandedBytes, kMaxExpandedValues) {}

  SceneObject* FindObject(const std::string& path) override {
    if (!IsRelative(path)) return SceneTree::FindIn(roots, path, /*activeOnly=*/false);
    SceneObject* at = holder_;  // null: the scene's root
    std::string_view rest = path;
    for (;;) {
      const auto cut = rest.find('/');
      const std::string_view step = rest.substr(0, cut);
      if (step == "..") {
        if (!at) return nullptr;
        at = at->parent();
      } else if (step != ".") {
        break;
      }
      if (cut == std::string_view::npos) return at;
      rest.remove_prefix(cut + 1);
    }
    return SceneTree::FindIn(at ? at->children() : roots, rest, /*activeOnly=*/false);
  }

  // A relative path spelled from the scene root, for messages.
  std::string AbsolutePath(const std::string& path) override {
    if (!IsRelative(path)) return path;
    std::vector<std::string> steps;
    for (const SceneObject* o = holder_; o; o = o->parent()) steps.insert(steps.begin(), o->name());
    std::string_view rest = path;
    for (;;) {
      const auto cut = rest.find('/');
      const std::string_view step = rest.substr(0, cut);
      if (step == "..") {
        if (steps.empty()) return {};
        steps.pop_back();
      } else if (step != ".") {
        steps.emplace_back(step);
      }
      if (cut == std::string_view::npos) break;
      rest.remove_prefix(cut + 1);
    }
    std::string out;
    for (const std::string& s : steps) out += (out.empty() ? "" : "/") + s;
    return out;
  }

  void Run(const Node& doc) {
    if (!doc.IsMap()) Fail(doc, "", "a scene is a mapping with 'objects'");
    for (std::size_t i = 0; i < doc.size(); ++i) {
      const std::string& k = doc.key(i).text();
      if (k != "name" && k != "include" && k != "objects" && k != "templates")
        Fail(doc.key(i), "",
             "unknown key '" + k + "' (expected name, include, templates, objects)");
    }
    if (const Node* n = doc.Find("name")) name = Text(*n, "", "'name'");
    const std::string* self = &files_.emplace_back(file_);
    std::vector<std::string> chain = {Identity(file_)};
    if (const Node* inc = doc.Find("include")) {
      values_ = doc.Count();
      Include(*inc, *self, "", chain);
    }
    if (const Node* t = doc.Find("templates")) AddTemplates(*t, *self, "");
    const Node* objs = doc.Find("objects");
    if (!objs) Fail(doc, "", "the scene has no 'objects'");
    if (!objs->IsSequence()) Fail(*objs, "", "'objects' is a list");
    for (std::size_t i = 0; i < objs->size(); ++i) Expand((*objs)[i], nullptr, {}, 0);
    for (auto& p : pending_) ReadFields(p);
    CheckRules();
  }

  std::vector<ObjectPtr> roots;
  std::vector<std::string> notes;  // problems that did not refuse the scene, with their places
  std::string name;

 private:
  struct Template {
    const Node* node;
    const std::string* file;
    std::size_t values;  // counted on first use
  };

  // Where a node stands: the scene's line, then the templates it was copied through.
  std::string Place(int line, const std::string& message) const {
    std::vector<const Frame*> chain;
    for (const Frame* f = frame_.get(); f; f = f->outer.get()) chain.insert(chain.begin(), f);
    // A copied node without a line of its own (an instance's override, a made-up name) stands
    // where its instance does.
    while (!line && !chain.empty()) {
      line = chain.back()->at;
      chain.pop_back();
    }
    if (chain.empty()) return file_ + ":" + std::to_string(line) + ": " + message;
    std::string via;
    for (std::size_t i = 0; i < chain.size(); ++i) {
      const int l = i + 1 < chain.size() ? chain[i + 1]->at : line;
      via += (i ? ", " : "") +
             ("template '" + chain[i]->name + "' at " + *chain[i]->file + ":" + std::to_string(l));
    }
    return file_ + ":" + std::to_string(chain.front()->at) + ": " + message + " (" + via + ")";
  }

  [[noreturn]] void Fail(const Node& at, const std::string& where, const std::string& what) {
    throw LoadError(Place(LineOf(at), (where.empty() ? "" : where + ": ") + what));
  }
  // An error in an included file: the include's place in the scene comes first.
  [[noreturn]] static void FailIn(const std::string& prefix, const std::string& file, int line,
                                  const std::string& what) {
    throw LoadError(prefix + file + ":" + std::to_string(line) + ": " + what);
  }

  static std::string ObjWhere(const std::string& path) { return "object '" + path + "'"; }

  // A name or a tag: a single text (null reads as empty).
  std::string Text(const Node& n, const std::string& where, const std::string& what) {
    if (n.IsNull()) return {};
    if (!n.IsScalar()) Fail(n, where, what + " is a text, not a list or mapping");
    return n.text();
  }

  // The same file reached by two spellings is one file.
  static std::string Identity(const std::string& file) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(file, ec);
    return ec ? std::filesystem::path(file).lexically_normal().string() : p.string();
  }

  // `include: [file, ...]` (or one file), each relative to the folder of the file naming it. A
  // file reached twice is read once; one that includes itself, directly or not, is refused.
  void Include(const Node& list, const std::string& from, const std::string& prefix,
               std::vector<std::string>& chain) {
    auto fail = [&](const Node& at, const std::string& what) {
      FailIn(prefix, from, LineOf(at), what);
    };
    if (!list.IsScalar() && !list.IsSequence())
      fail(list, "'include' is a file or a list of files");
    std::vector<const Node*> entries;
    if (list.IsScalar()) entries.push_back(&list);
    for (const Node& e : list.items()) entries.push_back(&e);
    for (const Node* e : entries) {
      if (!e->IsScalar() || e->text().empty()) fail(*e, "'include' names files");
      const std::string label =
          (std::filesystem::path(from).parent_path() / e->text()).lexically_normal().string();
      const std::string id = Identity(label);
      const std::string here =
          from + ":" + std::to_string(LineOf(*e)) + ": include '" + e->text() + "': ";
      const std::string inner = prefix + here;
      if (std::find(chain.begin(), chain.end(), id) != chain.end())
        throw LoadError(inner + "the file includes itself");
      if (static_cast<int>(chain.size()) > kMaxIncludeDepth)
        throw LoadError(inner + "includes nested more than " + std::to_string(kMaxIncludeDepth) +
                        " deep");
      if (!included_.insert(id).second) continue;
      std::string text;
      if (std::string err = ReadBoundedFile(label, kMaxSceneBytes, text); !err.empty())
        throw LoadError(inner + "cannot read the file: " + err);
      if ((bytes_ += text.size()) > kMaxSceneBytes)
        throw LoadError(inner + "the scene and its includes are larger than " +
                        std::to_string(kMaxSceneBytes) + " bytes");
      Node& doc = docs_.emplace_back();
      if (std::string err = ParseYaml(text, label, SceneLimits(), doc); !err.empty())
        throw LoadError(inner + err);
      if ((values_ += doc.Count()) > kMaxSceneValues)
        throw LoadError(inner + "the scene and its includes hold more than " +
                        std::to_string(kMaxSceneValues) + " values");
      chain.push_back(id);
      ReadTemplateFile(doc, files_.emplace_back(label), inner, chain);
      chain.pop_back();
    }
  }

  // A file of templates: what it includes, then its own. `chain` ends with the file itself.
  void ReadTemplateFile(const Node& doc, const std::string& file, const std::string& prefix,
                        std::vector<std::string>& chain) {
    if (!doc.IsMap()) FailIn(prefix, file, LineOf(doc), "an included file is a mapping");
    for (std::size_t i = 0; i < doc.size(); ++i) {
      const std::string& k = doc.key(i).text();
      if (k != "include" && k != "templates")
        FailIn(prefix, file, LineOf(doc.key(i)),
               "unknown key '" + k + "' (an included file holds include and templates)");
    }
    if (const Node* inc = doc.Find("include")) Include(*inc, file, prefix, chain);
    if (const Node* t = doc.Find("templates")) AddTemplates(*t, file, prefix);
  }

  void AddTemplates(const Node& t, const std::string& file, const std::string& prefix) {
    auto fail = [&](const Node& at, const std::string& what) {
      FailIn(prefix, file, LineOf(at), what);
    };
    if (!t.IsMap()) fail(t, "'templates' is a mapping of names to objects");
    for (std::size_t i = 0; i < t.size(); ++i) {
      const std::string& n = t.key(i).text();
      auto [it, added] = templates_.emplace(n, Template{&t.value(i), &file, 0});
      if (!added)
        fail(t.key(i), "template '" + n + "' is also defined at " + *it->second.file + ":" +
                           std::to_string(LineOf(*it->second.node)));
    }
  }

  [[noreturn]] void OverBudget(const char* what, std::size_t limit) {
    throw LoadError(Place(
        0, "templates expand to more than " + std::to_string(limit) + what + " in this scene"));
  }

  // Copies a template's node with its parameters replaced, charged to the scene's budget. An
  // instance's overrides are copied without lines: theirs are in the instance's file.
  Node Substitute(const Node& n, const std::map<std::string, std::string>& params,
                  bool keepLines = true) {
    if (++expandedValues_ > kMaxExpandedValues) OverBudget(" values", kMaxExpandedValues);
    const int line = keepLines ? n.line() : 0;
    Node out(n.kind(), line);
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
        OverBudget(" bytes of text", kMaxExpandedBytes);
      if (changed)
        out = Node::Scalar(std::move(s), line);
      else
        out.SetText(std::move(s));
      return out;
    }
    out.items().reserve(n.items().size());
    for (const Node& c : n.items()) out.items().push_back(Substitute(c, params, keepLines));
    return out;
  }

  // One entry of an objects/children list: a plain object or a template instance.
  void Expand(const Node& def, SceneObject* parent, const std::map<std::string, std::string>& outer,
              int depth) {
    if (depth > kMaxDepth) Fail(def, "", "objects nested too deeply");
    if (!def.IsMap()) Fail(def, "", "an object is a mapping");
    const Node* tnode = def.Find("template");
    if (!tnode) {
      Build(def, parent, outer, depth);
      return;
    }
    static const std::set<std::string> kInstanceKeys = {"template", "with", "repeat", "offset",
                                                        "name",     "tag",  "active", "position",
                                                        "rotation", "scale"};
    for (std::size_t i = 0; i < def.size(); ++i)
      if (!kInstanceKeys.count(def.key(i).text()))
        Fail(def.key(i), "", "unknown key '" + def.key(i).text() + "' on a template instance");
    std::string tname = Text(*tnode, "", "'template'");
    auto t = templates_.find(tname);
    if (t == templates_.end()) Fail(*tnode, "", "unknown template '" + tname + "'");
    if (expanding_.count(tname)) Fail(def, "", "template '" + tname + "' contains itself");
    std::map<std::string, std::string> params = outer;
    if (const Node* with = def.Find("with")) {
      if (!with->IsMap()) Fail(*with, "", "'with' is a mapping of parameters");
      for (std::size_t i = 0; i < with->size(); ++i) {
        if (!with->value(i).IsScalar())
          Fail(with->value(i), "", "parameter values are single values");
        params[with->key(i).text()] = with->value(i).text();
      }
    }
    int count = 1;
    bool repeated = false;
    if (const Node* r = def.Find("repeat")) {
      if (!r->IsScalar() || !ReadInt(r->text(), count)) Fail(*r, "", "'repeat' is a count");
      if (count < 0 || count > kMaxRepeat)
        Fail(*r, "", "'repeat' must be between 0 and " + std::to_string(kMaxRepeat));
      repeated = true;
    }
    glm::vec3 offset{0.0f};
    CodecContext ctx{&tree_.registry(), this};
    if (const Node* o = def.Find("offset")) {
      try {
        Codec<glm::vec3>::Parse(*o, offset, ctx);
      } catch (const ParseError& e) {
        Fail(*o, "", std::string("offset: ") + e.what());
      }
    }
    const FramePtr outerFrame = frame_;
    frame_ = std::make_shared<const Frame>(Frame{outerFrame, tname, t->second.file, LineOf(def)});
    const Node& body = *t->second.node;
    if (!body.IsMap()) Fail(body, "", "template '" + tname + "' is not an object");
    // Refuse a scene whose templates would outgrow the budget before copying any of it.
    if (!t->second.values) t->second.values = body.Count();
    if (static_cast<double>(t->second.values) * count + static_cast<double>(expandedValues_) >
        static_cast<double>(kMaxExpandedValues))
      OverBudget(" values", kMaxExpandedValues);
    expanding_.insert(tname);
    for (int k = 0; k < count; ++k) {
      auto p = params;
      if (repeated) p["index"] = std::to_string(k);
      Node& inst = instances_.emplace_back(Substitute(body, p));
      for (const char* key : {"name", "tag", "active", "position", "rotation", "scale"})
        if (const Node* v = def.Find(key)) inst.Set(key, Substitute(*v, p, /*keepLines=*/false));
      if (repeated && !def.Find("name") && !body.Find("name"))
        inst.Set("name", Node::Scalar(tname + " (" + std::to_string(k) + ")"));
      SceneObject* made = Build(inst, parent, p, depth);
      if (k > 0)
        made->transform().SetLocalPosition(made->transform().localPosition() + offset * float(k));
    }
    expanding_.erase(tname);
    frame_ = outerFrame;
  }

  SceneObject* Build(const Node& def, SceneObject* parent,
                     const std::map<std::string, std::string>& params, int depth) {
    static const std::set<std::string> kKeys = {"name",     "tag",   "active",     "position",
                                                "rotation", "scale", "components", "children"};
    const Node* nameNode = def.Find("name");
    std::string nm = nameNode ? Text(*nameNode, "", "'name'") : std::string();
    std::string path = (parent ? parent->path() + "/" : std::string()) + nm;
    for (std::size_t i = 0; i < def.size(); ++i)
      if (!kKeys.count(def.key(i).text()))
        Fail(def.key(i), ObjWhere(path), "unknown key '" + def.key(i).text() + "'");
    if (nm.empty()) Fail(def, "", "an object needs a 'name'");
    if (nm.find('/') != std::string::npos) Fail(def, ObjWhere(path), "names cannot contain '/'");
    if (++objects_ > kMaxObjects)
      Fail(def, "", "more than " + std::to_string(kMaxObjects) + " objects in one scene");

    ObjectPtr obj = tree_.MakeObject(nm);
    SceneObject* o = obj.get();
    if (parent) {
      AdoptChild(*parent, std::move(obj));
    } else {
      roots.push_back(std::move(obj));
    }
    CodecContext ctx{&tree_.registry(), this};
    const Node* at = &def;  // the key being read, for its line
    try {
      if (const Node* tag = def.Find("tag")) o->SetTag(Text(*tag, ObjWhere(path), "'tag'"));
      if (const Node* a = def.Find("active")) {
        bool v = true;
        Codec<bool>::Parse(*(at = a), v, ctx);
        SceneStaging::SetActiveSelf(*o, v);
      }
      glm::vec3 v3;
      if (const Node* p = def.Find("position")) {
        Codec<glm::vec3>::Parse(*(at = p), v3, ctx);
        o->transform().SetLocalPosition(v3);
      }
      if (const Node* r = def.Find("rotation")) {
        glm::quat q;
        Codec<glm::quat>::Parse(*(at = r), q, ctx);
        o->transform().SetLocalRotation(q);
      }
      if (const Node* s = def.Find("scale")) {
        Codec<glm::vec3>::Parse(*(at = s), v3, ctx);
        o->transform().SetLocalScale(v3);
      }
    } catch (const ParseError& e) {
      // An instance's override has no line of its own and names the instance.
      Fail(LineOf(*at) ? def : *at, ObjWhere(path), e.what());
    }

    if (const Node* comps = def.Find("components")) {
      if (!comps->IsSequence()) Fail(*comps, ObjWhere(path), "'components' is a list");
      for (std::size_t i = 0; i < comps->size(); ++i) {
        const Node& c = (*comps)[i];
        const Node* typeNode = c.IsMap() ? c.Find("type") : nullptr;
        if (!typeNode) Fail(c, ObjWhere(path), "a component needs a 'type'");
        std::string type = Text(*typeNode, ObjWhere(path), "'type'");
        const ClassInfo* info = tree_.registry().Find(type);
        if (!info) Fail(*typeNode, ObjWhere(path), "unknown component type '" + type + "'");
        if (!info->create)
          Fail(*typeNode, ObjWhere(path), "'" + type + "' cannot be placed in a scene");
        auto comp = info->create(tree_.pool());
        if (const Node* en = c.Find("enabled")) {
          bool v = true;
          try {
            Codec<bool>::Parse(*en, v, ctx);
          } catch (const ParseError& e) {
            Fail(*en, ObjWhere(path) + " component '" + type + "' field 'enabled'", e.what());
          }
          SceneStaging::SetEnabledFlag(*comp, v);
        }
        Component& added = o->AddComponent(std::move(comp), info, info->hooks);
        pending_.push_back({&added, &c, path, LineOf(c) ? LineOf(c) : LineOf(def), frame_});
      }
    }
    if (const Node* kids = def.Find("children")) {
      if (!kids->IsSequence()) Fail(*kids, ObjWhere(path), "'children' is a list");
      for (std::size_t i = 0; i < kids->size(); ++i) Expand((*kids)[i], o, params, depth + 1);
    }
    return o;
  }

  void ReadFields(const PendingFields& p) {
    const ClassInfo* info = p.component->classInfo();
    std::vector<std::string> fieldNotes;
    CodecContext ctx{&tree_.registry(), this, assets_.empty() ? nullptr : &assets_, &fieldNotes};
    frame_ = p.frame;
    holder_ = &p.component->object();
    const Node& node = *p.node;
    for (std::size_t i = 0; i < node.size(); ++i) {
      const std::string& key = node.key(i).text();
      if (key == "type" || key == "enabled") continue;
      const FieldInfo* f = info->FindField(key);
      auto where = [&] {
        return ObjWhere(p.objectPath) + " component '" + info->name + "' field '" + key + "'";
      };
      if (!f)
        Fail(node.key(i), ObjWhere(p.objectPath) + " component '" + info->name + "'",
             "unknown field '" + key + "'");
      const Node& value = node.value(i);
      const Node& at = LineOf(value) ? value : node.key(i);
      // Values taken from settings are checked as if written here, naming the settings read.
      std::vector<std::string> keys;
      Node resolved;
      const Node* read = &value;
      if (SettingRefs::In(value)) {
        try {
          resolved = refs_.Resolve(value, keys);
        } catch (const ParseError& e) {
          Fail(at, where(), e.what());
        }
        read = &resolved;
      }
      try {
        f->parse(*p.component, *read, ctx);
        for (const std::string& n : fieldNotes)
          notes.push_back(Place(LineOf(at), where() + ": " + n));
        fieldNotes.clear();
      } catch (const ParseError& e) {
        std::string from;
        for (const std::string& k : keys) from += (from.empty() ? "" : ", ") + ("'" + k + "'");
        Fail(at, where(),
             keys.empty() ? e.what()
                          : (keys.size() == 1 ? "setting " : "settings ") + from + ": " + e.what());
      }
    }
    holder_ = nullptr;
    frame_ = nullptr;
  }

  // The rules declared on the classes' fields, for every component at once.
  void CheckRules() {
    std::vector<std::string> errors;
    for (const auto& p : pending_) {
      const Node* node = p.node;
      frame_ = p.frame;
      CheckFieldRules(
          {p.component, p.objectPath, p.line,
           [node](const std::string& field) {
             const Node* value = node->Find(field);
             return value ? LineOf(*value) : 0;
           }},
          [&](int line, const std::string& message) { errors.push_back(Place(line, message)); });
    }
    frame_ = nullptr;
    if (errors.empty()) return;
    std::string all;
    for (const auto& e : errors) all += (all.empty() ? "" : "\n") + e;
    throw LoadError(all);
  }

  static void AdoptChild(SceneObject& parent, ObjectPtr child);

  SceneTree& tree_;
  std::string file_;
  std::string assets_;             // files that fields name are checked here ("": not checked)
  std::size_t bytes_;              // of the scene's text and its includes'
  std::size_t values_ = 0;         // in the scene and its includes, counted once there are any
  std::deque<std::string> files_;  // the scene and its includes, named by frames and templates
  std::deque<Node> docs_;          // the included files, whose templates are read on use
  std::set<std::string> included_;
  std::map<std::string, Template> templates_;
  std::set<std::string> expanding_;
  std::deque<PendingFields> pending_;  // grows without copying: one per component of the scene
  std::deque<Node> instances_;         // template copies, read again by ReadFields
  SettingRefs refs_;
  FramePtr frame_;                 // the template instance being built or read
  SceneObject* holder_ = nullptr;  // the object whose fields are read, for relative references
  std::size_t objects_ = 0;
  std::size_t expandedValues_ = 0;
  std::size_t expandedBytes_ = 0;
};

}  // namespace

// Staging objects are not attached; the world adopts the roots once the build succeeded.
void SceneStaging::Adopt(SceneObject& parent, ObjectPtr child) {
  // Sets the links directly and gives the parent ownership of the child.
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

namespace {

SceneBuild BuildFromTree(SceneTree& tree, Settings& settings, const Node& doc,
                         const std::string& fileLabel, std::size_t bytes,
                         const std::string& assets) {
  SceneBuild out;
  Builder b(tree, settings, fileLabel, bytes, assets);
  try {
    b.Run(doc);
  } catch (const LoadError& e) {
    out.error = e.what();
    return out;
  }
  out.ok = true;
  out.name = b.name.empty() ? std::filesystem::path(fileLabel).stem().string() : b.name;
  out.roots = std::move(b.roots);
  out.notes = std::move(b.notes);
  return out;
}

}  // namespace

SceneBuild BuildSceneFromText(SceneTree& tree, Settings& settings, const std::string& text,
                              const std::string& fileLabel, const std::string& assets) {
  Node doc;
  if (std::string e = ParseYaml(text, fileLabel, SceneLimits(), doc); !e.empty()) {
    SceneBuild out;
    out.error = std::move(e);
    return out;
  }
  return BuildFromTree(tree, settings, doc, fileLabel, text.size(), assets);
}

SceneBuild BuildScene(SceneTree& tree, Settings& settings, const std::string& file,
                      const std::string& assets) {
  std::string text;
  if (std::string e = ReadBoundedFile(file, kMaxSceneBytes, text); !e.empty()) {
    SceneBuild out;
    out.error = file + ": cannot read the scene file: " + e;
    return out;
  }
  Node doc;
  if (std::string e = ParseYaml(text, file, SceneLimits(), doc); !e.empty()) {
    SceneBuild out;
    out.error = std::move(e);
    return out;
  }
  // The tree holds all it needs: the text goes before the objects are built beside the tree.
  const std::size_t bytes = text.size();
  std::string().swap(text);
  return BuildFromTree(tree, settings, doc, file, bytes, assets);
}

// Returns an empty string on success and a message otherwise. The result is built in a local list,
// so out keeps its old contents if any entry is wrong.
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
    // The insert fails for a name already seen, so each name stands for one scene.
    if (!names.insert(n->text()).second)
      return file + ":" + std::to_string(line) + ": scene '" + n->text() + "' listed twice";
    // Paths are relative to the list's own folder: "a.yaml" listed in "data/build.yaml" becomes
    // "data/a.yaml". An absolute path is kept as it is.
    list.emplace_back(n->text(), (dir / f->text()).string());
  }
  out = std::move(list);
  return {};
}

}  // namespace eng
