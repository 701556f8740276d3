// Persistent key-value store on a single SQLite file. Every Set is durable when it returns, so a
// crash or power loss never loses a saved setting. A file that is not a usable store is moved
// aside (never deleted) and replaced by an empty store, so a bad file can't stop the game.
// Safe to call from several threads; onError is never called with the internal lock held.
// Reads are served from memory once a key has been read or written through this store, so
// screens that show a stored value every frame do not query the file every frame; the store
// assumes it is the file's only writer while it is open.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class KeyValueStore {
 public:
  // Opens or creates the store at path (":memory:" for one that lives in memory only), making
  // missing parent folders. A damaged file goes to "<path>.damaged" (or "-2", "-3", ... if taken)
  // and onError hears of it. Throws std::runtime_error only if no store can be made at path.
  KeyValueStore(std::string path, std::function<void(const std::string&)> onError = {});
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Each returns def when the key is absent or holds a value of another type.
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  bool HasKey(const std::string& key) const;

  // Creates or replaces the key; its type becomes that of the new value. A failed write (disk
  // full, ...) is reported to onError and leaves the previous value in place.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  const std::string& path() const { return path_; }

  // Every entry sorted by key, the value as display text: ints in decimal, floats in shortest
  // round-trip form, strings quoted and escaped.
  std::vector<std::pair<std::string, std::string>> Entries() const;

 private:
  struct Value;
  enum class OpenResult { kOk, kDamaged, kFailed };

  OpenResult TryOpen(std::string* reason);
  void Close();
  std::string SetAside();
  std::optional<Value> Find(const std::string& key) const;
  void Remember(const std::string& key, Value value);  // after a successful write, lock held
  static Value ReadColumn(sqlite3_stmt* stmt, int col);
  void Report(const std::string& line) const;

  std::string path_;
  std::function<void(const std::string&)> onError_;
  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* entries_ = nullptr;
  // What each key read or written so far holds (nullopt: absent); guarded by mutex_.
  mutable std::unordered_map<std::string, std::optional<Value>> cache_;
};

}  // namespace eng
