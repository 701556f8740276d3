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
  std::size_t pending() const { return entries_.size(); }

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
  };
  struct Due {
    double time;
    std::uint64_t seq;
    std::uint64_t id;
    bool operator>(const Due& o) const { return time != o.time ? time > o.time : seq > o.seq; }
  };
  using DueQueue = std::priority_queue<Due, std::vector<Due>, std::greater<Due>>;
  struct Ready {
    double time;
    std::uint64_t seq, id;
  };

  void Resume(std::uint64_t id);
  void QueueWait(std::uint64_t id);
  // Removes the entry from its owner's list (and the owner's list once empty).
  void Unlink(Component* owner, std::uint64_t id);
  std::vector<Ready> CollectReady();

  Log& log_;
  const Time& time_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::unordered_map<Component*, std::vector<std::uint64_t>> byOwner_;
  DueQueue gameDue_, realDue_;
  std::vector<std::uint64_t> frameWaits_, endOfFrameWaits_, untilWaits_;
  std::uint64_t nextId_ = 1, nextSeq_ = 1;
};

}  // namespace eng
