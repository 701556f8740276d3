#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/core/Codec.h"
#include "engine/core/Compat.h"

namespace fs = std::filesystem;

namespace eng {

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

std::string FormatFloat(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc{} ? std::string(buf, end) : std::string("?");
}

std::string Quote(const std::string& text) {
  return QuoteText(text, QuoteStyle::Message);
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return std::string(t ? t : "");
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// A file: URI for path with a query, the characters URIs reserve escaped.
std::string FileUri(const std::string& path, const std::string& query) {
  std::string out = "file:";
  for (unsigned char c : fs::absolute(path).string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "?" + query;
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

// Takes the lock on path's lock file: its descriptor, -1 when another process holds it, or -2
// when no lock file can be had (a folder that cannot be written: nothing is locked, and such a
// store cannot be written either). The lock goes with the process, however it ends.
int TakeLock(const std::string& path) {
#ifdef __EMSCRIPTEN__
  (void)path;
  return -2;  // one page, one store
#else
  const std::string file = path + ".lock";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -2;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  const int err = errno;
  ::close(fd);
  return err == EWOULDBLOCK ? -1 : -2;
#endif
}

std::string InUse(const std::string& path) {
  return "key-value store \"" + path + "\" is in use by another copy of the game";
}

}  // namespace

std::string KeyValueStore::Remove(const std::string& path) {
  if (path == ":memory:") return {};
  const int fd = TakeLock(path);
  if (fd == -1) return InUse(path) + "; it was not deleted";
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix, ec);
  if (fd >= 0) ::close(fd);
  return {};
}

KeyValueStore::KeyValueStore(std::string path, std::function<void(const std::string&)> onError)
    : path_(std::move(path)), onError_(std::move(onError)) {
  if (path_ == ":memory:") {
    memoryOnly_ = true;
    return;
  }
  fs::path parent = fs::path(path_).parent_path();
  std::error_code ec;
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    throw std::runtime_error("key-value store \"" + path_ + "\": cannot create folder \"" +
                             parent.string() + "\": " + ec.message());
  }

  lockFd_ = TakeLock(path_);
  std::string reason;
  if (lockFd_ == -1) {
    // Read what the other copy has saved so far; never set its file aside or write to it.
    shared_ = true;
    failing_ = true;
    if (TryOpen(true, &reason) != OpenResult::kReadOnly) values_.clear();
    Close();
    Report(InUse(path_) + "; this copy runs read-only: what it changes is not saved");
    return;
  }
  OpenResult result = TryOpen(true, &reason);
  if (result == OpenResult::kDamaged) {
    Close();
    std::string damaged = SetAside();
    Report("key-value store \"" + path_ + "\" is damaged (" + reason + "); moved it to \"" +
           damaged + "\" and started an empty store");
    result = TryOpen(true, &reason);
  }
  if (result == OpenResult::kReadOnly) {
    Close();
    failing_ = true;
    Report("key-value store \"" + path_ + "\" cannot be written (" + reason +
           "); the game goes on with its copy and saves when the file can be written");
    return;
  }
  if (result != OpenResult::kOk) {
    Close();
    ReleaseLock();
    throw std::runtime_error("key-value store \"" + path_ + "\": cannot open: " + reason);
  }
}

KeyValueStore::~KeyValueStore() {
  {
    std::lock_guard lock(mutex_);
    frameDepth_ = batchDepth_ = 0;
    undo_.clear();
    newWrites_ = true;  // one last try, even after a failure
  }
  CommitPending();
  Close();
  ReleaseLock();
}

void KeyValueStore::ReleaseLock() {
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

KeyValueStore::OpenResult KeyValueStore::TryOpen(bool load, std::string* reason) {
  bool readOnly = false;
  OpenResult r = Connect(readOnly, reason);
  // Everything before PrepareWrites only reads, so a file found damaged is set aside as it was.
  if (r == OpenResult::kOk) r = CheckIntegrity(reason);
  if (r == OpenResult::kOk) r = CheckSchema(readOnly, reason);
  if (r == OpenResult::kOk && load) r = LoadCopy(reason);
  if (r == OpenResult::kOk && readOnly) {
    *reason = shared_ ? "another copy of the game has it open" : "the file is read-only";
    return OpenResult::kReadOnly;
  }
  if (r == OpenResult::kOk) r = PrepareWrites(reason);
  return r;
}

KeyValueStore::OpenResult KeyValueStore::Connect(bool& readOnly, std::string* reason) {
  // A store another process holds is only read: its writes are that process's.
  int rc = sqlite3_open_v2(
      path_.c_str(), &db_,
      shared_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    *reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return OpenResult::kFailed;
  }
  // A file the process may not write opens read-only. A WAL file cannot be read that way when
  // its index cannot be made beside it; without a log there is nothing the index would add, so
  // the file is then read as one that never changes.
  readOnly = sqlite3_db_readonly(db_, "main") == 1;
  if (readOnly && !shared_) {
    sqlite3_close(db_);
    db_ = nullptr;
    std::error_code ec;
    const bool noLog = !Exists(path_ + "-wal") || fs::file_size(path_ + "-wal", ec) == 0;
    rc = noLog ? sqlite3_open_v2(FileUri(path_, "immutable=1").c_str(), &db_,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
               : sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
      *reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      return OpenResult::kFailed;
    }
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Closing normally would checkpoint a leftover log into the file and delete the log; for a
  // file found damaged both must be set aside exactly as they were, so that waits until it passes.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return OpenResult::kOk;
}

KeyValueStore::OpenResult KeyValueStore::Query(const char* sql,
                                               const std::function<void(sqlite3_stmt*)>& onRow,
                                               std::string* reason) {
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
}

KeyValueStore::OpenResult KeyValueStore::CheckIntegrity(std::string* reason) {
  std::vector<std::string> check;
  if (OpenResult r = Query(
          "PRAGMA quick_check", [&](sqlite3_stmt* s) { check.push_back(ColumnText(s, 0)); },
          reason);
      r != OpenResult::kOk) {
    return r;
  }
  if (check.size() != 1 || check[0] != "ok") {
    *reason = "integrity check failed: " + (check.empty() ? std::string("no result") : check[0]);
    return OpenResult::kDamaged;
  }
  return OpenResult::kOk;
}

KeyValueStore::OpenResult KeyValueStore::CheckSchema(bool readOnly, std::string* reason) {
  std::vector<Column> columns;
  if (OpenResult r = Query(
          "PRAGMA table_info(kv)",
          [&](sqlite3_stmt* s) {
            columns.push_back({ColumnText(s, 1), ColumnText(s, 2), sqlite3_column_int(s, 3),
                               sqlite3_column_int(s, 5)});
          },
          reason);
      r != OpenResult::kOk) {
    return r;
  }
  if (!columns.empty()) {
    // The shape kCreateTable makes; an affinity on value would convert values between types.
    const std::vector<Column> expected = {{"key", "TEXT", 1, 1}, {"value", "", 0, 0}};
    if (columns == expected) return OpenResult::kOk;
    *reason = "not a key-value store: kv table has the wrong columns";
    return OpenResult::kDamaged;
  }
  int objects = 0;
  if (OpenResult r = Query(
          "SELECT count(*) FROM sqlite_master",
          [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); }, reason);
      r != OpenResult::kOk) {
    return r;
  }
  // An empty database is a new store; one holding anything else belongs to something else.
  if (objects != 0) {
    *reason = "not a key-value store: no kv table";
    return OpenResult::kDamaged;
  }
  // Nothing to read yet; a read-only file stays as it is until it can be written.
  if (readOnly) return OpenResult::kOk;
  return Query(kCreateTable, nullptr, reason);
}

KeyValueStore::OpenResult KeyValueStore::LoadCopy(std::string* reason) {
  std::unordered_map<std::string, Value> loaded;
  bool table = false;
  if (OpenResult r = Query(
          "SELECT count(*) FROM sqlite_master WHERE name = 'kv'",
          [&](sqlite3_stmt* s) { table = sqlite3_column_int(s, 0) > 0; }, reason);
      r != OpenResult::kOk || !table) {
    return r;
  }
  if (OpenResult r = Query(
          "SELECT key, value FROM kv",
          [&](sqlite3_stmt* s) {
            auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            loaded[std::string(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)))] =
                ReadColumn(s, 1);
          },
          reason);
      r != OpenResult::kOk) {
    return r;
  }
  values_ = std::move(loaded);
  return OpenResult::kOk;
}

KeyValueStore::OpenResult KeyValueStore::PrepareWrites(std::string* reason) {
  // WAL makes a commit one fsync of the log instead of journal plus database. FULL makes that
  // fsync part of every commit, so a commit is on disk, power loss included, when it returns: the
  // frame a player saw is saved. Commits come once per frame that wrote, so its cost is small.
  if (OpenResult r = Query("PRAGMA journal_mode=WAL", nullptr, reason); r != OpenResult::kOk)
    return r;
  if (OpenResult r = Query("PRAGMA synchronous=FULL", nullptr, reason); r != OpenResult::kOk)
    return r;

  int rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                              SQLITE_PREPARE_PERSISTENT, &set_, nullptr);
  if (rc != SQLITE_OK) {
    *reason = sqlite3_errmsg(db_);
    return IsDamage(rc) ? OpenResult::kDamaged : OpenResult::kFailed;
  }
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) {
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return OpenResult::kOk;
}

void KeyValueStore::Close() {
  sqlite3_finalize(set_);
  set_ = nullptr;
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
    default: {
      // Kept as it was, so rewriting the copy never changes an entry the store did not write.
      auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, col));
      v.s.assign(blob ? blob : "", static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
      break;
    }
  }
  return v;
}

const KeyValueStore::Value* KeyValueStore::Find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int KeyValueStore::GetInt(const std::string& key, int def) const {
  std::lock_guard lock(mutex_);
  const Value* v = Find(key);
  if (!v || v->kind != Value::Kind::kInt || v->i < std::numeric_limits<int>::min() ||
      v->i > std::numeric_limits<int>::max()) {
    return def;
  }
  return static_cast<int>(v->i);
}

float KeyValueStore::GetFloat(const std::string& key, float def) const {
  std::lock_guard lock(mutex_);
  const Value* v = Find(key);
  return v && v->kind == Value::Kind::kFloat ? static_cast<float>(v->d) : def;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& def) const {
  std::lock_guard lock(mutex_);
  const Value* v = Find(key);
  return v && v->kind == Value::Kind::kString ? v->s : def;
}

bool KeyValueStore::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return Find(key) != nullptr;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  Put(key, Value{Value::Kind::kInt, value, 0.0, {}});
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
  Put(key, Value{Value::Kind::kFloat, 0, static_cast<double>(value), {}});
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  Put(key, Value{Value::Kind::kString, 0, 0.0, value});
}

void KeyValueStore::Put(const std::string& key, Value value) {
  bool now;
  {
    std::lock_guard lock(mutex_);
    if (!undo_.empty() && !undo_.back().count(key)) {
      Undo before;
      if (const Value* old = Find(key)) before.value = *old;
      before.pending = pending_.count(key) > 0;
      undo_.back().emplace(key, std::move(before));
    }
    values_[key] = std::move(value);
    if (!memoryOnly_) {
      pending_.insert(key);
      newWrites_ = true;
    }
    now = frameDepth_ == 0 && batchDepth_ == 0;
  }
  if (now) CommitPending();
  if (onWrite_) onWrite_(key);
}

void KeyValueStore::BeginFrame() {
  std::lock_guard lock(mutex_);
  ++frameDepth_;
}

void KeyValueStore::EndFrame() {
  {
    std::lock_guard lock(mutex_);
    if (frameDepth_ > 0) --frameDepth_;
    if (frameDepth_ > 0 || batchDepth_ > 0 || pending_.empty()) return;
  }
  CommitPending();
}

void KeyValueStore::Begin() {
  std::lock_guard lock(mutex_);
  ++batchDepth_;
  undo_.emplace_back();
}

void KeyValueStore::Commit() {
  {
    std::lock_guard lock(mutex_);
    if (batchDepth_ > 0) --batchDepth_;
    if (!undo_.empty()) {
      // An inner batch's writes become the outer one's: its rollback undoes them too.
      std::map<std::string, Undo> inner = std::move(undo_.back());
      undo_.pop_back();
      if (!undo_.empty())
        for (auto& [key, before] : inner) undo_.back().try_emplace(key, std::move(before));
    }
    if (frameDepth_ > 0 || batchDepth_ > 0 || pending_.empty()) return;
  }
  CommitPending();
}

void KeyValueStore::Rollback() {
  {
    std::lock_guard lock(mutex_);
    if (batchDepth_ == 0) return;
    --batchDepth_;
    if (!undo_.empty()) {
      for (auto& [key, before] : undo_.back()) {
        if (before.value)
          values_[key] = std::move(*before.value);
        else
          values_.erase(key);
        if (!before.pending) pending_.erase(key);
      }
      undo_.pop_back();
    }
    if (frameDepth_ > 0 || batchDepth_ > 0 || pending_.empty()) return;
  }
  // Writes made before the batch, outside any frame, are still due.
  CommitPending();
}

bool KeyValueStore::HasPending() const {
  std::lock_guard lock(mutex_);
  return !pending_.empty();
}

void KeyValueStore::SetCommitListener(std::function<void(const std::vector<Entry>&)> listener) {
  std::lock_guard lock(mutex_);
  onCommit_ = std::move(listener);
}

void KeyValueStore::SetWriteObserver(std::function<void(const std::string& key)> observer) {
  std::lock_guard lock(mutex_);
  onWrite_ = std::move(observer);
}

bool KeyValueStore::FileReplaced() const {
  struct stat st {};
  return ::stat(path_.c_str(), &st) != 0 || st.st_dev != device_ || st.st_ino != inode_;
}

void KeyValueStore::CommitPending() {
  std::string notice;
  std::string error;
  std::vector<Entry> written;
  bool committed = false;
  {
    std::lock_guard lock(mutex_);
    if (shared_) return;  // the other process's file: said so once, at opening
    if (pending_.empty() && !rewriteAll_) return;
    // After a failure the next try waits for new writes, so a broken file costs one attempt per
    // frame that wrote rather than one per frame.
    if (failing_ && !newWrites_) return;
    newWrites_ = false;

    // Writes to a file removed under the open connection would go nowhere: the store makes a new
    // file and writes its whole copy there. A different file put in its place is the user's and
    // is left alone.
    if (db_ && FileReplaced()) {
      Close();
      // The log and index left beside the path belong to the file that went: SQLite keeps them
      // when its file has moved, and the next file at the path would replay that log.
      for (const char* suffix : {"-wal", "-shm"}) std::remove((path_ + suffix).c_str());
      if (Exists(path_)) {
        replaced_ = true;
      } else {
        notice = "key-value store \"" + path_ +
                 "\" was removed while the game ran; writing the game's copy to a new file";
      }
    }
    if (replaced_) {
      error = "another file was put in its place while the game ran; that file is left as it is";
    } else if (!db_) {
      std::string reason;
      OpenResult r = TryOpen(false, &reason);
      if (r == OpenResult::kDamaged) {
        Close();
        try {
          std::string damaged = SetAside();
          error = "the file was damaged (" + reason + ") and was moved to \"" + damaged + "\"";
          r = TryOpen(false, &reason);
        } catch (const std::exception& e) {
          reason = e.what();
        }
      }
      if (r == OpenResult::kOk) {
        rewriteAll_ = true;
      } else {
        Close();
        error = reason;
      }
    }
    if (db_) {
      std::vector<std::string> keys;
      if (rewriteAll_) {
        for (const auto& [key, value] : values_) keys.push_back(key);
        std::sort(keys.begin(), keys.end());
      } else {
        keys.assign(pending_.begin(), pending_.end());
      }
      error = WriteTransaction(keys, onCommit_ ? &written : nullptr);
      if (error.empty()) {
        pending_.clear();
        rewriteAll_ = false;
        failing_ = false;
        committed = true;
      } else {
        // A fresh connection next time: the failure may have been the file itself.
        Close();
      }
    }
    if (!committed) {
      notice.clear();               // the error line says it all
      if (failing_) error.clear();  // reported once per run of failures
      failing_ = true;
      if (!error.empty()) {
        std::string keys;
        int shown = 0;
        for (const std::string& key : pending_) {
          if (shown++ == 4) {
            keys += ", ...";
            break;
          }
          keys += (keys.empty() ? "" : ", ") + Quote(key);
        }
        error = "key-value store \"" + path_ + "\": could not save " + keys + ": " + error +
                "; the game goes on with its copy and tries again at the next commit";
      }
    }
  }
  if (!notice.empty()) Report(notice);
  if (!error.empty()) Report(error);
  if (committed && onCommit_) onCommit_(written);
}

std::string KeyValueStore::WriteTransaction(const std::vector<std::string>& keys,
                                            std::vector<Entry>* written) {
  auto fail = [&] {
    std::string error = sqlite3_errmsg(db_);
    sqlite3_reset(set_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return error.empty() ? std::string("unknown error") : error;
  };
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  for (const std::string& key : keys) {
    auto it = values_.find(key);
    if (it == values_.end()) continue;
    const Value& v = it->second;
    BindText(set_, 1, key);
    switch (v.kind) {
      case Value::Kind::kInt:
        sqlite3_bind_int64(set_, 2, v.i);
        break;
      case Value::Kind::kFloat:
        sqlite3_bind_double(set_, 2, v.d);
        break;
      case Value::Kind::kString:
        BindText(set_, 2, v.s);
        break;
      case Value::Kind::kOther:
        sqlite3_bind_blob64(set_, 2, v.s.data(), v.s.size(), SQLITE_STATIC);
        break;
    }
    if (sqlite3_step(set_) != SQLITE_DONE) return fail();
    sqlite3_reset(set_);
    if (written) written->emplace_back(key, Show(v));
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  return {};
}

std::string KeyValueStore::Show(const Value& v) {
  switch (v.kind) {
    case Value::Kind::kInt:
      return std::to_string(v.i);
    case Value::Kind::kFloat:
      return FormatFloat(static_cast<float>(v.d));
    case Value::Kind::kString:
      return Quote(v.s);
    case Value::Kind::kOther:
      break;
  }
  return "(blob)";
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
  std::vector<Entry> out;
  {
    std::lock_guard lock(mutex_);
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.emplace_back(key, Show(value));
  }
  std::sort(out.begin(), out.end(),
            [](const Entry& a, const Entry& b) { return a.first < b.first; });
  return out;
}

void KeyValueStore::Report(const std::string& line) const {
  if (onError_) onError_(line);
}

}  // namespace eng
