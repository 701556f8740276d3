/*
 * Turns scene text into typed values and back, beneath the Codec templates. The scalar readers
 * report failure by returning false, and their callers turn that into a ParseError, often through
 * Expected, which adds the offending text. References go through ResolvePath, which asks the
 * context's resolver for the object; handle codecs then take a handle from the result. No state is
 * kept between calls, so what a parse depends on arrives in the node and the CodecContext.
 */
#include "engine/core/Codec.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Compat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace eng {

std::string QuoteText(std::string_view text, QuoteStyle style) {
  const bool json = style == QuoteStyle::Json;
  std::string out = "\"";
  for (char ch : text) {
    // The control character tests below need an unsigned value; a negative char from a UTF-8
    // sequence would count as below 0x20.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c == '\r' && !json) {
          out += "\\r";
        } else if (c < 0x20 || (c == 0x7f && !json)) {
          char buf[8];
          if (json) {
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
          } else {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
          }
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

std::string FormatFloat(double v) {
  // Shortest text that reads back as the same float, and integral values without a fraction,
  // so dumps are stable and readable.
  if (v == 0) return "0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
  return std::string(buf, r.ptr);
}

namespace {

bool Is(std::string_view s, const char* lower, const char* upper, const char* capital) {
  return s == lower || s == upper || s == capital;
}

}  // namespace

// Accepts three casings of each word, so "True" is read and "tRUE" is refused. v is written only
// on success.
bool ReadBool(std::string_view s, bool& v) {
  if (Is(s, "true", "TRUE", "True") || Is(s, "yes", "YES", "Yes") || Is(s, "on", "ON", "On") ||
      Is(s, "y", "Y", "Y")) {
    v = true;
    return true;
  }
  if (Is(s, "false", "FALSE", "False") || Is(s, "no", "NO", "No") || Is(s, "off", "OFF", "Off") ||
      Is(s, "n", "N", "N")) {
    v = false;
    return true;
  }
  return false;
}

bool ReadInt(std::string_view s, int& v) {
  // Decimal, 0x hexadecimal or 0 octal, with an optional sign; nothing else on the line.
  std::string_view d = s;
  bool negative = false;
  if (!d.empty() && (d.front() == '+' || d.front() == '-')) {
    negative = d.front() == '-';
    d.remove_prefix(1);
  }
  int base = 10;
  // The prefix picks the base: "0x10" is 16, "010" is 8, and "08" fails because 8 is no octal
  // digit. A lone "0" is too short for either branch and stays decimal.
  if (d.size() > 2 && d[0] == '0' && (d[1] == 'x' || d[1] == 'X')) {
    base = 16;
    d.remove_prefix(2);
  } else if (d.size() > 1 && d[0] == '0') {
    base = 8;
    d.remove_prefix(1);
  }
  // Refuses a bare sign, and a second sign after the first or after the prefix, as in "--5" or
  // "0x-5".
  if (d.empty() || d.front() == '+' || d.front() == '-') return false;
  unsigned long long magnitude = 0;
  auto r = std::from_chars(d.data(), d.data() + d.size(), magnitude, base);
  if (r.ec != std::errc() || r.ptr != d.data() + d.size()) return false;
  // The negative side reaches one further, to 2147483648. That magnitude does not fit an int,
  // which is why the next line negates it as a long long before narrowing.
  if (negative ? magnitude > 2147483648ULL : magnitude > 2147483647ULL) return false;
  v = negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
  return true;
}

bool ReadNumber(std::string_view s, double& v) {
  if (s == ".inf" || s == ".Inf" || s == ".INF" || s == "+.inf" || s == "+.Inf" || s == "+.INF") {
    v = HUGE_VAL;
    return true;
  }
  if (s == "-.inf" || s == "-.Inf" || s == "-.INF") {
    v = -HUGE_VAL;
    return true;
  }
  std::string_view d = s;
  // from_chars accepts no leading plus, so one is removed first.
  if (!d.empty() && d.front() == '+') d.remove_prefix(1);
  if (d.empty() || d.front() == '+') return false;
  // Only decimal forms; "inf" and "nan" as words, or hexadecimal, are not numbers in a scene.
  for (char c : d)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
      return false;
  double out = 0;
  auto r = std::from_chars(d.data(), d.data() + d.size(), out);
  if (r.ptr != d.data() + d.size()) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow reads as infinite (refused by the caller); underflow as the nearest value.
    std::string copy(d);
    errno = 0;
    out = std::strtod(copy.c_str(), nullptr);
  } else if (r.ec != std::errc()) {
    return false;
  }
  v = out;
  return true;
}

// Lets the int codec word its error: "99999999999" is integral but too large and gets the range
// message, while "1.5" is told that an integer is expected.
bool LooksIntegral(std::string_view s) {
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The caller must keep i below s.size(), as the first byte is read unchecked. On failure i stays
// where it was, but cp may already have been overwritten.
bool NextCodePoint(std::string_view s, std::size_t& i, char32_t& cp) {
  auto c = static_cast<unsigned char>(s[i]);
  // Bytes 0x80 to 0xC1 get length 0: they are continuation bytes, or leads that could only start
  // an overlong two-byte form. That is why the later overlong test covers only lengths 3 and 4.
  int len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  if (len == 0 || c > 0xF4 || i + len > s.size()) return false;
  // The mask keeps the payload bits of the lead byte. For E2 82 AC the length is 3, the mask 0x0F
  // and cp starts as 2; the loop then makes it 0x82 and finally 0x20AC.
  cp = len == 1 ? c : c & (0x3F >> (len - 1));
  for (int k = 1; k < len; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return false;
  i += len;
  return true;
}

bool IsValidUtf8(std::string_view s) {
  char32_t cp = 0;
  for (std::size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    if (!NextCodePoint(s, i, cp)) return false;
  }
  return true;
}

// Returns the error instead of throwing it, so callers write the throw themselves.
ParseError Expected(const Node& n, const std::string& what) {
  if (n.IsScalar()) return ParseError("expected " + what + ", found '" + n.text() + "'");
  return ParseError("expected " + what);
}

std::string PathOf(const SceneObject* o) {
  return o ? o->path() : "null";
}

// A null node, an empty text and the word null all mean "no reference" and give nullptr. Any other
// path must lead to an object or this throws, so callers can take nullptr as a deliberate blank.
SceneObject* ResolvePath(const Node& n, CodecContext& ctx) {
  if (n.IsNull()) return nullptr;
  if (!n.IsScalar()) throw ParseError("expected an object path");
  const std::string& path = n.text();
  if (path.empty() || path == "null") return nullptr;
  SceneObject* o = ctx.resolver ? ctx.resolver->FindObject(path) : nullptr;
  if (!o) {
    const std::string shown = ctx.resolver ? ctx.resolver->AbsolutePath(path) : path;
    if (shown.empty()) throw ParseError("'" + path + "' climbs above the scene root");
    // The written form is added only when it differs from the absolute path, which is the case for
    // relative references.
    throw ParseError("no object at path '" + shown + "'" +
                     (shown == path ? std::string() : " (written '" + path + "')"));
  }
  return o;
}

// With several matches the first in component order wins, so a reference by object path cannot
// select a later one.
Component* FindComponentOn(SceneObject& o, bool (*match)(const Component&)) {
  for (auto& c : o.components())
    if (match(*c)) return c.get();
  return nullptr;
}

void Codec<glm::quat>::Parse(const Node& n, glm::quat& q, CodecContext& ctx) {
  glm::vec3 e;
  Codec<glm::vec3>::Parse(n, e, ctx);
  // Reached only if all three angles parsed; a bad list throws above and leaves q as it was.
  q = Transform::FromEuler(e);
}

std::string Codec<glm::quat>::Format(const glm::quat& q) {
  // The angles are recomputed from the quaternion, so they can differ from those in the scene file
  // while describing the same rotation.
  return Codec<glm::vec3>::Format(Transform::ToEuler(q));
}

void Codec<ObjectHandle>::Parse(const Node& n, ObjectHandle& h, CodecContext& ctx) {
  SceneObject* o = ResolvePath(n, ctx);
  h = o ? o->handle() : ObjectHandle();
}

}  // namespace eng
