// Persistent key-value store on a single SQLite file, served from an in-memory copy.
//
// The copy is loaded when the store opens; every read comes from it. Writes change the copy at
// once and reach the file in transactions: writes made during a frame (BeginFrame … EndFrame)
// land together when the frame ends, writes inside an explicit batch (Begin … Commit) land
// together when the outermost batch ends, and any other write commits before it returns. A
// commit is durable when it returns, so whatever the player has seen survives a crash or power
// loss, and a crash never leaves half of a frame or a batch on disk.
//
// A file that is not a usable store is moved aside (never deleted) and replaced by an empty
// store. A file that cannot be written (read-only, disk full, removed while running) never
// stops the game: it goes on from the copy, one error line is reported, and the commit is tried
// again when the next one is due. The store never truncates or overwrites a file it did not
// open. Safe to call from several threads; no callback is made with the internal lock held.
//
// One process at a time writes a store: the store holds a lock on "<path>.lock" while it is
// open. A second store opened on a file another process holds says so in one error line, reads
// the file as it is and runs read-only: its writes change its copy and never reach the file, so
// nothing the first process saved is replaced, even after the first one ends.
#pragma once

#include <sys/types.h>

#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class KeyValueStore {
 public:
  using Entry = std::pair<std::string, std::string>;  // key, value as display text

  // Opens or creates the store at path (":memory:" for one that lives in memory only), making
  // missing parent folders. A damaged file goes to "<path>.damaged" (or "-2", "-3", ... if taken)
  // and onError hears of it; so does a file that can be read but not written. Throws
  // std::runtime_error only if no store can be made or read at path.
  KeyValueStore(std::string path, std::function<void(const std::string&)> onError = {});
  // Commits whatever is still pending.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Each returns def when the key is absent or holds a value of another type.
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  bool HasKey(const std::string& key) const;

  // Creates or replaces the key; its type becomes that of the new value. Reads see the new
  // value at once; it reaches the file with the frame, the batch, or before the call returns.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  // The world's frame: writes between the two are committed in one transaction by EndFrame.
  // A frame without writes costs no system call.
  void BeginFrame();
  void EndFrame();

  // An explicit batch for writes that must land together. Batches nest; the outermost Commit
  // commits, unless a frame is open, in which case the batch lands with the frame. Rollback
  // ends the innermost batch by undoing its writes in the copy; they never reach the file.
  void Begin();
  void Commit();
  void Rollback();
  // A batch for a scope: committed when the scope ends normally, rolled back when an exception
  // unwinds it, so half of an action that threw is never saved.
  class Batch {
   public:
    explicit Batch(KeyValueStore& store) : store_(store), exceptions_(std::uncaught_exceptions()) {
      store_.Begin();
    }
    ~Batch() {
      if (std::uncaught_exceptions() > exceptions_)
        store_.Rollback();
      else
        store_.Commit();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    KeyValueStore& store_;
    int exceptions_;
  };

  // Deletes the store file and its companions, as a fresh start does; refused (an error text)
  // while another process holds the store. Empty on success.
  static std::string Remove(const std::string& path);

  // True when another process held the file at opening: this store never writes it.
  bool shared() const { return shared_; }

  // Writes made but not yet on disk (waiting for their frame or batch, or for a failed file).
  bool HasPending() const;

  // Hears every commit that reached the file, after it is durable, with the entries it wrote
  // (sorted by key, as Entries shows them). The runner prints a marker from it.
  void SetCommitListener(std::function<void(const std::vector<Entry>&)> listener);
  // Hears every write as it is made, after it has reached the copy (and the file, when it
  // commits at once). For tests that stop a process between two writes.
  void SetWriteObserver(std::function<void(const std::string& key)> observer);

  const std::string& path() const { return path_; }

  // Every entry sorted by key, the value as display text: ints in decimal, floats in shortest
  // round-trip form, strings quoted and escaped.
  std::vector<Entry> Entries() const;

 private:
  struct Value {
    enum class Kind { kInt, kFloat, kString, kOther };
    Kind kind = Kind::kOther;
    long long i = 0;
    double d = 0.0;
    std::string s;
  };
  enum class OpenResult { kOk, kReadOnly, kDamaged, kFailed };

  // Opening, step by step: connect (read-only when the file cannot be written or another
  // process holds it), check the file's integrity and its table, load the copy, and make the
  // connection ready to write.
  OpenResult TryOpen(bool load, std::string* reason);
  OpenResult Connect(bool& readOnly, std::string* reason);
  OpenResult CheckIntegrity(std::string* reason);
  OpenResult CheckSchema(bool readOnly, std::string* reason);
  OpenResult LoadCopy(std::string* reason);
  OpenResult PrepareWrites(std::string* reason);
  // Runs sql, handing each row to onRow; classifies any failure.
  OpenResult Query(const char* sql, const std::function<void(sqlite3_stmt*)>& onRow,
                   std::string* reason);
  void Close();
  void ReleaseLock();
  std::string SetAside();
  const Value* Find(const std::string& key) const;  // the lock must be held
  static Value ReadColumn(sqlite3_stmt* stmt, int col);
  void Put(const std::string& key, Value value);
  // Commits the pending writes; the lock must not be held.
  void CommitPending();
  // Writes the pending keys (or the whole copy) in one transaction; returns the error text.
  std::string WriteTransaction(const std::vector<std::string>& keys, std::vector<Entry>* written);
  bool FileReplaced() const;
  static std::string Show(const Value& v);
  void Report(const std::string& line) const;

  std::string path_;
  std::function<void(const std::string&)> onError_;
  std::function<void(const std::vector<Entry>&)> onCommit_;
  std::function<void(const std::string&)> onWrite_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Value> values_;
  std::set<std::string> pending_;  // keys written since the last commit that reached the file
  // Per open batch, innermost last: each key's value and pending state before its first write
  // in that batch, for Rollback.
  struct Undo {
    std::optional<Value> value;
    bool pending = false;
  };
  std::vector<std::map<std::string, Undo>> undo_;
  int frameDepth_ = 0;
  int batchDepth_ = 0;
  bool failing_ = false;     // the last commit failed; its error has been reported
  bool newWrites_ = false;   // writes made since the last failed commit
  bool rewriteAll_ = false;  // the file may lack part of the copy: write all of it
  bool memoryOnly_ = false;  // ":memory:": nothing to commit to
  bool replaced_ = false;    // another file took the opened one's place: never written
  bool shared_ = false;      // another process held the lock at opening: never written
  int lockFd_ = -1;          // "<path>.lock", locked while the store is open
  dev_t device_ = 0;         // identity of the opened file, to notice it being replaced
  ino_t inode_ = 0;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
};

}  // namespace eng
