#include "player/runner/Runner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/core/EngineClasses.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Ui.h"
#include "game/registration.h"
#include "game/state/GameConfiguration.h"
#include "player/runner/Dump.h"
#include "player/runner/Fixtures.h"

namespace fs = std::filesystem;

namespace runner {

// ---------------------------------------------------------------------------------------------
// Command line

const char* Usage() {
  return "usage: familydays [--headless] [options]\n"
         "  --headless          run without a window (the only mode of this build)\n"
         "  --scenes DIR        folder with build.yaml (default: scenes)\n"
         "  --scene NAME        start scene by name (default: build index 0)\n"
         "  --scene-file PATH   start from a scene file outside the build list\n"
         "  --script PATH       play a script, then exit\n"
         "  --run SECONDS       run this long (after the script, if any), then exit\n"
         "  --step SECONDS      fixed real step per frame (default: 1/60)\n"
         "  --store PATH        key-value store file (default: $FAMILYDAYS_STORE, else the\n"
         "                      data folder's prefs.db)\n"
         "  --fresh-store       delete the store file (and its -wal, -shm) first\n"
         "  --settings PATH     settings YAML file\n"
         "  --dump              print the scene dump at exit\n"
         "  --quiet             do not echo log lines\n"
         "  --help              show this text\n"
         "exit codes: 0 ok, 1 failed expectation or runtime failure, 2 bad command line,\n"
         "unreadable or malformed script, bad settings file or start scene that does not load\n";
}

namespace {

bool ReadSeconds(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

}  // namespace

std::string ParseCommandLine(int argc, const char* const* argv, Options& out) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::optional<std::string> inlineValue;
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    auto flag = [&](bool& target) {
      if (inlineValue) return "'" + arg + "' takes no value";
      target = true;
      return std::string();
    };
    std::string value;
    auto takeValue = [&]() -> std::string {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        return "'" + arg + "' needs a value";
      }
      if (value.empty()) return "'" + arg + "' needs a value";
      return {};
    };
    std::string e;
    if (arg == "--headless") {
      e = flag(out.headless);
    } else if (arg == "--help" || arg == "-h") {
      e = flag(out.help);
    } else if (arg == "--fresh-store") {
      e = flag(out.freshStore);
    } else if (arg == "--dump") {
      e = flag(out.dump);
    } else if (arg == "--quiet") {
      e = flag(out.quiet);
    } else if (arg == "--scenes") {
      if (e = takeValue(); e.empty()) out.scenesDir = value;
    } else if (arg == "--scene") {
      if (e = takeValue(); e.empty()) out.scene = value;
    } else if (arg == "--scene-file") {
      if (e = takeValue(); e.empty()) out.sceneFile = value;
    } else if (arg == "--script") {
      if (e = takeValue(); e.empty()) out.script = value;
    } else if (arg == "--store") {
      if (e = takeValue(); e.empty()) out.store = value;
    } else if (arg == "--settings") {
      if (e = takeValue(); e.empty()) out.settings = value;
    } else if (arg == "--run" || arg == "--step") {
      double seconds = 0;
      if (e = takeValue(); e.empty()) {
        if (!ReadSeconds(value, seconds) || seconds < 0 || (arg == "--step" && seconds == 0))
          e = "'" + arg + "' needs a number of seconds" + (arg == "--step" ? " above 0" : "") +
              ", not '" + value + "'";
        else if (arg == "--run")
          out.runSeconds = seconds;
        else
          out.step = seconds;
      }
    } else {
      e = "unknown option '" + arg + "'";
    }
    if (!e.empty()) return e;
  }
  if (!out.scene.empty() && !out.sceneFile.empty())
    return "'--scene' and '--scene-file' cannot be used together";
  return {};
}

// ---------------------------------------------------------------------------------------------
// Paths

eng::SceneObject* FindPath(eng::World& world, const std::string& path) {
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  eng::SceneObject* root = nullptr;
  world.ForEachObject([&](eng::SceneObject& o) {
    if (!root && !o.parent() && o.name() == rootName) root = &o;
  });
  if (!root || slash == std::string::npos) return root;
  return root->FindChild(std::string_view(path).substr(slash + 1));
}

class Runner::Resolver : public eng::RefResolver {
 public:
  explicit Resolver(Runner& runner) : runner_(runner) {}
  eng::SceneObject* FindObject(const std::string& path) override {
    return runner_.world_ ? FindPath(*runner_.world_, path) : nullptr;
  }

 private:
  Runner& runner_;
};

// ---------------------------------------------------------------------------------------------
// Start-up

Runner::Runner(Options options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)),
      out_(out),
      err_(err),
      resolver_(std::make_unique<Resolver>(*this)) {}

// The world goes first, while the store's error hook can still fall back to earlyErrors_.
Runner::~Runner() {
  game::GameConfiguration::BindStore(nullptr);
  world_.reset();
}

std::string Runner::StorePath(eng::Settings& settings) const {
  if (!options_.store.empty()) return options_.store;
  if (const char* env = std::getenv("FAMILYDAYS_STORE"); env && *env) return env;
  eng::Log log;
  log.SetSink({});
  eng::Application app(log, settings);
  return (fs::path(app.dataFolder()) / "prefs.db").string();
}

int Runner::Start() {
  eng::RegisterEngineClasses(registry_);
  game::RegisterGameClasses(registry_);
  RegisterFixtureClasses(registry_);

  // The whole script is read and checked before anything runs.
  if (options_.scriptText || !options_.script.empty()) {
    std::string text;
    if (options_.scriptText) {
      text = *options_.scriptText;
    } else {
      std::ifstream in(options_.script, std::ios::binary);
      if (!in) {
        err_ << options_.script << ": cannot read the script\n";
        return kExitUsage;
      }
      std::ostringstream buf;
      buf << in.rdbuf();
      text = buf.str();
    }
    script_ = ParseScript(text, options_.script, &registry_);
    if (!script_.ok()) {
      err_ << script_.error << "\n";
      return kExitUsage;
    }
  }

  // The settings file is checked before the store opens, and may move the data folder.
  eng::Settings settings;
  if (!options_.settings.empty()) {
    if (std::string e = settings.LoadFile(options_.settings); !e.empty()) {
      err_ << options_.settings << ": " << e << "\n";
      return kExitUsage;
    }
  }
  const std::string storePath = StorePath(settings);
  if (options_.freshStore && storePath != ":memory:") {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(storePath + suffix, ec);
  }
  std::unique_ptr<eng::KeyValueStore> store;
  try {
    store = std::make_unique<eng::KeyValueStore>(storePath, [this](const std::string& line) {
      if (world_)
        world_->log().Error(line);
      else
        earlyErrors_.push_back(line);
    });
  } catch (const std::exception& e) {
    err_ << "cannot open the store: " << e.what() << "\n";
    return kExitFailed;
  }
  world_ = std::make_unique<eng::World>(registry_, std::move(store));
  game::GameConfiguration::BindStore(&world_->store());
  if (options_.quiet) {
    world_->log().SetSink({});
  } else {
    world_->log().SetSink([this](const eng::Log::Line& line) {
      (line.kind == eng::Log::Kind::Error ? err_ : out_) << line.text << std::endl;
    });
  }
  for (const std::string& line : earlyErrors_) world_->log().Error(line);
  earlyErrors_.clear();

  if (!options_.settings.empty()) world_->settings().LoadFile(options_.settings);

  const std::string buildFile = (fs::path(options_.scenesDir) / "build.yaml").string();
  std::vector<std::pair<std::string, std::string>> build;
  if (options_.sceneFile.empty() || fs::exists(buildFile)) {
    if (std::string e = eng::ReadBuildList(buildFile, build); !e.empty()) {
      err_ << e << "\n";
      return kExitUsage;
    }
  }
  world_->SetBuildList(build);

  std::string start = options_.sceneFile;
  if (start.empty()) {
    if (!options_.scene.empty()) {
      if (world_->BuildIndexOf(options_.scene) < 0) {
        err_ << "scene '" << options_.scene << "' is not in the build list " << buildFile << "\n";
        return kExitUsage;
      }
      start = options_.scene;
    } else if (!build.empty()) {
      start = build.front().first;
    } else {
      err_ << buildFile << ": the build list names no scenes\n";
      return kExitUsage;
    }
  }
  if (!world_->LoadSceneNow(start)) {
    // The loader's message has gone to the log; repeat it when the log is silent.
    if (options_.quiet)
      for (const auto& line : world_->log().lines())
        if (line.kind == eng::Log::Kind::Error) err_ << line.text << "\n";
    err_ << "cannot start the scene '" << start << "'\n";
    return kExitUsage;
  }
  return -1;
}

int Runner::Run() {
  int code = Start();
  if (code < 0) {
    try {
      code = Play();
    } catch (const std::exception& e) {
      err_ << "runtime failure: " << e.what() << "\n";
      code = kExitFailed;
    }
  }
  if (options_.dump && world_) out_ << DumpWorld(*world_) << std::flush;
  return code;
}

void Runner::RunFrames(long long frames, bool stopOnQuit) {
  for (long long i = 0; i < frames; ++i) {
    if (stopOnQuit && world_->quitRequested()) return;
    world_->RunFrame(options_.step);
  }
}

int Runner::Play() {
  const bool scripted = options_.scriptText || !options_.script.empty();
  for (const Step& step : script_.steps)
    if (!Execute(step)) return kExitFailed;
  if (options_.runSeconds) {
    RunFrames(FramesFor(*options_.runSeconds, options_.step), true);
  } else if (!scripted) {
    // Headless runs need an end even when the game never quits.
    RunFrames(FramesFor(600.0, options_.step), true);
  }
  return kExitOk;
}

// ---------------------------------------------------------------------------------------------
// Steps

bool Runner::Error(const Step& step, const std::string& message) {
  err_ << options_.script << ":" << step.line << ": " << step.source << "\n  error: " << message
       << std::endl;
  return false;
}

bool Runner::Expect(const Step& step, bool ok, const std::string& expected,
                    const std::string& found) {
  if (ok) return true;
  err_ << options_.script << ":" << step.line << ": " << step.source << "\n  expected: " << expected
       << "\n  found: " << found << std::endl;
  return false;
}

eng::SceneObject* Runner::Object(const Step& step, const std::string& path) {
  eng::SceneObject* o = FindPath(*world_, path);
  if (!o) Error(step, "no object at path '" + path + "'");
  return o;
}

eng::Component* Runner::ComponentOn(const Step& step, eng::SceneObject& o, const std::string& cls) {
  const eng::ClassInfo* info = registry_.Find(cls);
  if (!info) {
    Error(step, "unknown component class '" + cls + "'");
    return nullptr;
  }
  for (const auto& c : o.components())
    if (c->classInfo() && c->classInfo()->IsA(*info)) return c.get();
  Error(step, "no " + cls + " on '" + o.path() + "'");
  return nullptr;
}

namespace {

std::string Bool(bool b) {
  return b ? "true" : "false";
}

std::string Color(const glm::vec4& c) {
  return eng::FormatFloat(c.x) + " " + eng::FormatFloat(c.y) + " " + eng::FormatFloat(c.z) + " " +
         eng::FormatFloat(c.w);
}

bool Near(double a, double b) {
  return std::fabs(a - b) <= 1e-4;
}

std::string Written(const Token& t) {
  return t.quoted ? "\"" + t.text + "\"" : t.text;
}

std::string LastError(const eng::Log& log) {
  for (auto it = log.lines().rbegin(); it != log.lines().rend(); ++it)
    if (it->kind == eng::Log::Kind::Error) return it->text;
  return {};
}

}  // namespace

bool Runner::Load(const Step& step) {
  const std::string& what = step.name;
  const auto& build = world_->buildList();
  std::string target;
  long long index = -1;
  auto r = std::from_chars(what.data(), what.data() + what.size(), index);
  if (r.ec == std::errc() && r.ptr == what.data() + what.size()) {
    if (index < 0 || index >= static_cast<long long>(build.size()))
      return Error(step, "no scene at build index " + what + " (the build list has " +
                             std::to_string(build.size()) + ")");
    target = build[static_cast<std::size_t>(index)].first;
  } else if (world_->BuildIndexOf(what) >= 0) {
    target = what;
  } else if (what.find('/') != std::string::npos || fs::path(what).extension() == ".yaml") {
    // Relative files are looked up from the working folder, then from the script's folder.
    target = what;
    fs::path besideScript = fs::path(options_.script).parent_path() / what;
    if (fs::path(what).is_relative() && !fs::exists(what) && fs::exists(besideScript))
      target = besideScript.string();
  } else {
    return Error(step, "scene '" + what + "' is not in the build list");
  }
  const std::size_t before = world_->log().lines().size();
  if (!world_->LoadSceneNow(target)) {
    std::string why = world_->log().lines().size() > before ? LastError(world_->log()) : "";
    return Error(step, "cannot load '" + what + "'" + (why.empty() ? "" : ": " + why));
  }
  return true;
}

bool Runner::ButtonStep(const Step& step) {
  eng::SceneObject* o = Object(step, step.path);
  if (!o) return false;
  auto* button = o->GetComponent<eng::Button>();
  if (!button) return Error(step, "no Button on '" + step.path + "'");
  if (!o->activeInHierarchy()) return Error(step, "'" + step.path + "' is inactive");
  if (!button->enabled()) return Error(step, "the Button on '" + step.path + "' is disabled");
  if (eng::CanvasOf(*o) && !eng::ShownOnCanvas(*o))
    return Error(step, "'" + step.path + "' is hidden: a canvas above it is disabled");
  if (!button->interactable)
    return Error(step, "the Button on '" + step.path + "' is not interactable");
  if (step.kind == StepKind::Click)
    button->Click();
  else if (step.kind == StepKind::Press)
    button->Press();
  else
    button->Release();
  return true;
}

bool Runner::Walk(const Step& step) {
  eng::SceneObject* o = Object(step, step.path);
  eng::SceneObject* t = o ? Object(step, step.target) : nullptr;
  if (!t) return false;
  const eng::ObjectHandle body = o->handle(), goal = t->handle();
  const double speed = step.numbers.empty() ? 4.0 : step.numbers[0];
  const long long limit = FramesFor(120.0, options_.step);
  for (long long frame = 0;; ++frame) {
    if (!body) return Error(step, "'" + step.path + "' was destroyed on the way");
    if (!goal) return Error(step, "'" + step.target + "' was destroyed on the way");
    const glm::vec3 from = body->transform().position(), to = goal->transform().position();
    const float distance = glm::length(to - from);
    if (distance <= 1e-4f) return true;
    if (frame >= limit)
      return Error(step, "did not reach '" + step.target + "' within 120 s (" +
                             eng::FormatFloat(distance) + " m left)");
    // The walk covers game time, as the game's own movement does.
    const float reach = static_cast<float>(speed * options_.step * world_->timeScale());
    body->transform().SetPosition(
        distance <= reach + 1e-4f ? to : from + (to - from) * (reach / distance));
    world_->RunFrame(options_.step);
  }
}

bool Runner::Execute(const Step& step) {
  eng::World& w = *world_;
  eng::CodecContext ctx{&registry_, resolver_.get()};
  try {
    switch (step.kind) {
      case StepKind::Load:
        return Load(step);
      case StepKind::Wait:
        RunFrames(FramesFor(step.numbers[0], options_.step), false);
        return true;
      case StepKind::Frames:
        RunFrames(static_cast<long long>(step.numbers[0]), false);
        return true;
      case StepKind::Click:
      case StepKind::Press:
      case StepKind::Release:
        return ButtonStep(step);
      case StepKind::Axis:
        w.input().SetAxis(step.name, static_cast<float>(step.numbers[0]));
        return true;
      case StepKind::Pointer:
        w.input().SetPointerButton(static_cast<int>(step.numbers[0]), step.flag);
        return true;
      case StepKind::Key:
        w.input().SetKey(step.name, step.flag);
        return true;
      case StepKind::Place: {
        eng::SceneObject* o = Object(step, step.path);
        if (!o) return false;
        o->transform().SetPosition(glm::vec3(step.numbers[0], step.numbers[1], step.numbers[2]));
        return true;
      }
      case StepKind::Move: {
        eng::SceneObject* o = Object(step, step.path);
        eng::SceneObject* t = o ? Object(step, step.target) : nullptr;
        if (!t) return false;
        o->transform().SetPosition(t->transform().position());
        return true;
      }
      case StepKind::Walk:
        return Walk(step);
      case StepKind::Call: {
        eng::SceneObject* o = Object(step, step.path);
        if (!o) return false;
        if (step.name == "SceneObject") {
          o->SetActive(step.flag);
          return true;
        }
        eng::Component* c = ComponentOn(step, *o, step.name);
        if (!c) return false;
        eng::Arg arg;
        if (const eng::OpInfo* op = c->classInfo()->FindOp(step.member); op && step.hasArg) {
          try {
            arg = eng::ParseArg(op->arg, eng::Node::Scalar(step.arg.text), ctx);
          } catch (const eng::ParseError& e) {
            return Error(step, e.what());
          }
        }
        if (std::string e = eng::CallOperation(*c, step.member, arg); !e.empty())
          return Error(step, e);
        return true;
      }
      case StepKind::Routine: {
        eng::SceneObject* o = Object(step, step.path);
        eng::Component* c = o ? ComponentOn(step, *o, step.name) : nullptr;
        if (!c) return false;
        c->StartRoutine(step.member);  // a refusal is the game's business and goes to the log
        return true;
      }
      case StepKind::Set: {
        const eng::StaticInfo* var = registry_.FindStatic(step.name);
        try {
          var->parse(step.yaml, ctx);
        } catch (const eng::ParseError& e) {
          return Error(step, step.name + ": " + e.what());
        }
        return true;
      }
      case StepKind::SetKey:
        switch (step.key.type) {
          case KeyValue::Type::Int:
            w.store().SetInt(step.name, step.key.i);
            break;
          case KeyValue::Type::Float:
            w.store().SetFloat(step.name, step.key.f);
            break;
          case KeyValue::Type::Text:
            w.store().SetString(step.name, step.key.s);
            break;
        }
        return true;
      case StepKind::Setting:
        w.settings().Set(step.name, step.target);
        return true;
      case StepKind::Online:
        w.app().SetReachability(step.flag ? eng::Reachability::ViaLocalArea
                                          : eng::Reachability::NotReachable);
        return true;
      case StepKind::TimeScale:
        w.SetTimeScale(step.numbers[0]);
        return true;
      case StepKind::ExpectActive:
      case StepKind::ExpectActiveSelf: {
        eng::SceneObject* o = Object(step, step.path);
        if (!o) return false;
        bool found = step.kind == StepKind::ExpectActive ? o->activeInHierarchy() : o->activeSelf();
        return Expect(step, found == step.flag, Bool(step.flag), Bool(found));
      }
      case StepKind::ExpectText: {
        eng::SceneObject* o = Object(step, step.path);
        if (!o) return false;
        auto* label = o->GetComponent<eng::Label>();
        if (!label) return Error(step, "no Label on '" + step.path + "'");
        return Expect(step, label->text == step.target, "\"" + step.target + "\"",
                      "\"" + label->text + "\"");
      }
      case StepKind::ExpectColor: {
        eng::SceneObject* o = Object(step, step.path);
        if (!o) return false;
        glm::vec4 color;
        if (auto* label = o->GetComponent<eng::Label>())
          color = label->color;
        else if (auto* image = o->GetComponent<eng::Image>())
          color = image->color;
        else
          return Error(step, "no Label or Image on '" + step.path + "'");
        const glm::vec4 want(step.numbers[0], step.numbers[1], step.numbers[2], step.numbers[3]);
        bool ok = true;
        for (int i = 0; i < 4; ++i) ok = ok && Near(color[i], want[i]);
        return Expect(step, ok, Color(want), Color(color));
      }
      case StepKind::ExpectFill: {
        eng::SceneObject* o = Object(step, step.path);
        if (!o) return false;
        auto* image = o->GetComponent<eng::Image>();
        if (!image) return Error(step, "no Image on '" + step.path + "'");
        return Expect(step, Near(image->fillAmount, step.numbers[0]),
                      eng::FormatFloat(step.numbers[0]), eng::FormatFloat(image->fillAmount));
      }
      case StepKind::ExpectPosition: {
        eng::SceneObject* o = Object(step, step.path);
        if (!o) return false;
        const glm::vec3 p = o->transform().position();
        const glm::vec3 want(step.numbers[0], step.numbers[1], step.numbers[2]);
        auto text = [](const glm::vec3& v) {
          return eng::FormatFloat(v.x) + " " + eng::FormatFloat(v.y) + " " + eng::FormatFloat(v.z);
        };
        return Expect(step, Near(p.x, want.x) && Near(p.y, want.y) && Near(p.z, want.z), text(want),
                      text(p));
      }
      case StepKind::ExpectField: {
        eng::SceneObject* o = Object(step, step.path);
        eng::Component* c = o ? ComponentOn(step, *o, step.name) : nullptr;
        if (!c) return false;
        const std::string found = c->classInfo()->FindField(step.member)->format(*c);
        return Expect(step, ValuesMatch(step.expected, ParseValue(found)), Written(step.arg),
                      found);
      }
      case StepKind::ExpectVar: {
        const std::string found = registry_.FindStatic(step.name)->format();
        return Expect(step, ValuesMatch(step.expected, ParseValue(found)), Written(step.arg),
                      found);
      }
      case StepKind::ExpectKey: {
        const KeyValue& want = step.key;
        KeyValue got = want;
        bool ok = false;
        switch (want.type) {
          case KeyValue::Type::Int:
            got.i = w.store().GetInt(step.name);
            ok = got.i == want.i;
            break;
          case KeyValue::Type::Float:
            got.f = w.store().GetFloat(step.name);
            ok = Near(got.f, want.f);
            break;
          case KeyValue::Type::Text:
            got.s = w.store().GetString(step.name);
            ok = got.s == want.s;
            break;
        }
        if (ok) return true;
        std::string found = got.Display();
        if (!w.store().HasKey(step.name)) {
          found += " (the key is absent)";
        } else {
          for (const auto& [key, stored] : w.store().Entries())
            if (key == step.name && stored != found) found += " (stored: " + stored + ")";
        }
        return Expect(step, false, want.Display(), found);
      }
      case StepKind::ExpectTimeScale:
        return Expect(step, Near(w.timeScale(), step.numbers[0]), eng::FormatFloat(step.numbers[0]),
                      eng::FormatFloat(w.timeScale()));
      case StepKind::ExpectScene:
        return Expect(step, w.activeSceneName() == step.target, step.target, w.activeSceneName());
      case StepKind::ExpectLog:
      case StepKind::ExpectNoLog: {
        const std::string* seen = nullptr;
        for (const auto& line : w.log().lines())
          if (line.text.find(step.target) != std::string::npos) {
            seen = &line.text;
            break;
          }
        if (step.kind == StepKind::ExpectLog)
          return Expect(step, seen != nullptr, "a log line containing \"" + step.target + "\"",
                        "none among " + std::to_string(w.log().lines().size()) + " lines");
        return Expect(step, seen == nullptr, "no log line containing \"" + step.target + "\"",
                      seen ? "\"" + *seen + "\"" : "");
      }
      case StepKind::ExpectOpened: {
        const auto& opened = w.app().openedURLs();
        bool ok = std::find(opened.begin(), opened.end(), step.target) != opened.end();
        std::string found;
        for (const auto& url : opened) found += (found.empty() ? "\"" : ", \"") + url + "\"";
        return Expect(step, ok, "\"" + step.target + "\"",
                      found.empty() ? "nothing opened" : found);
      }
      case StepKind::Dump:
        out_ << DumpWorld(w) << std::flush;
        return true;
    }
  } catch (const std::exception& e) {
    return Error(step, std::string("runtime failure: ") + e.what());
  }
  return Error(step, "step not handled");
}

}  // namespace runner
