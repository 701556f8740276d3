/*
 * Runs components' routines, which are coroutines, and their timed calls, and decides when each
 * goes on. Both live in a table of reusable slots and are known by ids that stop resolving once
 * the entry is erased, so the wait queues may keep old ids and skip them later. Timed waits go
 * into a DueQueue, a set of rings of time buckets that get coarser outwards, one queue for game
 * time and one for real time. RunDue collects what is ready and then runs it; a resumed routine
 * goes back into a queue by the kind of wait it asked for.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace eng {

Scheduler::DueQueue::DueQueue() {
  rings_[0].buckets.resize(kBuckets);
  for (int k = 1; k < kRings; ++k) rings_[k].base = (rings_[k - 1].base + kBuckets) >> kShift;
}

// Times below zero share bucket 0. The upper limit keeps huge or infinite delays within the
// integer's range, where the conversion would otherwise be undefined.
std::int64_t Scheduler::DueQueue::BucketOf(double time) {
  const double b = std::floor(time / kWidth);
  return b < 0 ? 0 : b > 9e15 ? std::int64_t(9e15) : static_cast<std::int64_t>(b);
}

// Into the lowest ring whose span reaches it. A ring's base is where the ring below stops, so
// what misses one ring is never behind the next.
void Scheduler::DueQueue::Place(const Due& due, std::int64_t bucket) {
  for (int k = 0; k < kRings; ++k) {
    Ring& ring = rings_[k];
    const std::int64_t b = std::max(bucket >> (kShift * k), ring.base);  // already due: the first
    if (b >= ring.base + kBuckets) continue;
    if (ring.buckets.empty()) ring.buckets.resize(kBuckets);
    ring.buckets[static_cast<std::size_t>(b % kBuckets)].push_back(due);
    return;
  }
  later_.push(due);
}

void Scheduler::DueQueue::Push(const Due& due) {
  Place(due, BucketOf(due.time));
}

void Scheduler::DueQueue::Take(std::vector<Due>& bucket, std::vector<Ready>& out) {
  for (const Due& d : bucket) out.push_back({d.time, d.seq, d.id});
  bucket.clear();
}

// Each ring's buckets that the ring below now covers whole move down into it.
void Scheduler::DueQueue::Advance(std::int64_t base) {
  rings_[0].base = base;
  std::vector<Due> moving;
  for (int k = 1; k < kRings; ++k) {
    Ring& ring = rings_[k];
    const std::int64_t until = (rings_[k - 1].base + kBuckets) >> kShift;
    if (!ring.buckets.empty()) {
      // Capped at one full turn, so that after a long jump no bucket is visited twice.
      for (std::int64_t b = ring.base, end = std::min(until, ring.base + kBuckets); b < end; ++b) {
        auto& bucket = ring.buckets[static_cast<std::size_t>(b % kBuckets)];
        if (bucket.empty()) continue;
        moving.swap(bucket);
        for (const Due& d : moving) Place(d, BucketOf(d.time));
        moving.clear();
        moving.swap(bucket);  // the bucket keeps its storage for the next turn
      }
    }
    ring.base = std::max(ring.base, until);
  }
  const Ring& last = rings_[kRings - 1];
  // Entries beyond the last ring wait in later_ and come in as soon as that ring reaches them. The
  // first one still out of reach ends the loop.
  while (!later_.empty() &&
         (BucketOf(later_.top().time) >> (kShift * (kRings - 1))) < last.base + kBuckets) {
    const Due d = later_.top();
    later_.pop();
    Place(d, BucketOf(d.time));
  }
}

// Appends what is due in bucket order, not sorted by time; CollectReady sorts it.
void Scheduler::DueQueue::TakeDue(double until, std::vector<Ready>& out) {
  const std::int64_t last = BucketOf(until);
  Ring& first = rings_[0];
  if (last - first.base >= kBuckets) {
    // A jump past the whole first ring: everything in it is due.
    for (auto& bucket : first.buckets) Take(bucket, out);
    // Outer entries whose time has already passed are put into bucket `last` by this move, and the
    // partial take below picks them up.
    Advance(last);
  }
  for (; first.base < last;) {
    Take(first.buckets[static_cast<std::size_t>(first.base % kBuckets)], out);
    Advance(first.base + 1);
  }
  // The bucket `until` falls in is taken in part.
  auto& bucket = first.buckets[static_cast<std::size_t>(first.base % kBuckets)];
  std::size_t keep = 0;
  for (const Due& d : bucket) {
    if (d.time <= until) {
      out.push_back({d.time, d.seq, d.id});
    } else {
      bucket[keep++] = d;
    }
  }
  bucket.resize(keep);
}

Scheduler::~Scheduler() {
  // Suspended frames belong to the scheduler and are destroyed here. A timed call's target is an
  // operation it merely points at.
  for (Entry& e : entries_)
    if (e.used && e.kind == Entry::Kind::Routine && e.target) e.routine().destroy();
}

// Keeps the pointers to the target and the name without copying, so both must outlast the entry.
// Growing the table can move it, so an Entry pointer or reference must not be held across an
// insert.
std::uint64_t Scheduler::Insert(Component& owner, void* target, Entry::Kind kind,
                                const std::string* name) {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
    entryNames_.emplace_back();
  }
  Entry& e = entries_[slot];
  e.owner = &owner;
  e.target = target;
  e.kind = kind;
  e.used = true;
  entryNames_[slot] = name;
  ++live_;
  // The generation fills the upper 32 bits and the slot the lower ones: generation 2 in slot 5
  // gives 2 * 4294967296 + 5 = 8589934597.
  return std::uint64_t(entries_[slot].generation) << 32 | slot;
}

Scheduler::Entry* Scheduler::Find(std::uint64_t id) {
  return const_cast<Entry*>(static_cast<const Scheduler*>(this)->Find(id));
}

const Scheduler::Entry* Scheduler::Find(std::uint64_t id) const {
  const auto slot = static_cast<std::uint32_t>(id);
  if (slot >= entries_.size()) return nullptr;
  const Entry& e = entries_[slot];
  return e.used && e.generation == static_cast<std::uint32_t>(id >> 32) ? &e : nullptr;
}

// The id must belong to an entry in use, as Erase sets the name pointer to null.
const std::string& Scheduler::NameOf(std::uint64_t id) const {
  return *entryNames_[static_cast<std::uint32_t>(id)];
}

// Raising the generation makes old ids fail in Find when the slot is used again, so no wait queue
// has to be searched. A routine's frame is not destroyed here; the caller does that first.
void Scheduler::Erase(std::uint64_t id) {
  Entry* e = Find(id);
  if (!e) return;
  const std::uint32_t next = e->generation + 1;
  *e = Entry{};
  e->generation = next;
  entryNames_[static_cast<std::uint32_t>(id)] = nullptr;
  freeSlots_.push_back(static_cast<std::uint32_t>(id));
  --live_;
}

// May drop the owner's whole record, so callers that loop over the owner's ids work on a copy.
void Scheduler::Unlink(Component* owner, std::uint64_t id) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  auto& owned = it->second;
  owned.erase(std::remove(owned.begin(), owned.end(), id), owned.end());
  if (owned.empty()) byOwner_.erase(it);
}

void Scheduler::StartRoutine(Component& owner, Routine routine, const std::string& name) {
  const std::uint64_t id =
      Insert(owner, routine.Release().address(), Entry::Kind::Routine, &*names_.insert(name).first);
  // Linked before the first resume, so a stop requested during that first stretch already finds
  // the routine.
  byOwner_[&owner].push_back(id);
  Resume(id);
}

void Scheduler::Resume(std::uint64_t id) {
  Entry* found = Find(id);
  if (!found || !found->alive) return;
  // While this is set, StopRoutine and StopAllOf merely clear `alive` and leave the frame and
  // entry in place, since a coroutine must not be destroyed while it runs. That is also why the
  // Find after the resume succeeds.
  found->running = true;
  Routine::Handle h = found->routine();
  // Cleared so that an old wait is not used again; a routine that suspends without naming a wait
  // continues in a later frame.
  h.promise().wait = WaitKind::None;
  bool failed = false;
  try {
    h.resume();
  } catch (const std::exception& ex) {
    log_.Error("routine '" + NameOf(id) + "' failed: " + ex.what());
    failed = true;
  } catch (...) {
    log_.Error("routine '" + NameOf(id) + "' failed");
    failed = true;
  }
  Entry& e = *Find(id);  // hooks may have inserted entries and moved the table
  e.running = false;
  if (failed) e.alive = false;
  // Covers a normal end, a failure and a stop from within the routine's own run. Unlink comes
  // before Erase because it needs the owner, which Erase resets.
  if (h.done() || !e.alive) {
    h.destroy();
    Unlink(e.owner, id);
    Erase(id);
    return;
  }
  QueueWait(id);
}

void Scheduler::QueueWait(std::uint64_t id) {
  Entry& e = *Find(id);
  auto& p = e.routine().promise();
  switch (p.wait) {
    case WaitKind::Seconds:
      // A negative wait counts as zero. The sequence number settles the order of entries that fall
      // due at the same time.
      gameDue_.Push(Due{time_.time + std::max(0.0, p.seconds), nextSeq_++, id});
      break;
    case WaitKind::RealSeconds:
      realDue_.Push(Due{time_.unscaledTime + std::max(0.0, p.seconds), nextSeq_++, id});
      break;
    case WaitKind::EndOfFrame:
      endOfFrameWaits_.push_back(id);
      break;
    case WaitKind::Until:
      untilWaits_.push_back(id);
      break;
    case WaitKind::Frame:
    case WaitKind::None:
      // Remembering the frame keeps the routine from being resumed twice in one: queued in frame
      // 7, it is ready from frame 8.
      e.frameQueued = time_.frameCount;
      frameWaits_.push_back(id);
      break;
  }
}

void Scheduler::StopRoutine(Component& owner, const std::string& name) {
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return;
  // Copied because Unlink changes the owner's list and may remove it. Routines of one owner may
  // share a name, and this stops each of them.
  const std::vector<std::uint64_t> ids(it->second.begin(), it->second.end());
  for (std::uint64_t id : ids) {
    Entry* e = Find(id);
    if (!e || e->kind != Entry::Kind::Routine || NameOf(id) != name) continue;
    e->alive = false;
    if (e->running) continue;  // destroyed once it returns control
    e->routine().destroy();
    Erase(id);
    Unlink(&owner, id);
  }
}

void Scheduler::StopAllOf(Component& owner) {
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return;
  std::vector<std::uint64_t> keep;
  for (std::uint64_t id : it->second) {
    Entry* e = Find(id);
    if (!e) continue;
    e->alive = false;
    if (e->running) {
      // Kept in the owner's list so that Resume, once the routine returns control, can destroy the
      // frame and unlink the id.
      keep.push_back(id);  // destroyed once it returns control
      continue;
    }
    if (e->kind == Entry::Kind::Routine) e->routine().destroy();
    Erase(id);
  }
  if (keep.empty()) {
    byOwner_.erase(it);
  } else {
    it->second.assign(keep.begin(), keep.end());
  }
}

void Scheduler::StopAllRoutines(Component& owner) {
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return;
  // Names are gathered first because StopRoutine changes the list being read. A name that occurs
  // twice does no harm, as the second call finds nothing left to stop.
  std::vector<std::string> names;
  for (std::uint64_t id : it->second)
    if (const Entry* e = Find(id); e && e->kind == Entry::Kind::Routine)
      names.push_back(NameOf(id));
  for (auto& n : names) StopRoutine(owner, n);
}

void Scheduler::Invoke(Component& owner, const OpInfo& op, double delay, double rate) {
  // The entry points at `op` and its name, so the operation has to outlive the call. The
  // const_cast is there to fit the untyped target.
  const std::uint64_t id =
      Insert(owner, const_cast<OpInfo*>(&op), Entry::Kind::TimedCall, &op.name);
  Find(id)->rate = rate;
  byOwner_[&owner].push_back(id);
  gameDue_.Push(Due{time_.time + std::max(0.0, delay), nextSeq_++, id});
}

void Scheduler::CancelInvoke(Component& owner, const std::string& op) {
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return;
  const std::vector<std::uint64_t> ids(it->second.begin(), it->second.end());
  for (std::uint64_t id : ids) {
    const Entry* e = Find(id);
    if (!e || (e->kind == Entry::Kind::TimedCall && (op.empty() || NameOf(id) == op))) {
      // The queued Due stays behind in gameDue_; its id no longer resolves, so RunDue skips it.
      Erase(id);
      Unlink(&owner, id);
    }
  }
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& op) const {
  auto it = byOwner_.find(const_cast<Component*>(&owner));
  if (it == byOwner_.end()) return false;
  for (std::uint64_t id : it->second)
    if (const Entry* e = Find(id);
        e && e->alive && e->kind == Entry::Kind::TimedCall && (op.empty() || NameOf(id) == op))
      return true;
  return false;
}

// Everything due now is collected first, so what the calls schedule waits for a later frame.
std::vector<Scheduler::Ready> Scheduler::CollectReady() {
  std::vector<Ready> ready;
  std::vector<std::uint64_t> frames;
  frames.swap(frameWaits_);
  for (std::uint64_t id : frames) {
    const Entry* e = Find(id);
    if (!e) continue;
    // A routine that began waiting in this same frame goes back to the queue.
    if (e->frameQueued < time_.frameCount) {
      ready.push_back({-1.0, 0, id});
    } else {
      frameWaits_.push_back(id);
    }
  }
  std::vector<std::uint64_t> untils;
  untils.swap(untilWaits_);
  for (std::uint64_t id : untils) {
    const Entry* e = Find(id);
    if (!e) continue;
    const std::function<bool()>* cond = e->routine().promise().condition;
    // A missing or empty condition counts as met, so such a routine is not left waiting for good.
    if (!cond || !*cond || (*cond)()) {
      ready.push_back({-1.0, 0, id});
    } else {
      untilWaits_.push_back(id);
    }
  }
  const std::size_t untimed = ready.size();
  gameDue_.TakeDue(time_.time + kTimeTolerance, ready);
  realDue_.TakeDue(time_.unscaledTime + kTimeTolerance, ready);
  // The sort starts behind the untimed entries, which keep their queue order and run first; their
  // time of -1 is not compared.
  std::sort(ready.begin() + static_cast<std::ptrdiff_t>(untimed), ready.end(),
            [](const Ready& a, const Ready& b) {
              return a.time != b.time ? a.time < b.time : a.seq < b.seq;
            });
  return ready;
}

// With many pending, what falls due is spread over memory: fetch the entries a few turns ahead,
// and what they point at (the first lines of the routine's frame, its owner) a little later, so the
// waits overlap.
void Scheduler::Prefetch(const std::vector<Ready>& ready, std::size_t at) const {
  // Entry 32 is fetched at turn 0, its target at turn 16, and it runs at turn 32. These are hints
  // that change no result.
  constexpr std::size_t kEntryAhead = 32, kTargetAhead = 16;
  if (at + kEntryAhead < ready.size()) {
    const auto slot = static_cast<std::uint32_t>(ready[at + kEntryAhead].id);
    if (slot < entries_.size()) __builtin_prefetch(&entries_[slot]);
  }
  if (at + kTargetAhead < ready.size()) {
    if (const Entry* e = Find(ready[at + kTargetAhead].id)) {
      if (e->kind == Entry::Kind::Routine) {
        const char* frame = static_cast<const char*>(e->target);
        for (int at = 0; at < 128; at += 60) __builtin_prefetch(frame + at);
      }
      __builtin_prefetch(e->owner);
    }
  }
}

void Scheduler::RunDue() {
  const std::vector<Ready> ready = CollectReady();
  for (std::size_t i = 0; i < ready.size(); ++i) {
    Prefetch(ready, i);
    const Ready& r = ready[i];
    Entry* e = Find(r.id);
    // Looked up again because something that ran earlier in this batch may have stopped or
    // cancelled it.
    if (!e || !e->alive) continue;
    if (e->kind == Entry::Kind::Routine) {
      Resume(r.id);
      continue;
    }
    Component* owner = e->owner;
    const OpInfo* op = e->op();
    if (e->rate > 0) {
      // Counted from the time it was due, not from now, so delays do not add up: due at 2.0 with
      // rate 0.5 and run at 2.03, it is next due at 2.5. Queued before the call, so the call can
      // cancel its own repetition.
      gameDue_.Push(Due{r.time + e->rate, nextSeq_++, r.id});
    } else {
      // Erased before the call, which therefore no longer counts as pending and may schedule
      // itself anew. Owner and operation were read out above because this resets the entry.
      Erase(r.id);
      Unlink(owner, r.id);
    }
    op->call(*owner, Arg{});
  }
}

void Scheduler::RunEndOfFrame() {
  std::vector<std::uint64_t> batch;
  // Swapped out first, so a routine that waits for the end of the frame again joins the next batch
  // instead of running twice.
  batch.swap(endOfFrameWaits_);
  for (std::uint64_t id : batch) Resume(id);
}

}  // namespace eng
