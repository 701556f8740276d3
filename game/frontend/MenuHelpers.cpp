/*
 * Formats prices and wraps lookups so menu screens can pass absent objects or bad indexes without
 * checking first. SetChildActive goes through ChildAt, and a lookup that finds nothing turns the
 * action into no action.
 */
#include "game/frontend/MenuHelpers.h"

#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"

namespace game {

std::string FormatPrice(int price) {
  if (price == 0) return "";
  // Through 64 bits so the most negative int has a magnitude.
  std::int64_t v = price;
  bool negative = v < 0;
  std::string digits = std::to_string(negative ? -v : v);
  std::string out;
  std::size_t lead = digits.size() % 3;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each full group of three: "12345" has lead 2, so index 2 gives (2 + 3 -
    // 2) % 3 = 0 and the result is "12,345". Adding 3 first keeps the unsigned subtraction from
    // wrapping, and the test for 0 prevents a leading comma on "123456".
    if (i != 0 && (i + 3 - lead) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

eng::ObjectHandle At(const std::vector<eng::ObjectHandle>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
  return list[static_cast<std::size_t>(index)];
}

eng::SceneObject* ChildAt(const eng::ObjectHandle& object, int index) {
  eng::SceneObject* o = object.get();
  if (!o || index < 0) return nullptr;
  return o->child(static_cast<std::size_t>(index));
}

void SetChildActive(const eng::ObjectHandle& object, int index, bool active) {
  if (eng::SceneObject* c = ChildAt(object, index)) c->SetActive(active);
}

void PlayClick(const eng::Handle<eng::AudioSource>& source) {
  if (eng::AudioSource* s = source.get()) s->Play();
}

}  // namespace game
