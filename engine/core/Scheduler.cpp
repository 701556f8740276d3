#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace eng {

Scheduler::~Scheduler() {
  for (auto& [id, e] : entries_)
    if (e.routine) e.routine.destroy();
}

void Scheduler::Unlink(Component* owner, std::uint64_t id) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  auto& owned = it->second;
  owned.erase(std::remove(owned.begin(), owned.end(), id), owned.end());
  if (owned.empty()) byOwner_.erase(it);
}

void Scheduler::StartRoutine(Component& owner, Routine routine, const std::string& name) {
  std::uint64_t id = nextId_++;
  entries_.emplace(id, Entry{Entry::Kind::Routine, &owner, name, routine.Release()});
  byOwner_[&owner].push_back(id);
  Resume(id);
}

void Scheduler::Resume(std::uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end() || !it->second.alive) return;
  it->second.running = true;
  Routine::Handle h = it->second.routine;
  h.promise().wait = WaitKind::None;
  h.resume();
  it = entries_.find(id);  // hooks may have inserted entries
  Entry& e = it->second;
  e.running = false;
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
      log_.Error("routine '" + e.name + "' failed: " + ex.what());
    } catch (...) {
      log_.Error("routine '" + e.name + "' failed");
    }
    e.alive = false;
  }
  if (h.done() || !e.alive) {
    h.destroy();
    Unlink(e.owner, id);
    entries_.erase(it);
    return;
  }
  QueueWait(id);
}

void Scheduler::QueueWait(std::uint64_t id) {
  Entry& e = entries_.at(id);
  auto& p = e.routine.promise();
  switch (p.wait) {
    case WaitKind::Seconds:
      gameDue_.push({time_.time + std::max(0.0, p.seconds), nextSeq_++, id});
      break;
    case WaitKind::RealSeconds:
      realDue_.push({time_.unscaledTime + std::max(0.0, p.seconds), nextSeq_++, id});
      break;
    case WaitKind::EndOfFrame:
      endOfFrameWaits_.push_back(id);
      break;
    case WaitKind::Until:
      untilWaits_.push_back(id);
      break;
    case WaitKind::Frame:
    case WaitKind::None:
      e.frameQueued = time_.frameCount;
      frameWaits_.push_back(id);
      break;
  }
}

void Scheduler::StopRoutine(Component& owner, const std::string& name) {
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return;
  const std::vector<std::uint64_t> ids = it->second;
  for (std::uint64_t id : ids) {
    auto e = entries_.find(id);
    if (e == entries_.end() || e->second.kind != Entry::Kind::Routine || e->second.name != name)
      continue;
    e->second.alive = false;
    if (e->second.running) continue;  // destroyed once it returns control
    e->second.routine.destroy();
    entries_.erase(e);
    Unlink(&owner, id);
  }
}

void Scheduler::StopAllOf(Component& owner) {
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return;
  std::vector<std::uint64_t> keep;
  for (std::uint64_t id : it->second) {
    auto e = entries_.find(id);
    if (e == entries_.end()) continue;
    e->second.alive = false;
    if (e->second.running) {
      keep.push_back(id);  // destroyed once it returns control
      continue;
    }
    if (e->second.routine) e->second.routine.destroy();
    entries_.erase(e);
  }
  if (keep.empty()) {
    byOwner_.erase(it);
  } else {
    it->second = std::move(keep);
  }
}

void Scheduler::StopAllRoutines(Component& owner) {
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return;
  std::vector<std::string> names;
  for (std::uint64_t id : it->second)
    if (auto e = entries_.find(id); e != entries_.end() && e->second.kind == Entry::Kind::Routine)
      names.push_back(e->second.name);
  for (auto& n : names) StopRoutine(owner, n);
}

void Scheduler::Invoke(Component& owner, const OpInfo& op, double delay, double rate) {
  std::uint64_t id = nextId_++;
  entries_.emplace(id, Entry{Entry::Kind::TimedCall, &owner, op.name, {}, &op, rate});
  byOwner_[&owner].push_back(id);
  gameDue_.push({time_.time + std::max(0.0, delay), nextSeq_++, id});
}

void Scheduler::CancelInvoke(Component& owner, const std::string& op) {
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return;
  const std::vector<std::uint64_t> ids = it->second;
  for (std::uint64_t id : ids) {
    auto e = entries_.find(id);
    if (e == entries_.end()) {
      Unlink(&owner, id);
    } else if (e->second.kind == Entry::Kind::TimedCall && (op.empty() || e->second.name == op)) {
      entries_.erase(e);
      Unlink(&owner, id);
    }
  }
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& op) const {
  auto it = byOwner_.find(const_cast<Component*>(&owner));
  if (it == byOwner_.end()) return false;
  for (std::uint64_t id : it->second)
    if (auto e = entries_.find(id); e != entries_.end() && e->second.alive &&
                                    e->second.kind == Entry::Kind::TimedCall &&
                                    (op.empty() || e->second.name == op))
      return true;
  return false;
}

// Everything due now is collected first, so what the calls schedule waits for a later frame.
std::vector<Scheduler::Ready> Scheduler::CollectReady() {
  std::vector<Ready> ready;
  std::vector<std::uint64_t> frames;
  frames.swap(frameWaits_);
  for (std::uint64_t id : frames) {
    auto e = entries_.find(id);
    if (e == entries_.end()) continue;
    if (e->second.frameQueued < time_.frameCount) {
      ready.push_back({-1.0, 0, id});
    } else {
      frameWaits_.push_back(id);
    }
  }
  std::vector<std::uint64_t> untils;
  untils.swap(untilWaits_);
  for (std::uint64_t id : untils) {
    auto e = entries_.find(id);
    if (e == entries_.end()) continue;
    auto& cond = e->second.routine.promise().condition;
    if (!cond || cond()) {
      ready.push_back({-1.0, 0, id});
    } else {
      untilWaits_.push_back(id);
    }
  }
  const std::size_t untimed = ready.size();
  while (!gameDue_.empty() && gameDue_.top().time <= time_.time + kTimeTolerance) {
    ready.push_back({gameDue_.top().time, gameDue_.top().seq, gameDue_.top().id});
    gameDue_.pop();
  }
  while (!realDue_.empty() && realDue_.top().time <= time_.unscaledTime + kTimeTolerance) {
    ready.push_back({realDue_.top().time, realDue_.top().seq, realDue_.top().id});
    realDue_.pop();
  }
  std::sort(ready.begin() + static_cast<std::ptrdiff_t>(untimed), ready.end(),
            [](const Ready& a, const Ready& b) {
              return a.time != b.time ? a.time < b.time : a.seq < b.seq;
            });
  return ready;
}

void Scheduler::RunDue() {
  for (const Ready& r : CollectReady()) {
    auto it = entries_.find(r.id);
    if (it == entries_.end() || !it->second.alive) continue;
    if (it->second.kind == Entry::Kind::Routine) {
      Resume(r.id);
      continue;
    }
    Component* owner = it->second.owner;
    const OpInfo* op = it->second.op;
    if (it->second.rate > 0) {
      gameDue_.push({r.time + it->second.rate, nextSeq_++, r.id});
    } else {
      entries_.erase(it);
      Unlink(owner, r.id);
    }
    op->call(*owner, Arg{});
  }
}

void Scheduler::RunEndOfFrame() {
  std::vector<std::uint64_t> batch;
  batch.swap(endOfFrameWaits_);
  for (std::uint64_t id : batch) Resume(id);
}

}  // namespace eng
