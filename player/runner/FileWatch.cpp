/*
 * Finds changed files by comparing snapshots of time and size. Each Look weighs a new scan against
 * what was last reported, to see a difference, and against the previous scan, to see that it has
 * settled.
 */
#include "player/runner/FileWatch.h"

#include <set>

namespace fs = std::filesystem;

namespace runner {

// Files already there at construction form the baseline and are not reported.
FileWatch::FileWatch(std::vector<std::string> roots) : roots_(std::move(roots)) {
  reported_ = previous_ = Scan();
}

std::map<std::string, FileWatch::Stamp> FileWatch::Scan() const {
  std::map<std::string, Stamp> out;
  auto add = [&](const fs::path& p) {
    std::error_code ec;
    Stamp s;
    s.time = fs::last_write_time(p, ec);
    if (ec) return;
    s.size = fs::file_size(p, ec);
    if (!ec) out[p.string()] = s;
  };
  for (const std::string& root : roots_) {
    std::error_code ec;
    if (fs::is_regular_file(root, ec)) {
      add(root);
      continue;
    }
    if (!fs::is_directory(root, ec)) continue;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) add(it->path());
  }
  return out;
}

std::vector<std::string> FileWatch::Look() {
  std::map<std::string, Stamp> now = Scan();
  // Names from both maps, so removed files are looked at too.
  std::set<std::string> names;
  for (const auto& [name, stamp] : now) names.insert(name);
  for (const auto& [name, stamp] : reported_) names.insert(name);
  std::vector<std::string> changed;
  for (const std::string& name : names) {
    auto n = now.find(name), r = reported_.find(name), p = previous_.find(name);
    const bool differs =
        (n == now.end()) != (r == reported_.end()) || (n != now.end() && !(n->second == r->second));
    if (!differs) continue;
    // If 10 bytes were reported and a look finds 20, the file is held back; finding 20 again at
    // the next look reports it.
    const bool settled =
        (n == now.end()) == (p == previous_.end()) && (n == now.end() || n->second == p->second);
    if (!settled) continue;
    changed.push_back(name);
    if (n == now.end())
      reported_.erase(name);
    else
      reported_[name] = n->second;
  }
  previous_ = std::move(now);
  return changed;
}

}  // namespace runner
