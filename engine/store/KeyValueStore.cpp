#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace eng {

struct KeyValueStore::Value {
  enum class Kind { kInt, kFloat, kString, kOther };
  Kind kind = Kind::kOther;
  sqlite3_int64 i = 0;
  double d = 0.0;
  std::string s;
};

namespace {

// No declared type on value gives it no affinity, so SQLite keeps each value's own storage
// class (INTEGER, REAL, TEXT) and that class is the entry's type.
constexpr const char* kCreateTable =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

struct Column {
  std::string name;
  std::string type;
  int notNull;
  int pk;
  bool operator==(const Column&) const = default;
};

// Files that live and die with the main database file.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// Long enough to ride out another process's commit or checkpoint, short enough that a file
// held locked for good doesn't hang the game.
constexpr int kBusyTimeoutMs = 2000;

bool IsDamage(int rc) {
  rc &= 0xff;
  // The statements here are fixed, so any failure but one of the machine's (busy, locked, I/O,
  // permissions, a full disk) comes from what the file holds: a bad header or schema
  // ("unsupported file format", an unknown text encoding), a header that forbids writing, a
  // record claiming to be huge ("string or blob too big"), or plain corruption.
  switch (rc) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_AUTH:
    case SQLITE_NOLFS:
    case SQLITE_PROTOCOL:
      return false;
    default:
      return rc != SQLITE_OK;
  }
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  // Static is safe: every caller steps and resets before text goes away, and rebinds every time.
  sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Steps a write to completion and resets it; returns the error text, empty on success.
std::string StepWrite(sqlite3* db, sqlite3_stmt* stmt) {
  std::string error;
  if (sqlite3_step(stmt) != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_reset(stmt);
  return error;
}

std::string FormatFloat(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc{} ? std::string(buf, end) : std::string("?");
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Keys are quoted and escaped so that any key keeps the report on one line.
std::string WriteFailure(const std::string& path, const std::string& key,
                         const std::string& error) {
  return "key-value store \"" + path + "\": could not save key " + Quote(key) + ": " + error;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Moves from to to unless to already exists; returns 0 or an errno value (EEXIST when taken).
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // The filesystem has no atomic variant: check first, accepting the small race.
  if (Exists(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path, std::function<void(const std::string&)> onError)
    : path_(std::move(path)), onError_(std::move(onError)) {
  if (path_ != ":memory:") {
    fs::path parent = fs::path(path_).parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
      throw std::runtime_error("key-value store \"" + path_ + "\": cannot create folder \"" +
                               parent.string() + "\": " + ec.message());
    }
  }

  std::string reason;
  OpenResult result = TryOpen(&reason);
  if (result == OpenResult::kDamaged) {
    Close();
    std::string damaged = SetAside();
    Report("key-value store \"" + path_ + "\" is damaged (" + reason + "); moved it to \"" +
           damaged + "\" and started an empty store");
    result = TryOpen(&reason);
  }
  if (result != OpenResult::kOk) {
    Close();
    throw std::runtime_error("key-value store \"" + path_ + "\": cannot open: " + reason);
  }
}

KeyValueStore::~KeyValueStore() {
  Close();
}

KeyValueStore::OpenResult KeyValueStore::TryOpen(std::string* reason) {
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    *reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return OpenResult::kFailed;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Closing normally would checkpoint a leftover log into the file and delete the log; for a
  // file found damaged both must be set aside exactly as they were, so that waits until it passes.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Runs sql, handing each row to onRow; classifies any failure.
  auto query = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& onRow) {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    while (code == SQLITE_OK) {
      int step = sqlite3_step(stmt);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) {
        code = step;
        break;
      }
      if (onRow) onRow(stmt);
    }
    if (code != SQLITE_OK) *reason = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    if (code == SQLITE_OK) return OpenResult::kOk;
    return IsDamage(code) ? OpenResult::kDamaged : OpenResult::kFailed;
  };
  auto text = [](sqlite3_stmt* stmt, int col) {
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return std::string(t ? t : "");
  };

  // Everything before the pragmas below only reads, so a file found damaged is set aside as it was.
  std::vector<std::string> check;
  if (OpenResult r =
          query("PRAGMA quick_check", [&](sqlite3_stmt* s) { check.push_back(text(s, 0)); });
      r != OpenResult::kOk) {
    return r;
  }
  if (check.size() != 1 || check[0] != "ok") {
    *reason = "integrity check failed: " + (check.empty() ? std::string("no result") : check[0]);
    return OpenResult::kDamaged;
  }

  std::vector<Column> columns;
  if (OpenResult r = query("PRAGMA table_info(kv)",
                           [&](sqlite3_stmt* s) {
                             columns.push_back({text(s, 1), text(s, 2), sqlite3_column_int(s, 3),
                                                sqlite3_column_int(s, 5)});
                           });
      r != OpenResult::kOk) {
    return r;
  }
  if (columns.empty()) {
    int objects = 0;
    if (OpenResult r = query("SELECT count(*) FROM sqlite_master",
                             [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); });
        r != OpenResult::kOk) {
      return r;
    }
    // An empty database is a new store; one holding anything else belongs to something else.
    if (objects != 0) {
      *reason = "not a key-value store: no kv table";
      return OpenResult::kDamaged;
    }
    if (OpenResult r = query(kCreateTable, nullptr); r != OpenResult::kOk) return r;
  } else {
    // The shape kCreateTable makes; an affinity on value would convert values between types.
    const std::vector<Column> expected = {{"key", "TEXT", 1, 1}, {"value", "", 0, 0}};
    if (columns != expected) {
      *reason = "not a key-value store: kv table has the wrong columns";
      return OpenResult::kDamaged;
    }
  }

  // WAL lets a commit cost one fsync of the log instead of journal plus database; FULL makes
  // that fsync happen on every commit, so each Set is on disk when it returns.
  if (OpenResult r = query("PRAGMA journal_mode=WAL", nullptr); r != OpenResult::kOk) return r;
  if (OpenResult r = query("PRAGMA synchronous=FULL", nullptr); r != OpenResult::kOk) return r;

  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&get_, "SELECT value FROM kv WHERE key = ?1"},
      {&set_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)"},
      {&entries_, "SELECT key, value FROM kv ORDER BY key"},
  };
  for (auto& s : statements) {
    rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) {
      *reason = sqlite3_errmsg(db_);
      return IsDamage(rc) ? OpenResult::kDamaged : OpenResult::kFailed;
    }
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return OpenResult::kOk;
}

void KeyValueStore::Close() {
  for (sqlite3_stmt** stmt : {&get_, &set_, &entries_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

std::string KeyValueStore::SetAside() {
  for (int n = 1; n < 10000; ++n) {
    std::string dest = path_ + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
    int err = RenameNoReplace(path_, dest);
    if (err == EEXIST || err == ENOTEMPTY) continue;
    if (err != 0) {
      throw std::runtime_error("key-value store \"" + path_ +
                               "\" is damaged and cannot be moved to \"" + dest +
                               "\": " + std::strerror(err));
    }
    // A log or journal left beside the fresh file would be replayed into it, so these go too.
    for (const char* suffix : kSidecars) {
      std::string side = path_ + suffix;
      if (Exists(side) && RenameNoReplace(side, dest + suffix) != 0) std::remove(side.c_str());
    }
    return dest;
  }
  throw std::runtime_error("key-value store \"" + path_ + "\" is damaged and no free name is left");
}

KeyValueStore::Value KeyValueStore::ReadColumn(sqlite3_stmt* stmt, int col) {
  using Kind = Value::Kind;
  Value v;
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
      v.kind = Kind::kInt;
      v.i = sqlite3_column_int64(stmt, col);
      break;
    case SQLITE_FLOAT:
      v.kind = Kind::kFloat;
      v.d = sqlite3_column_double(stmt, col);
      break;
    case SQLITE_NULL:
      // SQLite stores a bound NaN as NULL, and SetFloat is the only way a NULL gets in.
      v.kind = Kind::kFloat;
      v.d = std::numeric_limits<double>::quiet_NaN();
      break;
    case SQLITE_TEXT: {
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
      v.kind = Kind::kString;
      v.s.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
      break;
    }
    default:
      break;
  }
  return v;
}

std::optional<KeyValueStore::Value> KeyValueStore::Find(const std::string& key) const {
  std::optional<Value> found;
  std::string error;
  {
    std::lock_guard lock(mutex_);
    BindText(get_, 1, key);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
      found = ReadColumn(get_, 0);
    } else if (rc != SQLITE_DONE) {
      error = sqlite3_errmsg(db_);
    }
    sqlite3_reset(get_);
  }
  if (!error.empty()) {
    Report("key-value store \"" + path_ + "\": could not read key " + Quote(key) + ": " + error);
  }
  return found;
}

int KeyValueStore::GetInt(const std::string& key, int def) const {
  std::optional<Value> v = Find(key);
  if (!v || v->kind != Value::Kind::kInt || v->i < std::numeric_limits<int>::min() ||
      v->i > std::numeric_limits<int>::max()) {
    return def;
  }
  return static_cast<int>(v->i);
}

float KeyValueStore::GetFloat(const std::string& key, float def) const {
  std::optional<Value> v = Find(key);
  return v && v->kind == Value::Kind::kFloat ? static_cast<float>(v->d) : def;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& def) const {
  std::optional<Value> v = Find(key);
  return v && v->kind == Value::Kind::kString ? std::move(v->s) : def;
}

bool KeyValueStore::HasKey(const std::string& key) const {
  return Find(key).has_value();
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  std::string error;
  {
    std::lock_guard lock(mutex_);
    BindText(set_, 1, key);
    sqlite3_bind_int(set_, 2, value);
    error = StepWrite(db_, set_);
  }
  if (!error.empty()) Report(WriteFailure(path_, key, error));
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
  std::string error;
  {
    std::lock_guard lock(mutex_);
    BindText(set_, 1, key);
    sqlite3_bind_double(set_, 2, static_cast<double>(value));
    error = StepWrite(db_, set_);
  }
  if (!error.empty()) Report(WriteFailure(path_, key, error));
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  std::string error;
  {
    std::lock_guard lock(mutex_);
    BindText(set_, 1, key);
    BindText(set_, 2, value);
    error = StepWrite(db_, set_);
  }
  if (!error.empty()) Report(WriteFailure(path_, key, error));
}

std::vector<std::pair<std::string, std::string>> KeyValueStore::Entries() const {
  std::vector<std::pair<std::string, std::string>> out;
  std::string error;
  {
    std::lock_guard lock(mutex_);
    int rc;
    while ((rc = sqlite3_step(entries_)) == SQLITE_ROW) {
      auto* key = reinterpret_cast<const char*>(sqlite3_column_text(entries_, 0));
      std::string keyText(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(entries_, 0)));
      Value v = ReadColumn(entries_, 1);
      std::string shown;
      switch (v.kind) {
        case Value::Kind::kInt:
          shown = std::to_string(v.i);
          break;
        case Value::Kind::kFloat:
          shown = FormatFloat(static_cast<float>(v.d));
          break;
        case Value::Kind::kString:
          shown = Quote(v.s);
          break;
        case Value::Kind::kOther:
          shown = "(blob)";
          break;
      }
      out.emplace_back(std::move(keyText), std::move(shown));
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_reset(entries_);
  }
  if (!error.empty()) Report("key-value store \"" + path_ + "\": could not list entries: " + error);
  return out;
}

void KeyValueStore::Report(const std::string& line) const {
  if (onError_) onError_(line);
}

}  // namespace eng
