// Routines and timed calls of the world's components: what waits, for what, and in which order
// it runs when its time comes. Game-time waits and timed calls are due by game time, real-time
// waits by unscaled time; what is due in a frame runs in due order, ties in scheduling order.
#pragma once

#include <cstdint>
#if __has_include(<memory_resource>)
#include <memory_resource>
#endif
#include <queue>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/LargeBlocks.h"
#include "engine/core/Routine.h"

namespace eng {

class Component;
class Log;
struct OpInfo;
struct Time;

class Scheduler {
 public:
  Scheduler(Log& log, const Time& time) : log_(log), time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The owner is known to be active; the routine runs up to its first wait at once.
  void StartRoutine(Component& owner, Routine routine, const std::string& name);
  void StopRoutine(Component& owner, const std::string& name);
  void StopAllRoutines(Component& owner);
  void Invoke(Component& owner, const OpInfo& op, double delay, double rate);
  void CancelInvoke(Component& owner, const std::string& op);  // empty op: all of them
  bool IsInvoking(const Component& owner, const std::string& op) const;
  // Everything of the owner ends (deactivation, destruction); a routine running now ends once
  // it returns control.
  void StopAllOf(Component& owner);
  std::size_t pending() const { return live_; }

  // Frame phases: what is due (frame waits, conditions, then timed waits and calls by time), and
  // the end-of-frame waits.
  void RunDue();
  void RunEndOfFrame();

 private:
  // Two to a cache line: a resume with many pending streams through the entries that fall due,
  // so an entry holds only what a firing reads; the name lives beside the table.
  struct alignas(32) Entry {
    enum class Kind : std::uint8_t { Routine, TimedCall };
    Component* owner = nullptr;
    void* target = nullptr;  // the routine's frame or the timed call's op
    union {
      double rate = 0.0;         // repeating timed calls
      std::int64_t frameQueued;  // routines waiting a frame
    };
    std::uint32_t generation = 0;
    Kind kind = Kind::Routine;
    bool alive = true;
    bool running = false;
    bool used = false;

    Routine::Handle routine() const { return Routine::Handle::from_address(target); }
    const OpInfo* op() const { return static_cast<const OpInfo*>(target); }
  };
  struct Due {
    double time;
    std::uint64_t seq;
    std::uint64_t id;
    bool operator>(const Due& o) const { return time != o.time ? time > o.time : seq > o.seq; }
  };
  struct Ready {
    double time;
    std::uint64_t seq, id;
  };
  // Waits by due time on rings of buckets: the first holds 1/64 s buckets for the next 64 s,
  // each further ring buckets 64 times as wide as the one below (1 s for the next 68 min, 64 s
  // for the next three days, 4096 s for the next half year), and a bucket moves down a ring
  // once the ring below covers it whole. Scheduling is an append and a wait of any length moves
  // a few times at most, so waits cost the same with a thousand or a hundred thousand pending;
  // only waits beyond the last ring wait in a heap.
  class DueQueue {
   public:
    DueQueue();
    void Push(const Due& due);
    // Moves every entry due by `until` to `out`, in no particular order.
    void TakeDue(double until, std::vector<Ready>& out);

   private:
    static constexpr double kWidth = 1.0 / 64;  // seconds per bucket of the first ring
    static constexpr std::int64_t kBuckets = 4096;
    static constexpr int kShift = 6;  // a ring's buckets are 2^kShift times as wide as below
    static constexpr int kRings = 4;
    struct Ring {
      std::vector<std::vector<Due>> buckets;  // made when first used
      std::int64_t base = 0;  // the first bucket not yet taken (or moved down) in full
    };
    static std::int64_t BucketOf(double time);  // in buckets of the first ring
    void Place(const Due& due, std::int64_t bucket);
    void Take(std::vector<Due>& bucket, std::vector<Ready>& out);
    void Advance(std::int64_t base);  // the first ring's new base

    Ring rings_[kRings];
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> later_;
  };

  // Entries sit in a dense table; an id is the slot and its generation, so an id of a freed
  // entry finds nothing even once the slot is reused.
  std::uint64_t Insert(Component& owner, void* target, Entry::Kind kind, const std::string* name);
  Entry* Find(std::uint64_t id);
  const Entry* Find(std::uint64_t id) const;
  void Erase(std::uint64_t id);
  const std::string& NameOf(std::uint64_t id) const;  // of a live entry

  void Resume(std::uint64_t id);
  void QueueWait(std::uint64_t id);
  // Removes the entry from its owner's list (and the owner's list once empty).
  void Unlink(Component* owner, std::uint64_t id);
  std::vector<Ready> CollectReady();
  void Prefetch(const std::vector<Ready>& ready, std::size_t at) const;

  Log& log_;
  const Time& time_;
  std::vector<Entry, LargeAllocator<Entry>> entries_;
  // An entry's name by slot: interned for routines (few and reused), the op's own for timed calls.
  std::vector<const std::string*> entryNames_;
  std::unordered_set<std::string> names_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t live_ = 0;
  // Owner lists come from a pool of their own (where the library has one: the web toolchain's
  // does not), so the routine frames made between them sit side by side on the heap and a
  // frame's worth of resumes reads few lines.
#if __has_include(<memory_resource>)
  std::pmr::unsynchronized_pool_resource ownerPool_;
  std::pmr::unordered_map<Component*, std::pmr::vector<std::uint64_t>> byOwner_{&ownerPool_};
#else
  std::unordered_map<Component*, std::vector<std::uint64_t>> byOwner_;
#endif
  DueQueue gameDue_, realDue_;
  std::vector<std::uint64_t> frameWaits_, endOfFrameWaits_, untilWaits_;
  std::uint64_t nextSeq_ = 1;
};

}  // namespace eng
