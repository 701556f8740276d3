/*
 * Defines the steps a script can use and the code that checks and runs them. FindStep picks a
 * table entry from a line's tokens; the entry's parser checks the words through StepArgs and fills
 * a Step, and its action later runs that Step against the Runner's world. The Step carries
 * everything the action knows of the line, so both halves of an entry must agree on what each
 * field and each index in `numbers` means. Names of classes, fields and operations are checked
 * while parsing if there is a registry; object paths are looked up when the step runs.
 */
#include "player/runner/Steps.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/core/Codec.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/media/Media.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/ShareSheet.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "player/runner/Dump.h"
#include "player/runner/Reload.h"
#include "player/runner/Runner.h"

namespace runner {

// ---------------------------------------------------------------------------------------------
// Argument checks

std::string StepArgs::Usage() const {
  return "usage: " + std::string(def_.usage);
}

// Appends the value to the step's numbers, so the order in which a parser calls this fixes the
// index its action reads. Both bounds are inclusive. The result is an error message, empty on
// success, and a refused word appends nothing.
std::string StepArgs::Number(std::size_t i, double min, double max) {
  double v = 0;
  if (!ReadDouble(text(i), v)) return "expected a number, found '" + text(i) + "'";
  if (v < min)
    return "expected a number of at least " + eng::FormatFloat(min) + ", found '" + text(i) + "'";
  if (v > max)
    return "expected a number of at most " + eng::FormatFloat(max) + ", found '" + text(i) + "'";
  step_.numbers.push_back(v);
  return {};
}

// For values the action will narrow to float. Number() does the reading, then the size is checked
// here, because a double such as 1e39 reads well but has no finite float.
std::string StepArgs::Float(std::size_t i) {
  const double limit = std::numeric_limits<float>::max();
  if (auto e = Number(i); !e.empty()) return e;
  if (std::fabs(step_.numbers.back()) > limit) {
    // Number() has already appended the value, so it is taken back; a refused word must leave no
    // entry behind.
    step_.numbers.pop_back();
    return "the number '" + text(i) + "' is too large";
  }
  return {};
}

// Reads through ReadInt, so a word like 2.5 is refused and not rounded. The value is kept as a
// double among the other numbers, which holds whole numbers exactly up to 2^53; a larger `max`
// would lose digits. `what` is the noun in the message, as in "expected a count 0..10".
std::string StepArgs::Whole(std::size_t i, long long min, long long max, const char* what) {
  long long n = 0;
  if (!ReadInt(text(i), n) || n < min || n > max)
    return std::string("expected ") + what + " " + std::to_string(min) + ".." +
           std::to_string(max) + ", found '" + text(i) + "'";
  step_.numbers.push_back(static_cast<double>(n));
  return {};
}

// Any pair of opposite words can be read this way, not just true and false: `yes` sets the flag
// and `no` clears it. Callers pass down/up, world/local and name/tag, so the flag's meaning
// depends on the step.
std::string StepArgs::Bool(std::size_t i, const char* yes, const char* no) {
  if (text(i) == yes)
    step_.flag = true;
  else if (text(i) == no)
    step_.flag = false;
  else
    return std::string("expected ") + yes + " or " + no + ", found '" + text(i) + "'";
  return {};
}

// The type of a stored value comes from how it is written: 5 is an Int, 5.5 a Float, abc a Text
// and "5" in quotes a Text as well. The order of the tests matters, since a whole number would
// also read as a double.
std::string StepArgs::KeyValueAt(std::size_t i) {
  const Token& t = args_[i];
  KeyValue& kv = step_.key;
  long long n = 0;
  double d = 0;
  if (t.quoted) {
    kv.type = KeyValue::Type::Text;
    kv.s = t.text;
  } else if (ReadInt(t.text, n)) {
    // A whole number beyond int is an error and doesn't fall through to Float: 3000000000 is
    // refused, where storing it as a float would change both its type and its precision.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
      return "integer out of range: '" + t.text + "'";
    kv.type = KeyValue::Type::Int;
    kv.i = static_cast<int>(n);
  } else if (ReadDouble(t.text, d)) {
    if (std::fabs(d) > std::numeric_limits<float>::max())
      return "the number '" + t.text + "' is too large";
    kv.type = KeyValue::Type::Float;
    kv.f = static_cast<float>(d);
  } else {
    kv.type = KeyValue::Type::Text;
    kv.s = t.text;
  }
  return {};
}

// Without a registry this returns no error and leaves `out` null, so an empty message alone
// doesn't mean the class was found. Callers that go on to look up a field or an operation must
// test the pointer as well.
std::string StepArgs::Class(const std::string& name, const eng::ClassInfo*& out) const {
  out = nullptr;
  if (!registry_) return {};
  out = registry_->Find(name);
  if (!out) return "unknown component class '" + name + "'";
  return {};
}

std::string StepArgs::Static(const std::string& name) const {
  if (registry_ && !registry_->FindStatic(name)) return "unknown class variable '" + name + "'";
  return {};
}

std::string StepArgs::Field() {
  return Source(0, 3);
}

// Keeps the value twice: parsed in `expected` for comparing, and as the token in `arg` so messages
// can show it as it was written. It has no way to fail, which is why some parsers ignore its
// result.
std::string StepArgs::ExpectedValue(std::size_t i) {
  step_.arg = args_[i];
  step_.expected = ValueOf(args_[i]);
  return {};
}

// A value source is one word, `Class.variable`, or three, `<path> <Component> <field>`, starting
// at word `at`. The one-word form leaves `path` empty, and ReadSource() later tells the two apart
// by that. Any other count is a usage error.
std::string StepArgs::Source(std::size_t at, std::size_t words) {
  if (words == 1) {
    step_.name = text(at);
    return Static(step_.name);
  }
  if (words != 3) return Usage();
  step_.path = text(at);
  step_.name = text(at + 1);
  step_.member = text(at + 2);
  const eng::ClassInfo* cls = nullptr;
  if (auto e = Class(step_.name, cls); !e.empty()) return e;
  // `cls` is null when there is no registry; the field name is then accepted unchecked.
  if (cls && !cls->FindField(step_.member))
    return step_.name + " has no field '" + step_.member + "'";
  return {};
}

// ---------------------------------------------------------------------------------------------
// Shared helpers

namespace {

std::string BoolText(bool b) {
  return b ? "true" : "false";
}

std::string Color(const glm::vec4& c) {
  return eng::FormatFloat(c.x) + " " + eng::FormatFloat(c.y) + " " + eng::FormatFloat(c.z) + " " +
         eng::FormatFloat(c.w);
}

std::string Vec3(const glm::vec3& v) {
  return eng::FormatFloat(v.x) + " " + eng::FormatFloat(v.y) + " " + eng::FormatFloat(v.z);
}

// The limit itself counts as near. The default of 1e-4 absorbs float rounding in steps that take
// no tolerance of their own.
bool Near(double a, double b, double tolerance = 1e-4) {
  return std::fabs(a - b) <= tolerance;
}

std::string Written(const Token& t) {
  return t.quoted ? "\"" + t.text + "\"" : t.text;
}

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// Numbers of a value (a number or a flat list of numbers), false when it holds anything else.
bool NumbersOf(const Value& v, std::vector<double>& out) {
  // A single number gives one entry and [1, 2, 3] gives three; a nested list or a word that is no
  // number fails the whole value. An empty list succeeds with no entries. After a failure `out`
  // may hold the items read so far, so it must not be used.
  out.clear();
  double d = 0;
  if (!v.list) {
    if (!ReadDouble(v.text, d)) return false;
    out.push_back(d);
    return true;
  }
  for (const Value& item : v.items) {
    if (item.list || !ReadDouble(item.text, d)) return false;
    out.push_back(d);
  }
  return true;
}

// The angle in degrees between two rotations; q and -q are the same rotation. The half-angle
// formula stays precise for small angles, where acos of a dot product would not.
double AngleBetween(const glm::quat& a, glm::quat b) {
  // Without the flip, q and -q would come out 360 degrees apart: the difference has length 2, the
  // sum length 0, atan2 gives 90 and four times that is 360.
  if (glm::dot(a, b) < 0) b = -b;
  const glm::dvec4 x(a.x, a.y, a.z, a.w), y(b.x, b.y, b.z, b.w);
  // For unit quaternions the atan2 is half the angle between them as 4D vectors, and that angle is
  // half the rotation, hence the factor 4. A quarter turn against no turn: the vectors are 45
  // degrees apart, atan2 gives 22.5, and the result is 90.
  return 4.0 * std::atan2(glm::length(x - y), glm::length(x + y)) * 180.0 / 3.14159265358979323846;
}

std::string ParseNothing(StepArgs& a) {
  return a.Count(0, 0) ? "" : a.Usage();
}

std::string ParsePath(StepArgs& a) {
  if (!a.Count(1, 1)) return a.Usage();
  a.step().path = a.text(0);
  return {};
}

std::string ParseTarget(StepArgs& a) {
  if (!a.Count(1, 1)) return a.Usage();
  a.step().target = a.text(0);
  return {};
}

std::string ParseCount(StepArgs& a) {
  if (!a.Count(1, 1)) return a.Usage();
  return a.Whole(0, 0, 1'000'000'000, "a count");
}

std::string ParsePathBool(StepArgs& a) {
  if (!a.Count(2, 2)) return a.Usage();
  a.step().path = a.text(0);
  return a.Bool(1, "true", "false");
}

// Leaves x, y and z in numbers[0] to numbers[2], each known to fit a float, which Pose() relies on
// when it builds its vector.
std::string ParsePathXyz(StepArgs& a) {
  if (!a.Count(4, 4)) return a.Usage();
  a.step().path = a.text(0);
  for (std::size_t i = 1; i <= 3; ++i)
    if (auto e = a.Float(i); !e.empty()) return e;
  return {};
}

std::string ParseKeyValue(StepArgs& a) {
  if (!a.Count(2, 2)) return a.Usage();
  a.step().name = a.text(0);
  return a.KeyValueAt(1);
}

// Leaves x, y, z and the tolerance in numbers[0] to numbers[3]; the fourth is filled even when the
// script omits it, so actions can read it without a check. The unit depends on the step: degrees
// for `expect rotation`, a distance for the others.
std::string ParsePathXyzTolerance(StepArgs& a) {
  if (!a.Count(4, 5)) return a.Usage();
  a.step().path = a.text(0);
  for (std::size_t i = 1; i <= 3; ++i)
    if (auto e = a.Float(i); !e.empty()) return e;
  if (a.size() == 5) return a.Number(4, 0.0);
  a.step().numbers.push_back(0.01);
  return {};
}

std::string ParseDate(StepArgs& a) {
  if (!a.Count(2, 2)) return a.Usage();
  const std::string date = a.text(0), time = a.text(1);
  // Exactly YYYY-MM-DD and HH:MM:SS, a day that exists in its month.
  auto digits = [](const std::string& t, std::size_t at, std::size_t n, int& out) {
    // Reads exactly n digits from `at`, with no sign or blank allowed, so "05" gives 5 while "+5"
    // and " 5" fail. The index is checked against the length before each character is read.
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
      if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
      out = out * 10 + (t[i] - '0');
    }
    return true;
  };
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  // The lengths are tested first, because the separators are then read by position. Since && stops
  // at the first failure, a short word never reaches those reads.
  bool ok = date.size() == 10 && date[4] == '-' && date[7] == '-' && time.size() == 8 &&
            time[2] == ':' && time[5] == ':' && digits(date, 0, 4, y) && digits(date, 5, 2, mo) &&
            digits(date, 8, 2, d) && digits(time, 0, 2, h) && digits(time, 3, 2, mi) &&
            digits(time, 6, 2, sec) && y >= 1970 && mo >= 1 && mo <= 12 && h <= 23 && mi <= 59 &&
            sec <= 59;
  if (ok) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // Runs only when `ok` holds, so mo is 1 to 12 and the index is in range. 2024-02-29 passes, as
    // 2024 divides by 4 and not by 100 and the limit becomes 28 + 1; 2023-02-29 fails against 28.
    ok = d >= 1 && d <= kDays[mo - 1] + (mo == 2 && leap ? 1 : 0);
  }
  if (!ok)
    return "expected a date and time like 2024-05-17 09:30:00, found '" + date + " " + time + "'";
  // The order year, month, day, hour, minute, second is what the `clock` action reads back by
  // index.
  for (int v : {y, mo, d, h, mi, sec}) a.step().numbers.push_back(v);
  return {};
}

// Shared by `expect same` and `expect differs`: a remembered name, then a value source of one or
// three words, so two or four words in all. The name must come from a `remember` on an earlier
// line, which catches a misspelled name before the script runs.
std::string ParseRecall(StepArgs& a) {
  if (a.size() != 2 && a.size() != 4) return a.Usage();
  a.step().target = a.text(0);
  if (!a.Remembered(a.text(0)))
    return "nothing is remembered as '" + a.text(0) + "' before this line";
  return a.Source(1, a.size() - 1);
}

// `Class.operation` and its arguments from the first `words` words, checked against the registry.
std::string ParseClassOp(StepArgs& a, std::size_t words) {
  Step& s = a.step();
  s.name = a.text(0);
  // `words` counts the operation's own name too, so the arguments are words 1 to words - 1.
  // `expect returns` passes one less than it has, to keep its last word as the expected value.
  for (std::size_t i = 1; i < words; ++i) s.args.push_back(a.token(i));
  if (!a.registry()) return {};
  const eng::ClassOpInfo* op = a.registry()->FindClassOp(s.name);
  if (!op) return "unknown class-level operation '" + s.name + "'";
  if (op->args.size() != s.args.size())
    return s.name + " takes " + std::to_string(op->args.size()) + " argument" +
           (op->args.size() == 1 ? "" : "s");
  for (std::size_t i = 0; i < s.args.size(); ++i) {
    // A string accepts any text, so there is nothing to check. An object is left for the run,
    // because the context below has no resolver to find it with.
    if (op->args[i] == eng::ArgKind::String || op->args[i] == eng::ArgKind::Object) continue;
    try {
      eng::CodecContext ctx{a.registry(), nullptr};
      // The value read is dropped; the call is made for the ParseError it throws on a bad word.
      // CallClassOp() reads the words again when the step runs.
      ReadArg(op->args[i], s.args[i].text, ctx);
    } catch (const eng::ParseError& e) {
      return s.name + ": " + e.what();
    }
  }
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The table

struct StepActions {
  static std::span<const StepDef> Table();
  // `since` limits the search to lines logged after the last `mark`; `present` chooses whether
  // finding a matching line passes or fails the step.
  static bool Log(Runner& r, const Step& step, bool since, bool present);
  // Looks for the step's address among those opened from index `from` on: 0 for the whole run, or
  // the count saved by `mark`.
  static bool Opened(Runner& r, const Step& step, std::size_t from);
  static bool CompareField(Runner& r, const Step& step);
  // place / turn: the object's position, or its rotation in Euler angles, from the numbers.
  static bool Pose(Runner& r, const Step& step);
  // The step's component: class `name` on the object at `path`; null (reported) when missing.
  static eng::Component* Target(Runner& r, const Step& step);
  // Reads `<path> <Component> <operation>` from the first three words; `cls` is the component's
  // class, null where there is no registry to ask.
  static std::string ObjectOperation(StepArgs& a, const eng::ClassInfo*& cls);
  // Calls a class-level operation; false (with the error printed) when it cannot.
  static bool CallClassOp(Runner& r, const Step& step, std::string& result);
  // The formatted value of a source (a field, or a class-level variable when there is no path).
  static bool ReadSource(Runner& r, const Step& step, std::string& found);
  // The AudioSource on the step's object, or null when the object or the component is not there;
  // the caller then fails the step.
  static eng::AudioSource* Audio(Runner& r, const Step& step);
  static bool Coordinate(Runner& r, const Step& step);
  static bool Recall(Runner& r, const Step& step);
  static std::string TakeValue(StepArgs& a, std::size_t word);
  // Sets a value read by TakeValue through `parse`; a refusal fails the step naming `what`.
  static bool SetValue(Runner& r, const Step& s, const std::string& what,
                       const std::function<void(eng::CodecContext&)>& parse);
};

// One action serves both steps and tells them apart by the name in the table, so a third step
// using it would be taken for `turn` unless a case is added here.
bool StepActions::Pose(Runner& r, const Step& step) {
  eng::SceneObject* o = r.Object(step, step.path);
  if (!o) return false;
  const glm::vec3 v(step.numbers[0], step.numbers[1], step.numbers[2]);
  if (step.def->name == "place") {
    o->transform().SetPosition(v);
  } else {
    o->transform().SetEulerAngles(v);
  }
  return true;
}

eng::Component* StepActions::Target(Runner& r, const Step& step) {
  eng::SceneObject* o = r.Object(step, step.path);
  return o ? r.ComponentOn(step, *o, step.name) : nullptr;
}

// Only the class is checked here. The caller checks the operation itself, since `routine` needs
// one marked as a routine and `expect returns` one that has a result.
std::string StepActions::ObjectOperation(StepArgs& a, const eng::ClassInfo*& cls) {
  Step& s = a.step();
  s.path = a.text(0);
  s.name = a.text(1);
  s.member = a.text(2);
  cls = nullptr;
  return a.Class(s.name, cls);
}

// Gives the value as text, which is also the form `remember` stores, so old and new values can be
// compared after the same parsing. The lookups are used without a null test: the variable or field
// must be in the registry, which StepArgs::Source() checks when it has one.
bool StepActions::ReadSource(Runner& r, const Step& step, std::string& found) {
  if (step.path.empty()) {
    found = r.registry_.FindStatic(step.name)->format();
    return true;
  }
  eng::Component* c = Target(r, step);
  if (!c) return false;
  found = c->classInfo()->FindField(step.member)->format(*c);
  return true;
}

eng::AudioSource* StepActions::Audio(Runner& r, const Step& step) {
  eng::SceneObject* o = r.Object(step, step.path);
  if (!o) return nullptr;
  auto* audio = o->GetComponent<eng::AudioSource>();
  if (!audio) r.Error(step, "no AudioSource on '" + step.path + "'");
  return audio;
}

// expect coord: one component of a position, rotation (angles) or scale, world or local.
bool StepActions::Coordinate(Runner& r, const Step& step) {
  eng::SceneObject* o = r.Object(step, step.path);
  if (!o) return false;
  const eng::Transform& t = o->transform();
  const bool world = step.flag;
  glm::vec3 v;
  if (step.name == "position")
    v = world ? t.position() : t.localPosition();
  else if (step.name == "rotation")
    v = world ? t.eulerAngles() : t.localEulerAngles();
  else
    v = world ? t.lossyScale() : t.localScale();
  // The parser stores three numbers in this order: the axis as 0, 1 or 2, the wanted value, and
  // the tolerance.
  const int axis = static_cast<int>(step.numbers[0]);
  const double got = v[axis], want = step.numbers[1], tolerance = step.numbers[2];
  // For rotations the remainder below brings this into -180 to 180. With 270 found and -90 wanted,
  // the difference of 360 becomes 0; with 359.99 against 0 it becomes -0.01, whose absolute value
  // is then held against the tolerance.
  double off = got - want;
  // Angles compare around the circle, so 359.99 is near 0 and -90 is 270.
  if (step.name == "rotation") off = std::remainder(off, 360.0);
  return r.Expect(step, std::fabs(off) <= tolerance,
                  eng::FormatFloat(static_cast<float>(want)) + " within " +
                      eng::FormatFloat(static_cast<float>(tolerance)),
                  eng::FormatFloat(static_cast<float>(got)));
}

// expect same / differs / changed: a value now against the one remembered under a name.
bool StepActions::Recall(Runner& r, const Step& step) {
  // The parser only knew that an earlier line names this value. The entry exists once that
  // `remember` has run and could read its source, so it has to be checked again here.
  auto it = r.remembered_.find(step.target);
  if (it == r.remembered_.end())
    return r.Error(step, "nothing was remembered as '" + step.target + "' yet");
  std::string found;
  if (!ReadSource(r, step, found)) return false;
  // Both sides are parsed from formatted text, so the value then and the value now are compared in
  // the same form and not as raw strings.
  const Value then = ParseValue(it->second), now = ParseValue(found);
  const std::string_view kind = step.def->name;
  if (kind == "expect same")
    return r.Expect(step, ValuesMatch(then, now), it->second + " (as remembered)", found);
  if (kind == "expect differs")
    return r.Expect(step, !ValuesMatch(then, now), "anything but " + it->second, found);
  // Only `expect changed` gets this far. It needs numbers on both sides and as many now as then,
  // because the change is taken item by item.
  std::vector<double> before, after;
  if (!NumbersOf(then, before) || !NumbersOf(now, after) || before.size() != after.size())
    return r.Error(step, "'" + step.target +
                             "' is not a number or a list of numbers like the value now: " +
                             it->second + " then, " + found + " now");
  bool ok = true;
  std::string change;
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Each item must change by the same amount. From [1, 2, 3] to [2, 3, 4] with `by 1` the
    // changes are 1, 1, 1 and the step passes; if one item stays as it was, its change is 0 and
    // the step fails.
    const double d = after[i] - before[i];
    ok = ok && Near(d, step.numbers[0], step.numbers[1]);
    change += (i ? ", " : "") + eng::FormatFloat(static_cast<float>(d));
  }
  // Brackets mark a list, so a single number is shown bare, as it would be written in the script.
  if (before.size() != 1) change = "[" + change + "]";
  return r.Expect(step, ok,
                  "a change of " + eng::FormatFloat(static_cast<float>(step.numbers[0])) +
                      " within " + eng::FormatFloat(static_cast<float>(step.numbers[1])),
                  "a change of " + change + " (" + it->second + " then, " + found + " now)");
}

// Reads each argument again, this time with the runner's resolver, so words that name objects can
// be turned into them. `op` and its argument count are taken as given, so the step must have
// passed ParseClassOp() against a registry. `result` is set only when the call comes back.
bool StepActions::CallClassOp(Runner& r, const Step& step, std::string& result) {
  const eng::ClassOpInfo* op = r.registry_.FindClassOp(step.name);
  std::vector<eng::Arg> args;
  try {
    eng::CodecContext ctx{&r.registry_, r.resolver()};
    for (std::size_t i = 0; i < step.args.size(); ++i)
      args.push_back(ReadArg(op->args[i], step.args[i].text, ctx));
    // The call sits inside the try, so a ParseError thrown by the operation is reported in the
    // same way as one from reading its arguments.
    result = op->call(args);
  } catch (const eng::ParseError& e) {
    return r.Error(step, step.name + ": " + e.what());
  }
  return true;
}

bool StepActions::Log(Runner& r, const Step& step, bool since, bool present) {
  const auto& lines = r.world_->log().lines();
  // A mark beyond the end of the log is pulled back to the end. Otherwise the unsigned
  // lines.size() - from in the message below would wrap to a huge count.
  const std::size_t from = since ? std::min(r.markLog_, lines.size()) : 0;
  const std::string* seen = nullptr;
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].text.find(step.target) != std::string::npos) {
      // The first match is enough: it settles both kinds of step, and the "no log line" message
      // quotes it.
      seen = &lines[i].text;
      break;
    }
  const std::string where = since ? " since the mark" : "";
  if (present)
    return r.Expect(step, seen != nullptr, "a log line containing " + Quoted(step.target) + where,
                    "none among " + std::to_string(lines.size() - from) + " lines");
  return r.Expect(step, seen == nullptr, "no log line containing " + Quoted(step.target) + where,
                  seen ? Quoted(*seen) : "");
}

bool StepActions::Opened(Runner& r, const Step& step, std::size_t from) {
  const auto& opened = r.world_->app().openedURLs();
  // Keeps begin() + from within the list; an index past the end would be undefined behavior. With
  // nothing after the mark the search simply finds nothing.
  from = std::min(from, opened.size());
  // The whole address must match, unlike log lines, where a part is enough.
  bool ok = std::find(opened.begin() + static_cast<std::ptrdiff_t>(from), opened.end(),
                      step.target) != opened.end();
  std::string found;
  for (std::size_t i = from; i < opened.size(); ++i)
    found += (found.empty() ? "\"" : ", \"") + opened[i] + "\"";
  return r.Expect(step, ok, Quoted(step.target), found.empty() ? "nothing opened" : found);
}

// expect near / between: numbers (or lists of numbers) of a field against a tolerance or range.
bool StepActions::CompareField(Runner& r, const Step& step) {
  eng::Component* c = Target(r, step);
  if (!c) return false;
  const std::string found = c->classInfo()->FindField(step.member)->format(*c);
  // What `numbers` holds depends on the step. For `expect between` it is the lowest and highest
  // value; for `expect near` it is the tolerance alone, because the wanted value went into
  // `expected`.
  std::vector<double> got;
  if (!NumbersOf(ParseValue(found), got))
    return r.Error(step, step.name + "." + step.member + " is not a number: " + found);
  const bool range = step.def->name == "expect between";
  bool ok = true;
  if (range) {
    // Both ends belong to the range, and for a list each number must lie within it: 0 to 1 accepts
    // [0, 0.5, 1] and refuses [0, 0.5, 1.1].
    for (double v : got) ok = ok && v >= step.numbers[0] && v <= step.numbers[1];
    return r.Expect(
        step, ok,
        "from " + eng::FormatFloat(step.numbers[0]) + " to " + eng::FormatFloat(step.numbers[1]),
        found);
  }
  std::vector<double> want;
  // The result needs no check, since the parser of `expect near` has already refused anything but
  // numbers.
  NumbersOf(step.expected, want);
  // A list matches only one of the same length. The test also keeps the loop from reading past the
  // end of `got`.
  ok = want.size() == got.size();
  for (std::size_t i = 0; ok && i < want.size(); ++i) ok = Near(got[i], want[i], step.numbers[0]);
  return r.Expect(step, ok, Written(step.arg) + " within " + eng::FormatFloat(step.numbers[0]),
                  found);
}

// A step's value word, read as a scene file's value would be, for `set` and `setfield`.
std::string StepActions::TakeValue(StepArgs& a, std::size_t word) {
  // The token is kept beside the parsed node. A word that can't be read at all is refused with its
  // line; whether it suits the variable or field is found out only in SetValue(), when the step
  // runs.
  a.step().arg = a.token(word);
  try {
    a.step().yaml = ValueNode(a.token(word));
  } catch (const eng::ParseError& e) {
    return "cannot read the value '" + a.text(word) + "': " + e.what();
  }
  return {};
}

bool StepActions::SetValue(Runner& r, const Step& s, const std::string& what,
                           const std::function<void(eng::CodecContext&)>& parse) {
  try {
    // The context carries the runner's resolver, so a value can refer to objects in the running
    // world. `parse` is called before this function returns, which lets callers pass lambdas that
    // capture their locals by reference.
    eng::CodecContext ctx{&r.registry_, r.resolver()};
    parse(ctx);
  } catch (const eng::ParseError& e) {
    return r.Error(s, what + ": " + e.what());
  }
  return true;
}

std::span<const StepDef> StepActions::Table() {
  using A = StepArgs;
  using R = Runner;
  using S = Step;
  // Each entry is the step's full name, its usage text, its parser and its action. A parser
  // returns an error message, empty when the words are good; an action returns false when the step
  // failed. The array is static, so spans over it and pointers to its entries, such as those
  // FindStep() returns, stay valid until the program ends.
  static const StepDef table[] = {
      // Scenes and time
      {"load", "load <scene name | build index | file.yaml>",
       [](A& a) {
         if (!a.Count(1, 1)) return a.Usage();
         a.step().name = a.text(0);
         // Written out in full because the lambda's return type is deduced: all its returns must
         // have one type, and {} has none to deduce.
         return std::string();
       },
       [](R& r, const S& s) { return r.Load(s); }},
      {"wait", "wait <seconds>",
       [](A& a) { return a.Count(1, 1) ? a.Number(0, 0.0, kMaxSeconds) : a.Usage(); },
       [](R& r, const S& s) {
         // Seconds are turned into frames with the step size from the runner's options, so `wait`
         // and `frames` advance the world through the same call.
         r.RunFrames(FramesFor(s.numbers[0], r.options_.step), false);
         return true;
       }},
      {"frames", "frames <count>",
       [](A& a) { return a.Count(1, 1) ? a.Whole(0, 0, kMaxFrames, "a frame count") : a.Usage(); },
       [](R& r, const S& s) {
         r.RunFrames(static_cast<long long>(s.numbers[0]), false);
         return true;
       }},
      {"timescale", "timescale <scale>",
       [](A& a) { return a.Count(1, 1) ? a.Number(0, 0.0) : a.Usage(); },
       [](R& r, const S& s) {
         r.world_->SetTimeScale(s.numbers[0]);
         return true;
       }},
      {"restart", "restart",
       ParseNothing, [](R& r, const S& s) { return r.Restart(s); }},
      {"reload", "reload",
       ParseNothing,
       [](R& r, const S& s) {
         const std::string e = ReloadActiveScene(*r.world());
         // Error() is reached only when there is a message; on success the left side is already
         // true and becomes the step's result.
         return e.empty() || r.Error(s, "cannot reload the scene: " + e);
       }},
      {"clock", "clock <YYYY-MM-DD> <HH:MM:SS>",
       ParseDate,
       [](R& r, const S& s) {
         std::tm t{};
         // tm counts years from 1900 and months from 0, while days start at 1: 2024-05-17 is
         // stored as 124, 4 and 17. Fields not set here, such as tm_wday, stay zero.
         t.tm_year = static_cast<int>(s.numbers[0]) - 1900;
         t.tm_mon = static_cast<int>(s.numbers[1]) - 1;
         t.tm_mday = static_cast<int>(s.numbers[2]);
         t.tm_hour = static_cast<int>(s.numbers[3]);
         t.tm_min = static_cast<int>(s.numbers[4]);
         t.tm_sec = static_cast<int>(s.numbers[5]);
         r.world_->app().SetLocalClock(t);
         return true;
       }},

      // Controls and input
      {"click", "click <path>", ParsePath, [](R& r, const S& s) { return r.ButtonStep(s); }},
      {"press", "press <path>", ParsePath, [](R& r, const S& s) { return r.ButtonStep(s); }},
      {"release", "release <path>", ParsePath, [](R& r, const S& s) { return r.ButtonStep(s); }},
      {"tryclick", "tryclick <path>",
       ParsePath,
       [](R& r, const S& s) {
         eng::Button* button = nullptr;
         // Refusal() both finds the button and says why it can't be clicked, so the pointer is
         // used only when the reason is empty. A refused click still passes; that is the
         // difference from `click`.
         if (r.Refusal(s.path, button).empty()) button->Click();
         return true;
       }},
      {"axis", "axis <name> <value>",
       [](A& a) {
         if (!a.Count(2, 2)) return a.Usage();
         a.step().name = a.text(0);
         return a.Float(1);
       },
       [](R& r, const S& s) {
         r.world_->input().SetAxis(s.name, static_cast<float>(s.numbers[0]));
         return true;
       }},
      {"pointer", "pointer <button> down|up",
       [](A& a) {
         if (!a.Count(2, 2)) return a.Usage();
         // The button number goes to numbers[0] and down or up to the flag, so the action needs no
         // further checks before it hands them on.
         if (auto e = a.Whole(0, 0, 15, "a pointer button"); !e.empty()) return e;
         return a.Bool(1, "down", "up");
       },
       [](R& r, const S& s) {
         r.world_->input().SetPointerButton(static_cast<int>(s.numbers[0]), s.flag);
         return true;
       }},
      {"key", "key <name> down|up",
       [](A& a) {
         if (!a.Count(2, 2)) return a.Usage();
         a.step().name = a.text(0);
         return a.Bool(1, "down", "up");
       },
       [](R& r, const S& s) {
         r.world_->input().SetKey(s.name, s.flag);
         return true;
       }},

      // Bodies
      {"place", "place <path> <x> <y> <z>", ParsePathXyz, StepActions::Pose},
      {"turn", "turn <path> <x> <y> <z>", ParsePathXyz, StepActions::Pose},
      {"move", "move <path> to <target path>",
       [](A& a) {
         if (!a.Count(3, 3) || a.text(1) != "to") return a.Usage();
         a.step().path = a.text(0);
         a.step().target = a.text(2);
         return std::string();
       },
       [](R& r, const S& s) {
         eng::SceneObject* o = r.Object(s, s.path);
         // The target is looked up only once the object has been found, so a non-null `t` proves
         // that both exist and one test is enough.
         eng::SceneObject* t = o ? r.Object(s, s.target) : nullptr;
         if (!t) return false;
         o->transform().SetPosition(t->transform().position());
         return true;
       }},
      {"walk", "walk <path> to <target path> [speed]",
       [](A& a) {
         if (!a.Count(3, 4) || a.text(1) != "to") return a.Usage();
         a.step().path = a.text(0);
         a.step().target = a.text(2);
         // Without a speed `numbers` stays empty, so code that runs the step must look at its size
         // before reading a speed.
         if (a.size() == 4) {
           if (auto e = a.Float(3); !e.empty()) return e;
           if (a.step().numbers.back() <= 0) return std::string("the speed must be more than 0");
         }
         return std::string();
       },
       [](R& r, const S& s) { return r.Walk(s); }},

      // Operations, routines and variables
      {"call", "call <path> <Component> <operation> [argument]",
       [](A& a) {
         if (!a.Count(3, 4)) return a.Usage();
         Step& s = a.step();
         s.path = a.text(0);
         s.name = a.text(1);
         s.member = a.text(2);
         s.hasArg = a.size() == 4;
         if (s.hasArg) s.arg = a.token(3);
         // SceneObject is the object itself and not one of its components, so it is handled before
         // the class lookup. Its one operation takes a bool, read here into the flag, and the
         // action below has the matching branch.
         if (s.name == "SceneObject") {
           if (s.member != "SetActive")
             return std::string("objects have only the operation 'SetActive'");
           if (!s.hasArg) return std::string("SceneObject.SetActive takes a bool");
           return a.Bool(3, "true", "false");
         }
         const eng::ClassInfo* cls = nullptr;
         // Returns for an unknown class and also when there is no registry; in the second case `e`
         // is empty, so the line is accepted without checking the operation.
         if (auto e = a.Class(s.name, cls); !e.empty() || !cls) return e;
         const eng::OpInfo* op = cls->FindOp(s.member);
         if (!op) return "no operation '" + s.member + "' on " + s.name;
         const std::string what = s.name + "." + s.member;
         if (op->arg == eng::ArgKind::None)
           return s.hasArg ? what + " takes no argument" : std::string();
         if (!s.hasArg) return what + " takes " + eng::ArgKindName(op->arg);
         // As in ParseClassOp(), any text will do for a string, and an object can be resolved only
         // when the step runs.
         if (op->arg == eng::ArgKind::Object || op->arg == eng::ArgKind::String) return std::string();
         try {
           eng::CodecContext ctx{a.registry(), nullptr};
           ReadArg(op->arg, s.arg.text, ctx);
         } catch (const eng::ParseError& e) {
           return what + ": " + e.what();
         }
         return std::string();
       },
       [](R& r, const S& s) {
         eng::SceneObject* o = r.Object(s, s.path);
         if (!o) return false;
         if (s.name == "SceneObject") {
           o->SetActive(s.flag);
           return true;
         }
         eng::Component* c = r.ComponentOn(s, *o, s.name);
         if (!c) return false;
         eng::Arg arg;
         // If there is no such operation or no argument was written, `arg` keeps its default and
         // CallOperation() gets to answer, so the error comes from one place.
         if (const eng::OpInfo* op = c->classInfo()->FindOp(s.member); op && s.hasArg) {
           try {
             eng::CodecContext ctx{&r.registry_, r.resolver()};
             arg = ReadArg(op->arg, s.arg.text, ctx);
           } catch (const eng::ParseError& e) {
             return r.Error(s, e.what());
           }
         }
         if (std::string e = eng::CallOperation(*c, s.member, arg); !e.empty())
           return r.Error(s, e);
         return true;
       }},
      {"invoke", "invoke <Class.operation> [argument...]",
       [](A& a) { return a.size() < 1 ? a.Usage() : ParseClassOp(a, a.size()); },
       [](R& r, const S& s) {
         // The result is needed only to make the call; `invoke` passes whatever the operation
         // returns. Use `expect returns` to check the value.
         std::string result;
         return StepActions::CallClassOp(r, s, result);
       }},
      {"routine", "routine <path> <Component> <routine>",
       [](A& a) {
         if (!a.Count(3, 3)) return a.Usage();
         const eng::ClassInfo* cls = nullptr;
         if (auto e = ObjectOperation(a, cls); !e.empty() || !cls) return e;
         const Step& s = a.step();
         const eng::OpInfo* op = cls->FindOp(s.member);
         // An ordinary operation is refused here even though it exists, since the action starts
         // the name as a routine and doesn't call it.
         if (!op || !op->routine) return s.name + " has no routine '" + s.member + "'";
         return std::string();
       },
       [](R& r, const S& s) {
         eng::Component* c = Target(r, s);
         if (!c) return false;
         c->StartRoutine(s.member);  // a refusal is the game's business and goes to the log
         return true;
       }},
      {"set", "set <Class.variable> <value>",
       [](A& a) {
         if (!a.Count(2, 2)) return a.Usage();
         a.step().name = a.text(0);
         // The variable is checked before its value is read, so a line with both wrong names the
         // variable first.
         if (auto e = a.Static(a.step().name); !e.empty()) return e;
         return TakeValue(a, 1);
       },
       [](R& r, const S& s) {
         const eng::StaticInfo* var = r.registry_.FindStatic(s.name);
         // Capturing `var` and `s` by reference is fine because SetValue() calls the lambda before
         // it returns.
         return SetValue(r, s, s.name, [&](eng::CodecContext& ctx) { var->parse(s.yaml, ctx); });
       }},

      {"setfield", "setfield <path> <Component> <field> <value>",
       [](A& a) {
         if (!a.Count(4, 4)) return a.Usage();
         // Field() takes words 0 to 2 as path, component and field, which leaves word 3 for the
         // value.
         if (auto e = a.Field(); !e.empty()) return e;
         return TakeValue(a, 3);
       },
       [](R& r, const S& s) {
         eng::Component* c = Target(r, s);
         if (!c) return false;
         return SetValue(r, s, s.name + "." + s.member, [&](eng::CodecContext& ctx) {
           c->classInfo()->FindField(s.member)->parse(*c, s.yaml, ctx);
         });
       }},
      {"destroy", "destroy <path>",
       ParsePath,
       [](R& r, const S& s) {
         eng::SceneObject* o = r.Object(s, s.path);
         if (!o) return false;
         r.world_->Destroy(*o);  // at the end of the next frame, as the game's own destroys
         return true;
       }},
      {"remember", "remember <name> <value source>",
       [](A& a) {
         if (a.size() != 2 && a.size() != 4) return a.Usage();
         a.step().target = a.text(0);
         if (auto e = a.Source(1, a.size() - 1); !e.empty()) return e;
         // The name becomes known only after its source has been accepted, so a bad `remember`
         // line doesn't make later lines that use the name look right.
         a.Remember(a.text(0));
         return std::string();
       },
       [](R& r, const S& s) {
         std::string found;
         if (!StepActions::ReadSource(r, s, found)) return false;
         // Remembering the same name again replaces the old value, so later comparisons are made
         // with the latest one.
         r.remembered_[s.target] = found;
         return true;
       }},

      // Store, settings, reachability
      {"setkey", "setkey <key> <value>",
       ParseKeyValue,
       [](R& r, const S& s) {
         eng::KeyValueStore& store = r.world_->store();
         // KeyValueAt() chose the type from the way the value was written, and that decides which
         // setter is used: `setkey level 5` stores an int, `setkey level "5"` a string.
         switch (s.key.type) {
           case KeyValue::Type::Int:
             store.SetInt(s.name, s.key.i);
             break;
           case KeyValue::Type::Float:
             store.SetFloat(s.name, s.key.f);
             break;
           case KeyValue::Type::Text:
             store.SetString(s.name, s.key.s);
             break;
         }
         return true;
       }},
      {"setting", "setting <key> <value>",
       [](A& a) {
         if (!a.Count(2, 2)) return a.Usage();
         a.step().name = a.text(0);
         // The value stays plain text and is handed to the settings as written; nothing about the
         // key or the value is checked while parsing.
         a.step().target = a.text(1);
         return std::string();
       },
       [](R& r, const S& s) {
         r.world_->settings().Set(s.name, s.target);
         r.scriptSettings_.emplace_back(s.name, s.target);  // the environment outlives a restart
         return true;
       }},
      {"online", "online true|false",
       [](A& a) { return a.Count(1, 1) ? a.Bool(0, "true", "false") : a.Usage(); },
       [](R& r, const S& s) {
         // A short form of `reachability`: true is the same as `local` and false the same as
         // `none`. The mobile state can be set only by the longer step.
         r.world_->app().SetReachability(s.flag ? eng::Reachability::ViaLocalArea
                                                : eng::Reachability::NotReachable);
         return true;
       }},
      {"reachability", "reachability none|mobile|local",
       [](A& a) {
         if (!a.Count(1, 1)) return a.Usage();
         const std::string& v = a.text(0);
         if (v != "none" && v != "mobile" && v != "local")
           return "expected none, mobile or local, found '" + v + "'";
         a.step().target = v;
         return std::string();
       },
       [](R& r, const S& s) {
         // The last branch stands for `local` without testing it, which holds because the parser
         // let only the three words through. A new word needs a case here as well as there.
         r.world_->app().SetReachability(s.target == "none"     ? eng::Reachability::NotReachable
                                         : s.target == "mobile" ? eng::Reachability::ViaCarrier
                                                                : eng::Reachability::ViaLocalArea);
         return true;
       }},

      // Logs and addresses
      {"mark", "mark",
       ParseNothing,
       [](R& r, const S&) {
         // Saves sizes, not contents: the `since` steps later look only at entries from these
         // positions on. Each `mark` replaces the one before.
         r.markLog_ = r.world_->log().lines().size();
         r.markOpened_ = r.world_->app().openedURLs().size();
         // Cleared first, so that counts from an earlier mark can't be found for a source again.
         r.markPlays_.clear();
         // Goes through ForEachObject and not ForEachActive, so sources on inactive objects get a
         // count too. Without an entry a source would count from 0, and `expect clips` would
         // include plays from before the mark.
         r.world_->ForEachObject([&](eng::SceneObject& o) {
           for (auto* audio : o.GetComponents<eng::AudioSource>())
             r.markPlays_.emplace_back(audio->HandleAs<eng::AudioSource>(), audio->requests());
         });
         return true;
       }},

      // Output
      {"dump", "dump",
       ParseNothing,
       [](R& r, const S&) {
         r.out_ << DumpWorld(*r.world_) << std::flush;
         return true;
       }},
      {"hash", "hash",
       ParseNothing,
       [](R& r, const S&) {
         r.out_ << "state hash: " << StateHash(*r.world_) << std::endl;
         return true;
       }},

      // Expectations: objects
      {"expect active", "expect active <path> true|false",
       ParsePathBool,
       [](R& r, const S& s) {
         eng::SceneObject* o = r.Object(s, s.path);
         if (!o) return false;
         const bool found = o->activeInHierarchy();
         return r.Expect(s, found == s.flag, BoolText(s.flag), BoolText(found));
       }},
      {"expect activeself", "expect activeself <path> true|false",
       ParsePathBool,
       [](R& r, const S& s) {
         eng::SceneObject* o = r.Object(s, s.path);
         if (!o) return false;
         const bool found = o->activeSelf();
         return r.Expect(s, found == s.flag, BoolText(s.flag), BoolText(found));
       }},
      {"expect enabled", "expect enabled <path> <Component> true|false",
       [](A& a) {
         if (!a.Count(3, 3)) return a.Usage();
         a.step().path = a.text(0);
         a.step().name = a.text(1);
         const eng::ClassInfo* cls = nullptr;
         // The class is looked up only to refuse an unknown name; `cls` itself isn't needed
         // afterwards.
         if (auto e = a.Class(a.step().name, cls); !e.empty()) return e;
         return a.Bool(2, "true", "false");
       },
       [](R& r, const S& s) {
         eng::Component* c = Target(r, s);
         if (!c) return false;
         return r.Expect(s, c->enabled() == s.flag, BoolText(s.flag), BoolText(c->enabled()));
       }},
      {"expect exists", "expect exists <path>",
       ParsePath,
       [](R& r, const S& s) {
         // Uses Find() where other steps use Object(), because here an object that isn't there is
         // the answer being tested and has to reach Expect() as a result.
         eng::SceneObject* o = r.Find(s.path);
         return r.Expect(s, o != nullptr, "an object at '" + s.path + "'", "none");
       }},
      {"expect gone", "expect gone <path>",
       ParsePath,
       [](R& r, const S& s) {
         eng::SceneObject* o = r.Find(s.path);
         return r.Expect(s, o == nullptr, "no object at '" + s.path + "'",
                         o ? "'" + o->path() + "'" : "");
       }},
      {"expect count", "expect count name|tag <name or tag> <count>",
       [](A& a) {
         if (!a.Count(3, 3)) return a.Usage();
         // The flag says which word was given: true means the next word is a name, false that it
         // is a tag.
         if (auto e = a.Bool(0, "name", "tag"); !e.empty()) return e;
         a.step().target = a.text(1);
         return a.Whole(2, 0, 1'000'000'000, "a count");
       },
       [](R& r, const S& s) {
         long long n = 0;
         // Inactive objects aren't counted, so the number can drop when an object is switched off
         // without being destroyed.
         r.world_->ForEachActive([&](eng::SceneObject& o) {
           if ((s.flag ? o.name() : o.tag()) == s.target) ++n;
         });
         const long long want = static_cast<long long>(s.numbers[0]);
         return r.Expect(s, n == want,
                         std::to_string(want) + " active objects " +
                             (s.flag ? "named " : "tagged ") + Quoted(s.target),
                         std::to_string(n));
       }},
      {"expect clickable", "expect clickable <path> true|false",
       ParsePathBool,
       [](R& r, const S& s) {
         eng::Button* button = nullptr;
         // The same test that `tryclick` uses decides the result, and an empty reason means
         // clickable. The reason goes into the message, so a failed `true` also says what stands
         // in the way.
         const std::string why = r.Refusal(s.path, button);
         return r.Expect(s, why.empty() == s.flag, BoolText(s.flag),
                         why.empty() ? "true" : "false (" + why + ")");
       }},
      {"expect text", "expect text <path> \"<text>\"",
       [](A& a) {
         if (!a.Count(2, 2)) return a.Usage();
         a.step().path = a.text(0);
         a.step().target = a.text(1);
         return std::string();
       },
       [](R& r, const S& s) {
         eng::SceneObject* o = r.Object(s, s.path);
         if (!o) return false;
         auto* label = o->GetComponent<eng::Label>();
         if (!label) return r.Error(s, "no Label on '" + s.path + "'");
         // A line break may be written as the dump shows it, \n.
         const bool ok = label->text == s.target || OneLine(label->text) == s.target;
         return r.Expect(s, ok, Quoted(s.target), Quoted(OneLine(label->text)));
       }},
      {"expect color", "expect color <path> <r> <g> <b> [a]",
       [](A& a) {
         if (!a.Count(4, 5)) return a.Usage();
         a.step().path = a.text(0);
         for (std::size_t i = 1; i < a.size(); ++i)
           if (auto e = a.Float(i); !e.empty()) return e;
         // An omitted alpha becomes 1, so the action always finds four numbers. After the loop
         // there can be only three or four.
         if (a.step().numbers.size() == 3) a.step().numbers.push_back(1.0);
         return std::string();
       },
       [](R& r, const S& s) {
         eng::SceneObject* o = r.Object(s, s.path);
         if (!o) return false;
         glm::vec4 color;
         // An object with both a Label and an Image is judged by its Label; the Image is looked at
         // only when there is no Label.
         if (auto* label = o->GetComponent<eng::Label>())
           color = label->color;
         else if (auto* image = o->GetComponent<eng::Image>())
           color = image->color;
         else
           return r.Error(s, "no Label or Image on '" + s.path + "'");
         const glm::vec4 want(s.numbers[0], s.numbers[1], s.numbers[2], s.numbers[3]);
         bool ok = true;
         // The default tolerance is far below one step of an 8-bit color, 1/255 or about 0.0039.
         // For 128/255, which is 0.50196, writing 0.502 passes and 0.5 fails.
         for (int i = 0; i < 4; ++i) ok = ok && Near(color[i], want[i]);
         return r.Expect(s, ok, Color(want), Color(color));
       }},
      {"expect fill", "expect fill <path> <amount>",
       [](A& a) {
         if (!a.Count(2, 2)) return a.Usage();
         a.step().path = a.text(0);
         return a.Float(1);
       },
       [](R& r, const S& s) {
         eng::SceneObject* o = r.Object(s, s.path);
         if (!o) return false;
         auto* image = o->GetComponent<eng::Image>();
         if (!image) return r.Error(s, "no Image on '" + s.path + "'");
         return r.Expect(s, Near(image->fillAmount, s.numbers[0]), eng::FormatFloat(s.numbers[0]),
                         eng::FormatFloat(image->fillAmount));
       }},
      {"expect position", "expect position <path> <x> <y> <z> [tolerance]",
       [](A& a) {
         if (auto e = ParsePathXyzTolerance(a); !e.empty()) return e;
         // The shared parser has just put its default of 0.01 last in the list; positions are held
         // to a tighter one unless the script gives a tolerance itself.
         if (a.size() == 4) a.step().numbers.back() = 1e-4;
         return std::string();
       },
       [](R& r, const S& s) {
         eng::SceneObject* o = r.Object(s, s.path);
         if (!o) return false;
         const glm::vec3 p = o->transform().position();
         const glm::vec3 want(s.numbers[0], s.numbers[1], s.numbers[2]);
         const double tolerance = s.numbers[3];
         const bool ok =
             Near(p.x, want.x, tolerance) && Near(p.y, want.y, tolerance) && Near(p.z, want.z, tolerance);
         // The tolerance is shown only when it isn't the default. Comparing doubles with == works
         // here, since the default was set from the same literal.
         return r.Expect(s, ok,
                         Vec3(want) + (tolerance == 1e-4 ? "" : " within " + eng::FormatFloat(static_cast<float>(tolerance))),
                         Vec3(p));
       }},
      {"expect coord", "expect coord <path> world|local position|rotation|scale x|y|z <value> [tolerance]",
       [](A& a) {
         if (!a.Count(5, 6)) return a.Usage();
         Step& s = a.step();
         s.path = a.text(0);
         if (auto e = a.Bool(1, "world", "local"); !e.empty()) return e;
         s.name = a.text(2);
         if (s.name != "position" && s.name != "rotation" && s.name != "scale")
           return "expected position, rotation or scale, found '" + s.name + "'";
         const std::string& axis = a.text(3);
         if (axis != "x" && axis != "y" && axis != "z")
           return "expected x, y or z, found '" + axis + "'";
         // The letters follow each other in the character set, so x, y and z become 0, 1 and 2,
         // the index Coordinate() uses. This must be the first number stored, before the value and
         // the tolerance.
         s.numbers.push_back(axis[0] - 'x');
         if (auto e = a.Float(4); !e.empty()) return e;
         if (a.size() == 6) return a.Number(5, 0.0);
         // Rotations get the looser default because their unit is degrees; positions and scales
         // use 1e-4.
         s.numbers.push_back(s.name == "rotation" ? 0.01 : 1e-4);
         return std::string();
       },
       StepActions::Coordinate},
      {"expect rotation", "expect rotation <path> <x> <y> <z> [tolerance]",
       ParsePathXyzTolerance,
       [](R& r, const S& s) {
         eng::SceneObject* o = r.Object(s, s.path);
         if (!o) return false;
         // Compared as rotations, so 360 and 0, or two spellings of one turn, are the same.
         const glm::quat got = o->transform().rotation();
         const glm::quat want = eng::Transform::FromEuler(
             glm::vec3(s.numbers[0], s.numbers[1], s.numbers[2]));
         const double degrees = AngleBetween(got, want);
         // The verdict comes from one angle between the two rotations, but the message shows Euler
         // angles. The two triples may therefore look different although the turn is the same.
         return r.Expect(s, degrees <= s.numbers[3], Vec3(glm::vec3(s.numbers[0], s.numbers[1],
                                                                   s.numbers[2])),
                         Vec3(o->transform().eulerAngles()));
       }},
      {"expect facing", "expect facing <path> <x> <y> <z> [tolerance]",
       ParsePathXyzTolerance,
       [](R& r, const S& s) {
         eng::SceneObject* o = r.Object(s, s.path);
         if (!o) return false;
         const glm::vec3 want(s.numbers[0], s.numbers[1], s.numbers[2]);
         // A zero vector can't be normalized: the division would give values that are not numbers,
         // and the comparison below would fail without saying why.
         if (glm::length(want) < 1e-6f) return r.Error(s, "the direction has no length");
         const glm::vec3 got = o->transform().forward();
         const glm::vec3 dir = glm::normalize(want);
         // The tolerance is the distance between the tips of the two directions, not an angle. For
         // unit vectors the default 0.01 is about 0.57 degrees, and directions at a right angle
         // are 1.41 apart.
         const bool ok = glm::length(got - dir) <= s.numbers[3];
         return r.Expect(s, ok, Vec3(dir), Vec3(got));
       }},

      // Expectations: sound
      {"expect playing", "expect playing <path>",
       ParsePath,
       [](R& r, const S& s) {
         eng::AudioSource* audio = StepActions::Audio(r, s);
         if (!audio) return false;
         return r.Expect(s, audio->isPlaying(), "playing",
                         "not playing (clip " + Quoted(audio->clip) + ")");
       }},
      {"expect notplaying", "expect notplaying <path>",
       ParsePath,
       [](R& r, const S& s) {
         eng::AudioSource* audio = StepActions::Audio(r, s);
         if (!audio) return false;
         return r.Expect(s, !audio->isPlaying(), "not playing",
                         "playing (clip " + Quoted(audio->clip) + ")");
       }},
      {"expect clips", "expect clips <path> [<clip>, ...]",
       [](A& a) {
         if (!a.Count(2, 2)) return a.Usage();
         a.step().path = a.text(0);
         a.ExpectedValue(1);
         // A quoted "[click, door]" is text and not a list, so it is refused along with single
         // words.
         if (a.token(1).quoted || !a.step().expected.list)
           return "expected a list of clips, such as [click, door], found '" + a.text(1) + "'";
         return std::string();
       },
       [](R& r, const S& s) {
         eng::AudioSource* audio = StepActions::Audio(r, s);
         if (!audio) return false;
         std::uint64_t since = 0;  // a source made after the mark played nothing before it
         // Finds how many plays this source had been asked for at the last mark. Without a mark
         // the list is empty and `since` stays 0, so the step covers all its plays.
         for (const auto& [handle, requests] : r.markPlays_)
           if (handle.get() == audio) since = requests;
         const auto& history = audio->history();
         // The history keeps only the latest plays, so `oldest` is the running number of its first
         // entry. With 10 requests and 4 kept it is 6, and the entries are plays 6 to 9.
         const std::uint64_t kept = history.size(), oldest = audio->requests() - kept;
         // If plays after the mark have already dropped out of the history, the full list can't be
         // known and the step reports that. The test also keeps since - oldest below from
         // wrapping, as both are unsigned.
         if (since < oldest)
           return r.Error(s, std::to_string(audio->requests() - since) +
                                 " clips were played since the mark; only the last " +
                                 std::to_string(kept) + " are kept");
         Value found;
         found.list = true;
         std::string shown;
         // Turns the running number into an index: with oldest 6 and a mark at 8 it starts at 2
         // and takes entries 2 and 3, the plays 8 and 9.
         for (std::uint64_t i = since - oldest; i < kept; ++i) {
           Value clip;
           clip.text = history[static_cast<std::size_t>(i)];
           shown += (shown.empty() ? "" : ", ") + Quoted(clip.text);
           // The clips are gathered as a list Value so that ValuesMatch() can compare them with
           // the list from the script; `shown` is the same list for the message. `clip` is moved
           // from here, so its text has to be used before.
           found.items.push_back(std::move(clip));
         }
         return r.Expect(s, ValuesMatch(s.expected, found), Written(s.arg), "[" + shown + "]");
       }},

      // Expectations: fields and variables
      {"expect field", "expect field <path> <Component> <field> <value>",
       [](A& a) {
         if (!a.Count(4, 4)) return a.Usage();
         if (auto e = a.Field(); !e.empty()) return e;
         return a.ExpectedValue(3);
       },
       [](R& r, const S& s) {
         eng::Component* c = Target(r, s);
         if (!c) return false;
         // The field is formatted to text and parsed again, which gives it the same form as the
         // expected value. ValuesMatch() can then compare them whatever the field's own type is.
         const std::string found = c->classInfo()->FindField(s.member)->format(*c);
         return r.Expect(s, ValuesMatch(s.expected, ParseValue(found)), Written(s.arg), found);
       }},
      {"expect near", "expect near <path> <Component> <field> <value> <tolerance>",
       [](A& a) {
         if (!a.Count(5, 5)) return a.Usage();
         if (auto e = a.Field(); !e.empty()) return e;
         a.ExpectedValue(3);
         std::vector<double> numbers;
         // A quoted "5" is refused even though its text is a number. A list is fine if it holds
         // only numbers, as for a vector field.
         if (a.token(3).quoted || !NumbersOf(a.step().expected, numbers))
           return "expected a number or a list of numbers, found '" + a.text(3) + "'";
         return a.Number(4, 0.0);
       },
       StepActions::CompareField},
      {"expect between", "expect between <path> <Component> <field> <min> <max>",
       [](A& a) {
         if (!a.Count(5, 5)) return a.Usage();
         if (auto e = a.Field(); !e.empty()) return e;
         if (auto e = a.Number(3); !e.empty()) return e;
         // The lowest value just read is used as the lower bound for the highest, so a reversed
         // range such as 5 to 1 is refused here, while equal ends are allowed.
         if (auto e = a.Number(4, a.step().numbers[0]); !e.empty()) return e;
         return std::string();
       },
       StepActions::CompareField},
      {"expect returns", "expect returns <Class.operation> [argument...] <value>",
       [](A& a) {
         if (a.size() < 2) return a.Usage();
         // On an object: `<path> <Component> <operation> <value>`, for operations that answer.
         const bool classOp = a.registry() ? a.registry()->FindClassOp(a.text(0)) != nullptr
                                           : a.size() != 4;
         // With a registry, a known class-level operation wins. Without one only the count can
         // decide, and four words are read as the object form. With a registry, an unknown name
         // with another count goes on to ParseClassOp(), which reports it.
         if (!classOp && a.size() == 4) {
           // Tells the action which form was parsed: true for an operation on an object, false for
           // a class-level one.
           a.step().flag = true;
           const eng::ClassInfo* cls = nullptr;
           if (auto e = ObjectOperation(a, cls); !e.empty()) return e;
           const Step& s = a.step();
           if (cls) {
             const eng::OpInfo* op = cls->FindOp(s.member);
             if (!op) return "no operation '" + s.member + "' on " + s.name;
             if (!op->result) return s.name + "." + s.member + " returns nothing";
           }
           return a.ExpectedValue(3);
         }
         // The last word is the expected value and the rest belong to the operation. For an
         // operation with two arguments, `Game.Sum 2 3 5` passes three words on, so 2 and 3 are
         // arguments and 5 is what it must return.
         if (auto e = ParseClassOp(a, a.size() - 1); !e.empty()) return e;
         return a.ExpectedValue(a.size() - 1);
       },
       [](R& r, const S& s) {
         std::string found;
         if (s.flag) {
           eng::Component* c = Target(r, s);
           if (!c) return false;
           // The object form has no room for an argument, so the operation gets an empty Arg. The
           // parser has made sure, when there is a registry, that it exists and has a result.
           found = c->classInfo()->FindOp(s.member)->result(*c, eng::Arg{});
         } else if (!StepActions::CallClassOp(r, s, found)) {
           return false;
         }
         return r.Expect(s, ValuesMatch(s.expected, ParseValue(found)), Written(s.arg), found);
       }},
      {"expect var", "expect var <Class.variable> <value>",
       [](A& a) {
         if (!a.Count(2, 2)) return a.Usage();
         a.step().name = a.text(0);
         a.ExpectedValue(1);
         return a.Static(a.step().name);
       },
       [](R& r, const S& s) {
         const std::string found = r.registry_.FindStatic(s.name)->format();
         return r.Expect(s, ValuesMatch(s.expected, ParseValue(found)), Written(s.arg), found);
       }},
      {"expect same", "expect same <name> <value source>",
       ParseRecall, StepActions::Recall},
      {"expect differs", "expect differs <name> <value source>",
       ParseRecall, StepActions::Recall},
      {"expect changed", "expect changed <name> <value source> by <amount> [tolerance]",
       [](A& a) {
         // Finds where the value source ends. `score Game.score by 10` has `by` at 2 and a source
         // of one word; with a component field it is at 4 and the source has three. If the word
         // isn't there, `by` equals the word count and the size test below refuses the line.
         std::size_t by = 0;
         while (by < a.size() && a.text(by) != "by") ++by;
         if ((by != 2 && by != 4) || a.size() < by + 2 || a.size() > by + 3) return a.Usage();
         a.step().target = a.text(0);
         if (!a.Remembered(a.text(0)))
           return "nothing is remembered as '" + a.text(0) + "' before this line";
         if (auto e = a.Source(1, by - 1); !e.empty()) return e;
         if (auto e = a.Number(by + 1); !e.empty()) return e;
         if (a.size() == by + 3) return a.Number(by + 2, 0.0);
         // Recall() reads the amount from numbers[0] and the tolerance from numbers[1], so the
         // default has to be added after the amount.
         a.step().numbers.push_back(1e-4);
         return std::string();
       },
       StepActions::Recall},

      // Expectations: store and world
      {"expect key", "expect key <key> <value>",
       ParseKeyValue,
       [](R& r, const S& s) {
         eng::KeyValueStore& store = r.world_->store();
         const KeyValue& want = s.key;
         // Starts as a copy of the wanted value so that it has the same type; one member is then
         // replaced by what the store returns, and Display() shows both sides alike.
         KeyValue got = want;
         bool ok = false;
         // The store is read as the type written in the script. Ints and texts must be equal,
         // while floats may differ by the default tolerance of Near().
         switch (want.type) {
           case KeyValue::Type::Int:
             got.i = store.GetInt(s.name);
             ok = got.i == want.i;
             break;
           case KeyValue::Type::Float:
             got.f = store.GetFloat(s.name);
             ok = Near(got.f, want.f);
             break;
           case KeyValue::Type::Text:
             got.s = store.GetString(s.name);
             ok = got.s == want.s;
             break;
         }
         // A match passes at once. What follows only gathers details for the message, and the
         // Expect() at the end is always given false.
         if (ok) return true;
         std::string found = got.Display();
         if (!store.HasKey(s.name)) {
           found += " (the key is absent)";
         } else {
           // Adds the stored text when it differs from what the typed getter returned, which helps
           // when the key holds another type than the script asks for.
           for (const auto& [key, stored] : store.Entries())
             if (key == s.name && stored != found) found += " (stored: " + stored + ")";
         }
         return r.Expect(s, false, want.Display(), found);
       }},
      {"expect nokey", "expect nokey <key>",
       [](A& a) {
         if (!a.Count(1, 1)) return a.Usage();
         a.step().name = a.text(0);
         return std::string();
       },
       [](R& r, const S& s) {
         std::string found;
         // The entries are searched only to show the stored value in the message; HasKey() decides
         // the result.
         for (const auto& [key, stored] : r.world_->store().Entries())
           if (key == s.name) found = stored;
         return r.Expect(s, !r.world_->store().HasKey(s.name), "no key '" + s.name + "'",
                         "stored: " + found);
       }},
      {"expect timescale", "expect timescale <scale>",
       [](A& a) { return a.Count(1, 1) ? a.Number(0, 0.0) : a.Usage(); },
       [](R& r, const S& s) {
         return r.Expect(s, Near(r.world_->timeScale(), s.numbers[0]),
                         eng::FormatFloat(s.numbers[0]), eng::FormatFloat(r.world_->timeScale()));
       }},
      {"expect scene", "expect scene <name>",
       ParseTarget,
       [](R& r, const S& s) {
         const std::string found = r.world_->activeSceneName();
         return r.Expect(s, found == s.target, s.target, found);
       }},
      {"expect quality", "expect quality <level>",
       [](A& a) { return a.Count(1, 1) ? a.Whole(0, 0, 100, "a quality level") : a.Usage(); },
       [](R& r, const S& s) {
         const int found = r.world_->app().qualityLevel();
         return r.Expect(s, found == static_cast<int>(s.numbers[0]),
                         std::to_string(static_cast<int>(s.numbers[0])), std::to_string(found));
       }},
      {"expect hash", "expect hash <state hash>",
       ParseTarget,
       [](R& r, const S& s) {
         // Uses the same StateHash() that the `hash` step prints, so a value printed by one run
         // can be written into a script and compared as text.
         const std::string found = StateHash(*r.world_);
         return r.Expect(s, found == s.target, s.target, found);
       }},

      // Expectations: log
      {"expect log", "expect log \"<text>\"",
       ParseTarget, [](R& r, const S& s) { return StepActions::Log(r, s, false, true); }},
      {"expect nolog", "expect nolog \"<text>\"",
       ParseTarget, [](R& r, const S& s) { return StepActions::Log(r, s, false, false); }},
      {"expect logsince", "expect logsince \"<text>\"",
       ParseTarget, [](R& r, const S& s) { return StepActions::Log(r, s, true, true); }},
      {"expect nologsince", "expect nologsince \"<text>\"",
       ParseTarget, [](R& r, const S& s) { return StepActions::Log(r, s, true, false); }},
      {"expect logline", "expect logline \"<line>\"",
       ParseTarget,
       [](R& r, const S& s) {
         const auto& lines = r.world_->log().lines();
         // The whole line must be equal, where `expect log` accepts any line that contains the
         // text.
         const bool ok = std::any_of(lines.begin(), lines.end(),
                                     [&](const eng::Log::Line& l) { return l.text == s.target; });
         return r.Expect(s, ok, "the log line " + Quoted(s.target),
                         "none among " + std::to_string(lines.size()) + " lines");
       }},
      {"expect logcount", "expect logcount \"<text>\" <count>",
       [](A& a) {
         if (!a.Count(2, 2)) return a.Usage();
         a.step().target = a.text(0);
         return a.Whole(1, 0, 1'000'000'000, "a count");
       },
       [](R& r, const S& s) {
         long long n = 0;
         // Counts lines and not occurrences: a line that contains the text twice adds one.
         for (const auto& l : r.world_->log().lines())
           if (l.text.find(s.target) != std::string::npos) ++n;
         return r.Expect(s, n == static_cast<long long>(s.numbers[0]),
                         std::to_string(static_cast<long long>(s.numbers[0])) +
                             " log lines containing " + Quoted(s.target),
                         std::to_string(n));
       }},
      {"expect noerrors", "expect noerrors",
       ParseNothing,
       [](R& r, const S& s) {
         // Stops at the first error line and shows it. Without one the step passes without calling
         // Expect().
         for (const auto& l : r.world_->log().lines())
           if (l.kind == eng::Log::Kind::Error)
             return r.Expect(s, false, "no error log lines", Quoted(l.text));
         return true;
       }},

      {"expect errorcount", "expect errorcount <count>",
       ParseCount,
       [](R& r, const S& s) {
         long long n = 0;
         std::string first;
         // The kind is tested first, so n++ runs only for error lines. It counts each of them, and
         // its old value of 0 picks out the first, whose text is kept for the message.
         for (const auto& l : r.world_->log().lines())
           if (l.kind == eng::Log::Kind::Error && n++ == 0) first = l.text;
         const long long want = static_cast<long long>(s.numbers[0]);
         return r.Expect(s, n == want, std::to_string(want) + " error log lines",
                         std::to_string(n) + (first.empty() ? "" : ", the first " + Quoted(first)));
       }},

      // Expectations: addresses, sharing and ads
      {"expect opened", "expect opened \"<url>\"",
       ParseTarget, [](R& r, const S& s) { return StepActions::Opened(r, s, 0); }},
      {"expect openedsince", "expect openedsince \"<url>\"",
       ParseTarget, [](R& r, const S& s) { return StepActions::Opened(r, s, r.markOpened_); }},
      {"expect openedcount", "expect openedcount <count>",
       ParseCount,
       [](R& r, const S& s) {
         const std::size_t n = r.world_->app().openedURLs().size();
         return r.Expect(s, n == static_cast<std::size_t>(s.numbers[0]),
                         std::to_string(static_cast<long long>(s.numbers[0])), std::to_string(n));
       }},
      {"expect shared", "expect shared <action> <type> [<extra name> \"<extra value>\"]",
       [](A& a) {
         // An extra needs both its name and its value, so three words are refused.
         if (!a.Count(2, 4) || a.size() == 3) return a.Usage();
         a.step().target = a.text(0);
         a.step().name = a.text(1);
         if (a.size() == 4) {
           a.step().member = a.text(2);
           a.step().arg = a.token(3);
           a.step().hasArg = true;
         }
         return std::string();
       },
       [](R& r, const S& s) {
         const auto& started = eng::SdkRuntime::Of(*r.world_).shareSheet().started();
         std::string want = s.target + " " + s.name;
         if (s.hasArg) want += " " + s.member + "=" + Quoted(s.arg.text);
         // Must come before back() below, which is undefined on an empty list.
         if (started.empty()) return r.Expect(s, false, want, "nothing shared");
         // Only the latest share is looked at; an earlier one that fits doesn't count.
         const eng::AndroidIntent& last = started.back();
         std::string found = last.action() + " " + last.type();
         bool ok = last.action() == s.target && last.type() == s.name;
         if (s.hasArg) {
           const std::string extra = last.extra(s.member);
           found += " " + s.member + "=" + Quoted(OneLine(extra));
           // As with `expect text`, a line break in the extra may be written the way OneLine()
           // shows it.
           ok = ok && (extra == s.arg.text || OneLine(extra) == s.arg.text);
         }
         return r.Expect(s, ok, want, found);
       }},
      {"expect ad", "expect ad <ad> [<unit or placement>]",
       [](A& a) {
         if (!a.Count(1, 2)) return a.Usage();
         a.step().target = a.text(0);
         if (a.size() == 2) a.step().name = a.text(1);
         // The flag records whether a unit was given; without it the action leaves the unit out of
         // both sides and compares the ad alone.
         a.step().hasArg = a.size() == 2;
         return std::string();
       },
       [](R& r, const S& s) {
         const eng::SdkRuntime& sdk = eng::SdkRuntime::Of(*r.world_);
         const std::string want = s.target + (s.hasArg ? " " + s.name : "");
         const std::string found = sdk.lastShown.empty()
                                       ? "no ad shown"
                                       : sdk.lastShown + (s.hasArg ? " " + sdk.lastUnit : "");
         return r.Expect(s, found == want, want, found);
       }},
  };
  return table;
}

std::span<const StepDef> StepTable() {
  return StepActions::Table();
}

// Most steps take one word, but `expect` joins with the next into a name such as "expect field",
// and `words` tells the caller where the arguments begin. A quoted word can't name a step. On
// failure the result is null, and `words` may already be 1 or 2, so it counts only when a step was
// found.
const StepDef* FindStep(const std::vector<Token>& tokens, std::size_t& words) {
  words = 0;
  if (tokens.empty() || tokens[0].quoted) return nullptr;
  std::string name = tokens[0].text;
  words = 1;
  if (name == "expect") {
    if (tokens.size() < 2 || tokens[1].quoted) return nullptr;
    name += " " + tokens[1].text;
    words = 2;
  }
  for (const StepDef& def : StepTable())
    if (def.name == name) return &def;
  return nullptr;
}

}  // namespace runner
