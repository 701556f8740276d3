// Routines and timed calls of the world's components: what waits, for what, and in which order
// it runs when its time comes. Game-time waits and timed calls are due by game time, real-time
// waits by unscaled time; what is due in a frame runs in due order, ties in scheduling order.
#pragma once

#include <cstdint>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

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
  struct Entry {
    enum class Kind { Routine, TimedCall } kind;
    Component* owner;
    std::string name;
    Routine::Handle routine;     // routines
    const OpInfo* op = nullptr;  // timed calls
    double rate = 0.0;           // repeating timed calls
    bool alive = true;
    bool running = false;
    std::int64_t frameQueued = 0;
    bool used = false;
    std::uint32_t generation = 0;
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
  // Waits by due time: a ring of short buckets for the next minute, so scheduling and taking
  // what is due cost the same with a thousand or a hundred thousand pending; later ones wait in
  // a heap until the ring reaches them.
  class DueQueue {
   public:
    DueQueue() : ring_(kBuckets) {}
    void Push(const Due& due);
    // Moves every entry due by `until` to `out`, in no particular order.
    void TakeDue(double until, std::vector<Ready>& out);

   private:
    static constexpr double kWidth = 1.0 / 64;  // seconds per bucket
    static constexpr std::int64_t kBuckets = 4096;
    static std::int64_t BucketOf(double time);
    std::vector<Due>& Bucket(std::int64_t b) {
      return ring_[static_cast<std::size_t>(b % kBuckets)];
    }
    void Refill();

    std::vector<std::vector<Due>> ring_;
    std::int64_t base_ = 0;  // the earliest bucket not yet taken in full
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> later_;
  };

  // Entries sit in a dense table; an id is the slot and its generation, so an id of a freed
  // entry finds nothing even once the slot is reused.
  std::uint64_t Insert(Entry entry);
  Entry* Find(std::uint64_t id);
  const Entry* Find(std::uint64_t id) const;
  void Erase(std::uint64_t id);

  void Resume(std::uint64_t id);
  void QueueWait(std::uint64_t id);
  // Removes the entry from its owner's list (and the owner's list once empty).
  void Unlink(Component* owner, std::uint64_t id);
  std::vector<Ready> CollectReady();
  void Prefetch(const std::vector<Ready>& ready, std::size_t at) const;

  Log& log_;
  const Time& time_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t live_ = 0;
  std::unordered_map<Component*, std::vector<std::uint64_t>> byOwner_;
  DueQueue gameDue_, realDue_;
  std::vector<std::uint64_t> frameWaits_, endOfFrameWaits_, untilWaits_;
  std::uint64_t nextSeq_ = 1;
};

}  // namespace eng
