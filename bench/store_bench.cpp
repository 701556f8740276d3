// The store beside the strongest alternatives for each of its jobs: a frame's writes against
// one raw SQLite transaction of the same writes on a file with the same settings, a read against
// a plain hash-map lookup, and a frame without writes against the cheapest system call.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// A store file in the temp dir, removed with its log and index when done.
class BenchFile {
 public:
  explicit BenchFile(const std::string& name)
      : path_((fs::temp_directory_path() /
               ("kvstore-bench-" + std::to_string(::getpid()) + "-" + name + ".db"))
                  .string()) {
    Remove();
  }
  ~BenchFile() { Remove(); }
  const std::string& path() const { return path_; }

 private:
  void Remove() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path_ + suffix, ec);
  }
  std::string path_;
};

constexpr int kWritesPerFrame = 100;

// The keys a game keeps: a few dozen, rewritten over and over.
std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < 64; ++i) keys.push_back("settings.key" + std::to_string(i));
  return keys;
}

void BM_StoreFrameWrites(benchmark::State& state) {
  BenchFile file("store");
  eng::KeyValueStore store(file.path(),
                           [&](const std::string& line) { state.SkipWithError(line.c_str()); });
  const std::vector<std::string> keys = Keys();
  int n = 0;
  for (auto _ : state) {
    store.BeginFrame();
    for (int i = 0; i < kWritesPerFrame; ++i, ++n)
      store.SetInt(keys[static_cast<size_t>(n) % keys.size()], n);
    store.EndFrame();
  }
  state.SetItemsProcessed(state.iterations() * kWritesPerFrame);
}
BENCHMARK(BM_StoreFrameWrites)->UseRealTime();

void BM_RawSqliteTransaction(benchmark::State& state) {
  BenchFile file("raw");
  // The store makes the file, so the table is exactly the store's.
  { eng::KeyValueStore make(file.path()); }

  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_open_v2(file.path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr,
                   nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                         SQLITE_PREPARE_PERSISTENT, &insert, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
  }
  const std::vector<std::string> keys = Keys();
  int n = 0;
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < kWritesPerFrame; ++i, ++n) {
      const std::string& key = keys[static_cast<size_t>(n) % keys.size()];
      sqlite3_bind_text64(insert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
      sqlite3_bind_int(insert, 2, n);
      if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
      sqlite3_reset(insert);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
      state.SkipWithError(sqlite3_errmsg(db));
  }
  state.SetItemsProcessed(state.iterations() * kWritesPerFrame);
  sqlite3_finalize(insert);
  sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteTransaction)->UseRealTime();

void BM_StoreRead(benchmark::State& state) {
  BenchFile file("read");
  eng::KeyValueStore store(file.path());
  const std::vector<std::string> keys = Keys();
  {
    eng::KeyValueStore::Batch batch(store);
    for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i));
  }
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(keys[i++ % keys.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreRead);

void BM_PlainMapLookup(benchmark::State& state) {
  const std::vector<std::string> keys = Keys();
  std::unordered_map<std::string, int> map;
  for (size_t i = 0; i < keys.size(); ++i) map[keys[i]] = static_cast<int>(i);
  size_t i = 0;
  for (auto _ : state) {
    auto it = map.find(keys[i++ % keys.size()]);
    benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainMapLookup);

// A frame that writes nothing must not reach the file: it costs less than one system call.
void BM_StoreEmptyFrame(benchmark::State& state) {
  BenchFile file("empty");
  eng::KeyValueStore store(file.path());
  store.SetInt("Coins", 1);
  for (auto _ : state) {
    store.BeginFrame();
    store.EndFrame();
  }
}
BENCHMARK(BM_StoreEmptyFrame);

void BM_OneSystemCall(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(::syscall(SYS_getppid));
}
BENCHMARK(BM_OneSystemCall);

}  // namespace
