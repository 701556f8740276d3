// Hostile input, end to end through the runner: scene files, settings files and scripts that
// once crashed, hung or ate memory. Each is refused with its exit code and a message naming the
// file (and the line, where there is one), quickly and within a bounded amount of memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/core/Codec.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "player/runner/Runner.h"
#include "tests/support/TestWorld.h"

using testing::HasSubstr;
using testing::MatchesRegex;

namespace {

const std::string kSource = FD_SOURCE_DIR;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Ten levels of ten aliases: a 10^10-value document in well under a kilobyte.
std::string Laughs(const std::string& indent) {
  std::string y = indent + "- &a0 [x, x, x, x, x, x, x, x, x, x]\n";
  for (int i = 1; i <= 9; ++i) {
    std::string prev = "*a" + std::to_string(i - 1);
    y += indent + "- &a" + std::to_string(i) + " [" + prev;
    for (int k = 1; k < 10; ++k) y += ", " + prev;
    y += "]\n";
  }
  return y;
}

// The same on one line, as a script value.
std::string InlineLaughs() {
  std::string y = "[&a0 [x, x, x, x, x, x, x, x, x, x]";
  for (int i = 1; i <= 9; ++i) {
    std::string prev = "*a" + std::to_string(i - 1);
    y += ", &a" + std::to_string(i) + " [" + prev;
    for (int k = 1; k < 10; ++k) y += ", " + prev;
    y += "]";
  }
  return y + "]";
}

enum class Input { Scene, Settings, Script };
enum class File { Text, Folder, DevZero, Fifo, Oversized };

struct Hostile {
  const char* what;
  Input input;
  std::string text;  // the file's (or the script's) text
  std::string message;
  int exitCode = runner::kExitUsage;
  bool withLine = true;  // the message is "<file>:<line>: ..."
  File file = File::Text;
};
void PrintTo(const Hostile& c, std::ostream* os) {
  *os << c.what;
}

const std::string kNestedRepeats = R"(templates:
  A: {name: A, children: [{template: B, repeat: 10000}]}
  B: {name: B, children: [{template: C, repeat: 10000}]}
  C: {name: C}
objects:
  - {template: A, repeat: 10000}
)";

const Hostile kCases[] = {
    // Scene files.
    {"scene aliases", Input::Scene, Laughs(""), "more than 2000000 values"},
    {"scene nested repeats", Input::Scene, kNestedRepeats, "more than 200000 objects in one scene"},
    {"scene second document", Input::Scene, "objects: []\n---\nobjects: []\n",
     ":2: a second document"},
    {"scene quote open at the end", Input::Scene, "objects: [{name: \"A}]\n",
     "found unexpected end of stream"},
    {
        "scene invalid UTF-8",
        Input::Scene,
        "objects:\n  - name: A\xff\xfe\n",
        ":2: ",
    },
    {"scene name as a list", Input::Scene, "objects:\n  - name: [1, 2]\n",
     ":2: 'name' is a text, not a list or mapping"},
    {"scene tag as a list", Input::Scene, "objects:\n  - name: A\n    tag: [a]\n",
     ":3: object 'A': 'tag' is a text, not a list or mapping"},
    {"scene number past a float", Input::Scene,
     "objects:\n  - name: A\n    position: [1e39, 0, 0]\n",
     "expected a finite number within the range of a float, found '1e39'"},
    {"scene count past an int", Input::Scene,
     "templates: {R: {name: R}}\nobjects:\n  - {template: R, repeat: 99999999999999999999}\n",
     ":3: 'repeat' is a count"},
    {"scene deep nesting", Input::Scene, "objects: " + Repeat("[", 50000) + "\n",
     ":1: nested more than 64 levels deep"},
    {"scene mapping as a key", Input::Scene, "objects: []\n? {a: 1}\n: 2\n",
     ":2: keys must be plain names"},
    {"scene aliases of a long text", Input::Scene,
     "a: &x \"" + std::string(1 << 20, 'y') + "\"\nb: [" + Repeat("*x, ", 100) + "*x]\n",
     ":2: more than 67108864 bytes of text (aliases count at their full size)"},
    {"scene unknown alias", Input::Scene, "objects: *nothing\n", ":1: unknown alias 'nothing'"},
    {"scene folder", Input::Scene, "", "not a regular file", runner::kExitUsage, false,
     File::Folder},
    {"scene device", Input::Scene, "", "not a regular file", runner::kExitUsage, false,
     File::DevZero},
    {"scene pipe", Input::Scene, "", "not a regular file", runner::kExitUsage, false, File::Fifo},
    {"scene oversized", Input::Scene, "", "larger than the limit of 16777216 bytes",
     runner::kExitUsage, false, File::Oversized},
    // Settings files.
    {"settings list as a key", Input::Settings, "[a, b]: 1\n", ":1: keys must be plain names"},
    {"settings mapping as a key", Input::Settings, "? {a: 1}\n: 1\n",
     ":1: keys must be plain names"},
    {"settings alias of a mapping as a key", Input::Settings, "base: &m {a: 1}\n*m : 2\n",
     ":2: keys must be plain names"},
    {"settings aliases", Input::Settings, "laughs:\n" + Laughs("  "), "more than 100000 values"},
    {"settings aliases of a long text", Input::Settings,
     "a: &x \"" + std::string(500000, 'y') + "\"\nb: [" + Repeat("*x, ", 1000) + "*x]\n",
     ":2: more than 67108864 bytes of text (aliases count at their full size)"},
    {"settings second document", Input::Settings, "a: 1\n---\nb: 2\n", ":2: a second document"},
    {"settings folder", Input::Settings, "", "not a regular file", runner::kExitUsage, false,
     File::Folder},
    {"settings device", Input::Settings, "", "not a regular file", runner::kExitUsage, false,
     File::DevZero},
    // Scripts.
    {"script value aliases", Input::Script, "set FixtureCounter.presses " + InlineLaughs() + "\n",
     ":1: cannot read the value"},
    {"script deep list", Input::Script,
     "expect field Root Label text " + Repeat("[", 50000) + Repeat("]", 50000) + "\n",
     ":1: a list nests deeper than"},
    {"script huge wait", Input::Script, "wait 1e20\n", ":1: expected a number of at most"},
    {"script huge time scale", Input::Script, "timescale 1e300\nwait 1\n",
     "Physics fell behind: more than 1000 steps in one frame", runner::kExitOk, false},
};

class HostileInput : public testing::TestWithParam<Hostile> {};

TEST_P(HostileInput, IsRefusedWithItsExitCodeFileAndLine) {
  const Hostile& c = GetParam();
  probe::TempDir dir;
  std::string path = c.input == Input::Script ? "t.play" : dir.File("hostile.yaml");
  switch (c.file) {
    case File::Text:
      if (c.input != Input::Script) dir.Write("hostile.yaml", c.text);
      break;
    case File::Folder:
      std::filesystem::create_directory(path);
      break;
    case File::DevZero:
      path = "/dev/zero";
      break;
    case File::Fifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case File::Oversized:
      std::ofstream(path).close();
      std::filesystem::resize_file(path, (std::uintmax_t{16} << 20) + 1);  // sparse
      break;
  }

  runner::Options o;
  o.headless = true;
  o.scenesDir = kSource + "/scenes";
  o.sceneFile = kSource + "/tests/engine/scenes/widgets.yaml";
  o.store = ":memory:";
  o.script = "t.play";
  o.scriptText = "";
  if (c.input == Input::Scene) o.sceneFile = path;
  if (c.input == Input::Settings) o.settings = path;
  if (c.input == Input::Script) o.scriptText = c.text;
  std::ostringstream out, err;
  int code = runner::Runner(o, out, err).Run();

  EXPECT_EQ(code, c.exitCode) << err.str();
  const std::string said = c.exitCode == runner::kExitOk ? out.str() : err.str();
  EXPECT_THAT(said, HasSubstr(c.message));
  if (c.withLine) {
    EXPECT_THAT(said, HasSubstr(path + ":")) << "names the file";
    // The file's first mention with a line (a template's place may follow on the same line).
    bool lined = false;
    for (std::size_t at = said.find(path + ":"); at != std::string::npos && !lined;
         at = said.find(path + ":", at + 1))
      lined = testing::Matches(testing::ContainsRegex("^:[0-9]+: "))(said.substr(at + path.size()));
    EXPECT_TRUE(lined) << "and the line: " << said;
  }
  if (c.exitCode == runner::kExitOk) {
    EXPECT_EQ(said.find(c.message), said.rfind(c.message)) << "said once";
  }
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  EXPECT_LT(usage.ru_maxrss, 1024L * 1024) << "peak memory in KiB";
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileInput, testing::ValuesIn(kCases), support::ByWhat());

// Damaged store files found by fuzzing: each is set aside and an empty store works in its place.
TEST(HostileStore, DamagedFilesAreSetAsideNotThrown) {
  for (const char* name : {"store_schema_format.store", "store_readonly_header.store",
                           "store_bad_encoding.store", "store_huge_record.store"}) {
    SCOPED_TRACE(name);
    probe::TempDir dir;
    const std::string path = dir.File("prefs.db");
    std::filesystem::copy_file(kSource + "/tests/engine/hostile/" + name, path);
    std::string reported;
    eng::KeyValueStore store(path, [&](const std::string& line) { reported += line; });
    EXPECT_THAT(reported, HasSubstr("is damaged"));
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    store.SetInt("coins", 3);
    EXPECT_EQ(store.GetInt("coins"), 3);
  }
}

}  // namespace

namespace {

// Addresses that look harmless but hide a control, format or blank code point, or are not
// UTF-8 at all; real letters of any script pass.
TEST(HostileAddress, SafeOpenerDecodesAndRefusesHiddenCodePoints) {
  const struct {
    const char* url;
    bool safe;
  } cases[] = {
      {"https://example.org/a\xc2\x85"
       "b",
       false},  // U+0085 next line
      {"https://example.org/\xc2\x9b"
       "31m",
       false},  // U+009B control sequence introducer
      {"https://example.org/a\xc2\xa0"
       "b",
       false},  // U+00A0 no-break space
      {"https://example.org/a\xe2\x80\xa8"
       "b",
       false},  // U+2028 line separator
      {"https://example.org/a\xe3\x80\x80"
       "b",
       false},  // U+3000 ideographic space
      {"https://example.org/a\xe2\x80\x8b"
       "b",
       false},  // U+200B zero width space
      {"https://example.org/\xe2\x80\xae"
       "gpj",
       false},                                      // U+202E right-to-left override
      {"https://example.org/\xef\xbb\xbf", false},  // U+FEFF
      {"https://example.org/\xff", false},          // not UTF-8
      {"https://example.org/\xc0\xaf", false},      // overlong '/'
      {"https://example.org/\xed\xa0\x80", false},  // a surrogate
      {"https://example.org/a b", false},
      {"https://example.org/caf\xc3\xa9/\xe4\xbe\x8b", true},
      {"market://details?id=org.familydays.game", true},
  };
  eng::Log log;
  log.SetSink({});
  eng::Settings settings;
  eng::Application app(log, settings);
  for (const auto& c : cases) {
    EXPECT_EQ(eng::Application::IsSafeURL(c.url), c.safe) << c.url;
    if (c.safe) continue;
    // The refusal's log line shows the address with every hidden code point and stray byte
    // escaped: nothing in it can reach a terminal as a control.
    ASSERT_FALSE(app.OpenURL(c.url));
    const std::string& line = log.lines().back().text;
    EXPECT_THAT(line, HasSubstr("Refused to open address: ")) << c.url;
    EXPECT_TRUE(eng::IsValidUtf8(line)) << line;
    for (std::size_t i = 0; i < line.size();) {
      char32_t cp = 0;
      ASSERT_TRUE(eng::NextCodePoint(line, i, cp)) << line;
      EXPECT_TRUE(cp == ' ' || (cp > 0x20 && cp != 0x7f && (cp < 0x80 || cp > 0x9f)))
          << "code point " << std::hex << static_cast<unsigned>(cp) << " in " << line;
      EXPECT_FALSE(cp == 0xA0 || cp == 0x2028 || cp == 0x3000 || cp == 0x200B || cp == 0x202E ||
                   cp == 0xFEFF)
          << line;
    }
  }
  EXPECT_EQ(log.lines()[1].text, "Refused to open address: https://example.org/\\u{9B}31m");
  EXPECT_EQ(log.lines()[8].text, "Refused to open address: https://example.org/\\xFF");
}

}  // namespace
