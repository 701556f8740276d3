// A store write against the cheapest durable write SQLite can do on the same kind of file: one
// prepared INSERT OR REPLACE, same table, same pragmas. The two figures should stay close.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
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

// A few settings rewritten over and over, as a game does.
std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < 64; ++i) keys.push_back("settings.key" + std::to_string(i));
  return keys;
}

void BM_KeyValueStoreSetInt(benchmark::State& state) {
  BenchFile file("store");
  eng::KeyValueStore store(file.path(),
                           [&](const std::string& line) { state.SkipWithError(line.c_str()); });
  const std::vector<std::string> keys = Keys();
  int i = 0;
  for (auto _ : state) {
    store.SetInt(keys[static_cast<size_t>(i) % keys.size()], i);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyValueStoreSetInt)->UseRealTime();

void BM_RawSqliteInsert(benchmark::State& state) {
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
  int i = 0;
  for (auto _ : state) {
    const std::string& key = keys[static_cast<size_t>(i) % keys.size()];
    sqlite3_bind_text64(insert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(insert, 2, i);
    if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_reset(insert);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  sqlite3_finalize(insert);
  sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteInsert)->UseRealTime();

}  // namespace
