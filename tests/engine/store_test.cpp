#include "engine/store/KeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using eng::KeyValueStore;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

namespace {

// A fresh folder per test under the system temp dir, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "kvstore-" + std::to_string(::getpid()) + "-" +
                       (info ? std::string(info->name()) : "x") + "-" + std::to_string(++counter);
    dir_ = fs::temp_directory_path() / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }

 private:
  fs::path dir_;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds a database with plain SQLite, for files the store did not make.
void MakeDatabase(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// Runs body in a forked child that leaves through _exit, skipping every destructor and atexit
// handler as a crash would; returns the child's exit code, or -1 if it died some other way.
int RunInChild(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int code = 99;  // an exception must not run the rest of the test program in the child
    try {
      code = body();
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Errors {
  std::vector<std::string> lines;
  std::function<void(const std::string&)> sink() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(KeyValueStoreTest, AbsentKeysGiveDefaults) {
  KeyValueStore store(":memory:");
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("missing", 42), 42);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_EQ(store.path(), ":memory:");
}

// Each step replaces the one key; only the getter of the current type sees the value.
TEST(KeyValueStoreTest, SetReplacesValueAndType) {
  enum class Type { kInt, kFloat, kString };
  struct Step {
    Type type;
    int i;
    float f;
    std::string s;
  };
  const Step steps[] = {
      {Type::kInt, 5, 0, ""},       {Type::kInt, -7, 0, ""},     {Type::kFloat, 0, 2.5f, ""},
      {Type::kString, 0, 0, "12"},  {Type::kFloat, 0, 3.0f, ""}, {Type::kInt, 3, 0, ""},
      {Type::kString, 0, 0, "3.0"}, {Type::kString, 0, 0, ""},
  };
  KeyValueStore store(":memory:");
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(step.type) << " i=" << step.i
                                    << " f=" << step.f << " s=" << step.s);
    switch (step.type) {
      case Type::kInt:
        store.SetInt("k", step.i);
        break;
      case Type::kFloat:
        store.SetFloat("k", step.f);
        break;
      case Type::kString:
        store.SetString("k", step.s);
        break;
    }
    EXPECT_TRUE(store.HasKey("k"));
    EXPECT_EQ(store.GetInt("k", -99), step.type == Type::kInt ? step.i : -99);
    EXPECT_EQ(store.GetFloat("k", -99.0f), step.type == Type::kFloat ? step.f : -99.0f);
    EXPECT_EQ(store.GetString("k", "def"), step.type == Type::kString ? step.s : "def");
    EXPECT_EQ(store.Entries().size(), 1u);
  }
}

TEST(KeyValueStoreTest, ValuesRoundTripExactly) {
  KeyValueStore store(":memory:");
  for (int v : {0, 1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    store.SetInt("i", v);
    EXPECT_EQ(store.GetInt("i", 7), v);
  }
  for (float v :
       {0.1f, -0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), 16777217.0f}) {
    store.SetFloat("f", v);
    EXPECT_TRUE(SameBits(store.GetFloat("f", 7.0f), v)) << v;
  }
  store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(store.GetFloat("f", 7.0f)));
  EXPECT_EQ(store.GetInt("f", 7), 7);

  for (const std::string& v :
       {std::string(), std::string("héllo wörld ✓ 日本"),
        std::string("it's \"quoted\" \\ and ; -- not SQL"), std::string(100000, 'x')}) {
    store.SetString("s", v);
    EXPECT_EQ(store.GetString("s", "def"), v);
  }
}

TEST(KeyValueStoreTest, AnyKeyWorks) {
  const std::vector<std::string> keys = {"",
                                         " ",
                                         "plain",
                                         "ключ",
                                         "鍵🔑",
                                         "it's",
                                         "\"double\"",
                                         "%_*",
                                         "a\\b",
                                         "line\nbreak",
                                         "x'); DROP TABLE kv; --"};
  KeyValueStore store(":memory:");
  for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(store.HasKey(keys[i])) << keys[i];
    EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 100) << keys[i];
  }
  EXPECT_FALSE(store.HasKey("plain "));
  EXPECT_FALSE(store.HasKey("PLAIN"));

  std::vector<std::string> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> listed;
  for (const auto& [key, value] : store.Entries()) listed.push_back(key);
  EXPECT_EQ(listed, sorted);
}

TEST(KeyValueStoreTest, EntriesFormatEachType) {
  KeyValueStore store(":memory:");
  store.SetInt("count", -42);
  store.SetFloat("ratio", 0.1f);
  store.SetFloat("big", 1e30f);
  store.SetFloat("whole", 3.0f);
  store.SetString("name", "say \"hi\"\\\n");
  store.SetString("empty", "");
  store.SetFloat("B", -std::numeric_limits<float>::infinity());
  EXPECT_THAT(store.Entries(),
              ElementsAre(Pair("B", "-inf"), Pair("big", "1e+30"), Pair("count", "-42"),
                          Pair("empty", "\"\""), Pair("name", R"("say \"hi\"\\\n")"),
                          Pair("ratio", "0.1"), Pair("whole", "3")));
}

TEST(KeyValueStoreTest, SetsSurviveReopening) {
  TempDir dir;
  const std::string path = dir.File("nested/folders/settings.db");
  Errors errors;
  {
    KeyValueStore store(path, errors.sink());
    store.SetInt("volume", 7);
    store.SetFloat("gamma", 2.2f);
    store.SetString("name", "Ann");
    store.SetInt("volume", 8);
  }
  KeyValueStore store(path, errors.sink());
  EXPECT_EQ(store.GetInt("volume"), 8);
  EXPECT_EQ(store.GetFloat("gamma"), 2.2f);
  EXPECT_EQ(store.GetString("name"), "Ann");
  EXPECT_TRUE(errors.lines.empty());
  EXPECT_FALSE(fs::exists(path + ".damaged"));
}

TEST(KeyValueStoreTest, SetsSurviveAProcessThatExitsWithoutCleanup) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  int code = RunInChild([&] {
    auto* store = new KeyValueStore(path);  // never destroyed: the process just ends
    store->SetInt("level", 3);
    store->SetString("save", "slot-1");
    store->SetInt("level", 4);
    return store->GetInt("level") == 4 ? 0 : 1;
  });
  ASSERT_EQ(code, 0);

  Errors errors;
  KeyValueStore store(path, errors.sink());
  EXPECT_EQ(store.GetInt("level"), 4);
  EXPECT_EQ(store.GetString("save"), "slot-1");
  EXPECT_TRUE(errors.lines.empty());
}

TEST(KeyValueStoreTest, DamagedFileIsSetAsideAndStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
  };
  const Case cases[] = {
      {"text", [](const std::string& p) { WriteFile(p, "this is not a database\n"); }},
      {"random bytes",
       [](const std::string& p) {
         std::mt19937 rng(7);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         WriteFile(p, bytes);
       }},
      {"truncated header", [](const std::string& p) { WriteFile(p, "SQLite format 3"); }},
      {"kv table of another shape",
       [](const std::string& p) { MakeDatabase(p, "CREATE TABLE kv(a INTEGER, b TEXT)"); }},
      {"kv table whose value converts types",
       [](const std::string& p) {
         MakeDatabase(p, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER)");
       }},
      {"someone else's database",
       [](const std::string& p) {
         MakeDatabase(p, "CREATE TABLE scores(n); INSERT INTO scores VALUES(1)");
       }},
      {"corrupt page",
       [](const std::string& p) {
         {
           KeyValueStore store(p);
           for (int i = 0; i < 300; ++i)
             store.SetString("key" + std::to_string(i), std::string(100, 'v'));
         }
         std::string bytes = ReadFile(p);
         ASSERT_GT(bytes.size(), 3u * 4096);
         std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xff');
         WriteFile(p, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("settings.db");
    c.make(path);
    const std::string original = ReadFile(path);

    Errors errors;
    {
      KeyValueStore store(path, errors.sink());
      EXPECT_TRUE(store.Entries().empty());
      store.SetInt("fresh", 1);
      EXPECT_EQ(store.GetInt("fresh"), 1);
    }
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_THAT(errors.lines[0], HasSubstr("\"" + path + "\""));
    EXPECT_THAT(errors.lines[0], HasSubstr("\"" + path + ".damaged\""));
    EXPECT_TRUE(ReadFile(path + ".damaged") == original);

    KeyValueStore reopened(path, errors.sink());
    EXPECT_EQ(errors.lines.size(), 1u) << "the fresh store must not look damaged";
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
  }
}

TEST(KeyValueStoreTest, LaterDamagedFilesNeverOverwriteEarlierOnes) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  const std::string names[] = {path + ".damaged", path + ".damaged-2", path + ".damaged-3"};
  for (int round = 0; round < 3; ++round) {
    WriteFile(path, "garbage round " + std::to_string(round));
    Errors errors;
    KeyValueStore store(path, errors.sink());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_THAT(errors.lines[0], HasSubstr("\"" + names[round] + "\""));
  }
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(ReadFile(names[round]), "garbage round " + std::to_string(round));
  }
}

// A crash leaves committed writes in the log beside the file. If the file is then found
// damaged, that log holds its data: it must go aside with it, untouched, and stay out of the
// fresh store.
TEST(KeyValueStoreTest, LogOfDamagedFileGoesAsideWithIt) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  ASSERT_EQ(RunInChild([&] {
              auto* store = new KeyValueStore(path);
              for (int i = 0; i < 50; ++i) store->SetInt("old" + std::to_string(i), i);
              return 0;
            }),
            0);
  ASSERT_TRUE(fs::exists(path + "-wal"));
  const std::string log = ReadFile(path + "-wal");
  const std::string garbage(ReadFile(path).size(), 'G');
  WriteFile(path, garbage);

  Errors errors;
  KeyValueStore store(path, errors.sink());
  EXPECT_EQ(errors.lines.size(), 1u);
  EXPECT_TRUE(store.Entries().empty());
  // Byte comparisons through EXPECT_TRUE: a mismatch would otherwise print whole files.
  EXPECT_TRUE(ReadFile(path + ".damaged") == garbage);
  EXPECT_TRUE(ReadFile(path + ".damaged-wal") == log) << "the log holds the damaged file's data";
}

// The file size limit makes writes fail the way a full disk does, in a child so the limit
// doesn't leak into other tests. Each distinct exit code names the check that failed.
TEST(KeyValueStoreTest, FailedCommitKeepsTheCopyReportsOnceAndRetries) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  int code = RunInChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> errors;
    KeyValueStore store(path, [&](const std::string& line) { errors.push_back(line); });
    store.SetString("big", "small");
    store.SetInt("other", 1);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit original = limit;
    limit.rlim_cur = static_cast<rlim_t>(fs::file_size(path + "-wal") + 16 * 1024);
    ::setrlimit(RLIMIT_FSIZE, &limit);

    store.SetString("big", std::string(1 << 20, 'x'));
    store.SetInt("other", 2);  // a second failure in a row says nothing more
    if (errors.size() != 1) return 10;
    if (errors[0].find("\"big\"") == std::string::npos) return 11;
    if (store.GetString("big").size() != 1 << 20 || store.GetInt("other") != 2) return 12;
    if (!store.HasPending()) return 13;
    if (ReadFile(path).find(std::string(64, 'x')) != std::string::npos) return 14;

    ::setrlimit(RLIMIT_FSIZE, &original);
    store.SetInt("after", 3);  // the next commit carries everything still pending
    if (errors.size() != 1 || store.HasPending()) return 15;
    return 0;
  });
  EXPECT_EQ(code, 0);
  KeyValueStore store(path);
  EXPECT_EQ(store.GetString("big").size(), 1u << 20);
  EXPECT_EQ(store.GetInt("other"), 2);
  EXPECT_EQ(store.GetInt("after"), 3);
}

// Reads the file as another program would, without the store.
int ReadIntDirectly(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    std::string sql = "SELECT value FROM kv WHERE key = '" + key + "'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

// Inside a frame reads see each write at once; the file sees all of them when the frame ends,
// in one commit; a frame without writes commits nothing.
TEST(KeyValueStoreTest, FrameWritesAreReadAtOnceAndLandTogetherAtItsEnd) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  KeyValueStore store(path);
  std::vector<std::vector<KeyValueStore::Entry>> commits;
  store.SetCommitListener([&](const auto& written) { commits.push_back(written); });

  store.SetInt("Coins", 100);  // outside a frame: committed before it returns
  EXPECT_EQ(ReadIntDirectly(path, "Coins"), 100);
  ASSERT_EQ(commits.size(), 1u);

  store.BeginFrame();
  store.SetInt("Coins", 40);
  store.SetInt("Character1", 1);
  store.SetInt("Coins", 60);
  EXPECT_EQ(store.GetInt("Coins"), 60);
  EXPECT_EQ(store.GetInt("Character1"), 1);
  EXPECT_EQ(ReadIntDirectly(path, "Coins"), 100);
  EXPECT_EQ(ReadIntDirectly(path, "Character1"), -1);
  EXPECT_EQ(commits.size(), 1u);
  store.EndFrame();
  EXPECT_EQ(ReadIntDirectly(path, "Coins"), 60);
  EXPECT_EQ(ReadIntDirectly(path, "Character1"), 1);
  ASSERT_EQ(commits.size(), 2u);
  EXPECT_THAT(commits[1], ElementsAre(Pair("Character1", "1"), Pair("Coins", "60")));

  store.BeginFrame();
  store.EndFrame();
  EXPECT_EQ(commits.size(), 2u);
  EXPECT_FALSE(store.HasPending());
}

// A batch outside a frame lands at its outermost commit; a process that dies inside it leaves
// the file as it was before the batch.
TEST(KeyValueStoreTest, BatchLandsWholeOrNotAtAll) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  { KeyValueStore(path).SetInt("Coins", 500); }

  int code = RunInChild([&] {
    auto* store = new KeyValueStore(path);  // never destroyed: the process is killed
    store->SetWriteObserver([](const std::string& key) {
      if (key == "Coins") ::raise(SIGKILL);
    });
    store->Begin();
    store->SetInt("Character2", 1);
    store->SetInt("Coins", 100);
    return 1;
  });
  EXPECT_EQ(code, -1) << "the child should have been killed";
  {
    KeyValueStore store(path);
    EXPECT_EQ(store.GetInt("Coins"), 500);
    EXPECT_FALSE(store.HasKey("Character2"));
  }

  KeyValueStore store(path);
  store.Begin();
  store.SetInt("Coins", 100);
  store.Begin();  // nested: only the outer commit writes
  store.SetInt("Character2", 1);
  store.Commit();
  EXPECT_EQ(ReadIntDirectly(path, "Coins"), 500);
  store.Commit();
  EXPECT_EQ(ReadIntDirectly(path, "Coins"), 100);
  EXPECT_EQ(ReadIntDirectly(path, "Character2"), 1);
}

// Root writes through file modes, so the child gives up root first when it has it.
bool DropRoot() {
  if (::geteuid() != 0) return true;
  return ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

// A store whose file cannot be written, from the start or since it was opened, keeps the game
// going from its copy, says so in one line, and leaves the user's file as it was.
TEST(KeyValueStoreTest, UnwritableFileKeepsTheGameGoingAndTheFileUntouched) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  { KeyValueStore(path).SetInt("Coins", 700); }
  const std::string before = ReadFile(path);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Readable by the user the child becomes, whatever the umask made of it.
  fs::permissions(fs::path(path).parent_path(), fs::perms::owner_all | fs::perms::group_read |
                                                    fs::perms::group_exec | fs::perms::others_read |
                                                    fs::perms::others_exec);

  int code = RunInChild([&] {
    if (!DropRoot()) return 20;
    std::vector<std::string> errors;
    KeyValueStore store(path, [&](const std::string& line) { errors.push_back(line); });
    if (errors.size() != 1 || errors[0].find("prefs.db") == std::string::npos) return 21;
    if (store.GetInt("Coins") != 700) return 22;
    for (int frame = 0; frame < 3; ++frame) {
      store.BeginFrame();
      store.SetInt("Coins", store.GetInt("Coins") + 500);
      store.EndFrame();
    }
    if (store.GetInt("Coins") != 2200 || !store.HasPending()) return 23;
    return errors.size() == 1 ? 0 : 24;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(ReadFile(path) == before);
  EXPECT_FALSE(fs::exists(path + "-wal"));
}

TEST(KeyValueStoreTest, VanishedFileKeepsTheGameGoing) {
  struct Case {
    const char* name;
    bool removeFolder;  // the folder too: nothing can be made until it is back
  };
  for (const Case& c : {Case{"file removed", false}, Case{"folder removed", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string folder = dir.File("data");
    const std::string path = folder + "/prefs.db";
    Errors errors;
    KeyValueStore store(path, errors.sink());
    store.SetInt("Coins", 700);
    if (c.removeFolder) {
      fs::remove_all(folder);
    } else {
      for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
    }

    for (int frame = 0; frame < 3; ++frame) {
      store.BeginFrame();
      store.SetInt("Coins", store.GetInt("Coins") + 500);
      store.EndFrame();
    }
    EXPECT_EQ(store.GetInt("Coins"), 2200);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_THAT(errors.lines[0], HasSubstr(path));
    EXPECT_EQ(store.HasPending(), c.removeFolder);
    if (!c.removeFolder) {
      EXPECT_EQ(ReadIntDirectly(path, "Coins"), 2200);
    }

    if (c.removeFolder) {  // back again: the next commit writes the whole copy
      fs::create_directories(folder);
      store.SetInt("Sound", 1);
      EXPECT_FALSE(store.HasPending());
      EXPECT_EQ(ReadIntDirectly(path, "Coins"), 2200);
      EXPECT_EQ(errors.lines.size(), 1u);
    }
  }
}

// Someone else's file in its place is never written into.
TEST(KeyValueStoreTest, ReplacedFileIsLeftAlone) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  Errors errors;
  KeyValueStore store(path, errors.sink());
  store.SetInt("Coins", 700);
  { KeyValueStore(dir.File("backup.db")).SetInt("Coins", 5); }
  fs::rename(dir.File("backup.db"), path);
  const std::string backup = ReadFile(path);

  store.SetInt("Coins", 1200);
  store.SetInt("Coins", 1700);
  EXPECT_EQ(store.GetInt("Coins"), 1700);
  EXPECT_EQ(errors.lines.size(), 1u);
  EXPECT_TRUE(ReadFile(path) == backup);
  EXPECT_EQ(ReadIntDirectly(path, "Coins"), 5);
}

TEST(KeyValueStoreTest, ThrowsOnlyWhenNoStoreCanBeMade) {
  TempDir dir;
  WriteFile(dir.File("file"), "a plain file where a folder should be");
  EXPECT_THROW(KeyValueStore(dir.File("file/sub/settings.db")), std::runtime_error);
  EXPECT_THROW(KeyValueStore(dir.File("")), std::runtime_error);  // the path is a folder
}

// Reads are answered from memory once a key is known; what the memory says must be what the
// file says, from the first read of an absent key to a reopened store.
TEST(KeyValueStoreTest, RememberedReadsMatchTheFile) {
  TempDir dir;
  const std::string path = dir.File("remembered.db");
  {
    KeyValueStore store(path);
    EXPECT_EQ(store.GetInt("Coins", -1), -1);  // absent, and now known to be
    store.SetInt("Coins", 300);
    EXPECT_EQ(store.GetInt("Coins"), 300);
    EXPECT_EQ(store.GetString("Coins", "none"), "none");  // an int, not a text
    store.SetString("Coins", "lots");
    EXPECT_EQ(store.GetInt("Coins", 7), 7);
    EXPECT_EQ(store.GetString("Coins"), "lots");
    store.SetFloat("Speed", 1.25f);
    EXPECT_EQ(store.GetFloat("Speed"), 1.25f);
  }
  KeyValueStore reopened(path);
  EXPECT_EQ(reopened.GetString("Coins"), "lots");
  EXPECT_EQ(reopened.GetFloat("Speed"), 1.25f);
}

// A batch that an exception unwinds is undone in the copy and never reaches the file, nested
// or not, inside a frame or not; what was written before it stays.
TEST(KeyValueStoreTest, BatchUnwoundByAnExceptionIsRolledBack) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  KeyValueStore store(path);
  store.SetInt("Coins", 500);
  auto purchase = [&](bool fail) {
    KeyValueStore::Batch batch(store);
    store.SetInt("Coins", store.GetInt("Coins") - 100);
    {
      KeyValueStore::Batch inner(store);  // committed into the outer batch
      store.SetInt("Vehicle2", 1);
    }
    if (fail) throw std::runtime_error("the purchase failed half way");
    store.SetString("Last", "van");
  };
  EXPECT_THROW(purchase(true), std::runtime_error);
  EXPECT_EQ(store.GetInt("Coins"), 500);
  EXPECT_FALSE(store.HasKey("Vehicle2"));
  EXPECT_FALSE(store.HasPending());
  EXPECT_EQ(ReadIntDirectly(path, "Coins"), 500);

  // Inside a frame: the frame's own earlier write stays due, the batch's goes.
  store.BeginFrame();
  store.SetInt("Sound", 1);
  EXPECT_THROW(purchase(true), std::runtime_error);
  store.EndFrame();
  EXPECT_EQ(ReadIntDirectly(path, "Sound"), 1);
  EXPECT_EQ(ReadIntDirectly(path, "Coins"), 500);
  EXPECT_EQ(store.GetInt("Coins"), 500);

  purchase(false);
  EXPECT_EQ(ReadIntDirectly(path, "Coins"), 400);
  EXPECT_EQ(ReadIntDirectly(path, "Vehicle2"), 1);
}

// A second process on the same store reads it, says so, and writes nothing; a fresh start is
// refused while the first one runs; once it has ended the file is as it left it.
TEST(KeyValueStoreTest, AStoreHeldByAnotherProcessIsOnlyRead) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  int toChild[2], toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    char c = 0;
    {
      KeyValueStore first(path);
      first.SetInt("Coins", 700);
      if (::write(toParent[1], "r", 1) != 1 || ::read(toChild[0], &c, 1) != 1) ::_exit(3);
      first.SetInt("Coins", 900);  // after the second copy tried its writes
    }
    ::_exit(0);
  }
  ASSERT_GT(pid, 0);
  char c = 0;
  ASSERT_EQ(::read(toParent[0], &c, 1), 1);
  {
    Errors errors;
    KeyValueStore second(path, errors.sink());
    EXPECT_TRUE(second.shared());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_THAT(errors.lines[0], HasSubstr("in use by another copy of the game"));
    EXPECT_THAT(errors.lines[0], HasSubstr("read-only"));
    EXPECT_EQ(second.GetInt("Coins"), 700);
    second.SetInt("Coins", 5);
    second.BeginFrame();
    second.SetInt("Unlocked", 4);
    second.EndFrame();
    EXPECT_EQ(second.GetInt("Coins"), 5);
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_THAT(KeyValueStore::Remove(path), HasSubstr("in use by another copy of the game"));
    EXPECT_TRUE(fs::exists(path));
    ASSERT_EQ(::write(toChild[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }  // the second copy closes after the first: still nothing of its own is written
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);
  EXPECT_EQ(ReadIntDirectly(path, "Coins"), 900);
  KeyValueStore after(path);
  EXPECT_FALSE(after.shared());
  EXPECT_EQ(after.GetInt("Coins"), 900);
  EXPECT_FALSE(after.HasKey("Unlocked"));
  EXPECT_EQ(KeyValueStore::Remove(dir.File("other.db")), "");
}
