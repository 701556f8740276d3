// The store beside the strongest alternatives for each of its jobs: a frame's writes against
// one raw SQLite transaction of the same rows on a file with the same settings, a read against
// a plain hash-map lookup, and a frame without writes against the cheapest system call.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/Ratio.h"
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

// A frame's writes: 100 keys, each written once, so the store's commit and the raw transaction
// write the same 100 rows (the store keeps only a key's last value of a frame, so repeating a
// key in a frame would hand it fewer rows than the baseline).
constexpr int kWritesPerFrame = 100;

// The keys a game keeps, rewritten over and over.
std::vector<std::string> Keys(int count = 64) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("settings.key" + std::to_string(i));
  return keys;
}

// The baseline: one raw SQLite transaction of prepared writes on a file the store made (so the
// table is exactly the store's), with the store's settings (WAL, synchronous=FULL).
class RawTransaction {
 public:
  explicit RawTransaction(const std::string& path) {
    { eng::KeyValueStore make(path); }
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr,
                     nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                           SQLITE_PREPARE_PERSISTENT, &insert_, nullptr) != SQLITE_OK)
      error_ = sqlite3_errmsg(db_);
  }
  ~RawTransaction() {
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
  }
  RawTransaction(const RawTransaction&) = delete;
  RawTransaction& operator=(const RawTransaction&) = delete;

  // Writes every key with the value; returns false (and keeps the error) when SQLite refused.
  bool Write(const std::vector<std::string>& keys, int value) {
    if (!error_.empty()) return false;
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const std::string& key : keys) {
      sqlite3_bind_text64(insert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
      sqlite3_bind_int(insert_, 2, value);
      if (sqlite3_step(insert_) != SQLITE_DONE) error_ = sqlite3_errmsg(db_);
      sqlite3_reset(insert_);
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK && error_.empty())
      error_ = sqlite3_errmsg(db_);
    return error_.empty();
  }
  const std::string& error() const { return error_; }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::string error_;
};

// A frame of 100 writes (begin frame, the writes, end frame: one commit) beside one raw
// transaction of the same 100 rows, a frame of each in turn; fails above the goal.
constexpr double kFrameWritesLimit = 1.5;

void BM_StoreFrameWrites(benchmark::State& state) {
  BenchFile file("store"), rawFile("raw");
  eng::KeyValueStore store(file.path(),
                           [&](const std::string& line) { state.SkipWithError(line.c_str()); });
  RawTransaction raw(rawFile.path());
  const std::vector<std::string> keys = Keys(kWritesPerFrame);
  bench::Stopwatch storeTime, rawTime;
  int n = 0;
  for (auto _ : state) {
    ++n;
    auto storeFrame = [&] {
      store.BeginFrame();
      for (const std::string& key : keys) store.SetInt(key, n);
      store.EndFrame();
    };
    auto rawFrame = [&] {
      if (!raw.Write(keys, n)) state.SkipWithError(raw.error().c_str());
    };
    // Each goes first every other frame: on this disk the frame that follows the other's sync
    // by a frame's gap was measured slower, whichever it was, so a fixed order favoured one.
    if (n % 2) {
      storeTime.Run(storeFrame);
      rawTime.Run(rawFrame);
    } else {
      rawTime.Run(rawFrame);
      storeTime.Run(storeFrame);
    }
  }
  bench::ReportRatio(state, "raw_ms", rawTime.Median() * 1e3, "store_ms", storeTime.Median() * 1e3,
                     kFrameWritesLimit);
}
BENCHMARK(BM_StoreFrameWrites)->UseRealTime()->Unit(benchmark::kMillisecond);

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
