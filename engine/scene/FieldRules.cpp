/*
 * Walks a component's class and its bases, reads each field that has a rule, and turns every
 * broken rule into a message. CheckFieldRules chooses the fields and the line to blame; Problems
 * judges one value and returns phrases that complete the sentence CheckFieldRules begins. No state
 * is kept between calls.
 */
#include "engine/scene/FieldRules.h"

#include <cmath>
#include <sstream>

#include "engine/core/Registry.h"

namespace eng {

namespace {

std::string Number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string Entries(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " entry" : " entries");
}

// What is wrong with one field, or nothing.
std::vector<std::string> Problems(const FieldInfo& f, const FieldValue& v, const ClassInfo& cls,
                                  const Component& c) {
  std::vector<std::string> out;
  const FieldRule& r = f.rule;
  using K = FieldValue::Kind;
  if (r.required && v.empty) {
    if (v.kind == K::Reference)
      out.push_back("is required and names no object");
    else if (v.kind == K::List)
      out.push_back("is required and has no entries");
    else if (v.kind == K::Text)
      out.push_back("is required and is empty");
  }
  if (v.kind == K::List && r.minCount > 0 && v.count < static_cast<std::size_t>(r.minCount))
    out.push_back("needs " + Entries(static_cast<std::size_t>(r.minCount)) + ", has " +
                  std::to_string(v.count));
  // Unset entries are tolerated in a list that is neither required nor has a minimum count.
  if (v.kind == K::List && (r.required || r.minCount > 0))
    for (std::size_t i : v.unset) out.push_back("entry " + std::to_string(i) + " names no object");
  if (r.hasRange)
    for (double n : v.numbers)
      if (n < r.low || n > r.high) {
        out.push_back(Number(n) + " is outside " + Number(r.low) + " to " + Number(r.high));
        // One message per field is enough, so a long list of bad numbers reports its first only.
        break;
      }
  if (!r.indexInto.empty()) {
    const FieldInfo* list = cls.FindField(r.indexInto);
    // A list that is not found or cannot be read counts as size 0, which refuses every number.
    std::size_t size = list && list->read ? list->read(c).count : 0;
    // With 3 entries, 0, 1 and 2 pass, while -1, 3 and 1.5 are refused.
    for (double n : v.numbers)
      if (n < 0 || n >= static_cast<double>(size) || n != std::floor(n)) {
        out.push_back(Number(n) + " is not an index into '" + r.indexInto + "' (" + Entries(size) +
                      ")");
        break;
      }
  }
  return out;
}

bool HasRule(const FieldRule& r) {
  return r.required || r.minCount > 0 || r.hasRange || !r.indexInto.empty();
}

}  // namespace

void CheckFieldRules(const RuleSubject& s,
                     const std::function<void(int line, const std::string& message)>& report) {
  const ClassInfo* info = s.component ? s.component->classInfo() : nullptr;
  if (!info) return;
  for (const ClassInfo* cls = info; cls; cls = cls->base)
    for (const FieldInfo& f : cls->fields) {
      if (!HasRule(f.rule) || !f.read) continue;
      const int written = s.fieldLine ? s.fieldLine(f.name) : 0;
      const int line = written ? written : s.line;
      // Passes the component's own class, not cls, so a field declared in a base looks up its list
      // from the most derived class.
      for (const std::string& what : Problems(f, f.read(*s.component), *info, *s.component))
        report(line, "object '" + std::string(s.objectPath) + "' component '" + info->name +
                         "' field '" + f.name + "': " + what);
    }
}

}  // namespace eng
