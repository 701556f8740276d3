// What an older standard library (libc++ 13, as the web toolchain ships) lacks of C++20 and the
// code uses: <coroutine>, std::bit_cast, and to_chars/from_chars for floating point. Where the
// library has them this header only includes them.
#pragma once

#include <charconv>
#include <cstring>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;

using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#include <bit>
#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace eng::compat {

// Always built, so the native tests can hold them against the library's own.

// The shortest text that reads back as the same value, in fixed or exponent form, whichever is
// shorter (fixed on a tie): what to_chars without a format gives.
template <class T>
std::to_chars_result ShortestChars(char* first, char* last, T value) {
  std::string out;
  if (std::signbit(value)) out = "-";
  if (std::isnan(value)) {
    out += "nan";
  } else if (std::isinf(value)) {
    out += "inf";
  } else if (value == 0) {
    out += "0";
  } else {
    const int maxDigits = sizeof(T) == 4 ? 9 : 17;
    char buf[64];
    for (int digits = 1; digits <= maxDigits; ++digits) {
      std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(std::fabs(value)));
      const T back = sizeof(T) == 4 ? static_cast<T>(std::strtof(buf, nullptr))
                                    : static_cast<T>(std::strtod(buf, nullptr));
      if (back == std::fabs(value)) break;
    }
    // buf is "d.ddde±xx": the digits without the point and trailing zeros, and the exponent.
    std::string mantissa;
    const char* e = std::strchr(buf, 'e');
    for (const char* c = buf; c < e; ++c)
      if (*c != '.') mantissa += *c;
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    const int exponent = std::atoi(e + 1);
    const int n = static_cast<int>(mantissa.size());
    std::string sci = mantissa.substr(0, 1);
    if (n > 1) sci += "." + mantissa.substr(1);
    const int ax = exponent < 0 ? -exponent : exponent;
    sci += std::string(exponent < 0 ? "e-" : "e+") + (ax < 10 ? "0" : "") + std::to_string(ax);
    std::string fixed;
    if (exponent >= 0) {
      fixed = n <= exponent + 1
                  ? mantissa + std::string(static_cast<std::size_t>(exponent + 1 - n), '0')
                  : mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                        mantissa.substr(static_cast<std::size_t>(exponent + 1));
    } else {
      fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    }
    out += fixed.size() <= sci.size() ? fixed : sci;
  }
  if (static_cast<std::ptrdiff_t>(out.size()) > last - first)
    return {last, std::errc::value_too_large};
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), std::errc{}};
}

// Decimal (or inf/nan) text only, as from_chars reads it: no leading space, '+' or hex prefix.
template <class T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
  const std::string text(first, last);
  const char* s = text.c_str();
  const char* body = s + (*s == '-' ? 1 : 0);
  if (!*body || std::isspace(static_cast<unsigned char>(*body)) || *body == '+')
    return {first, std::errc::invalid_argument};
  if (body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {  // reads "0", stops at the x
    value = *s == '-' ? -T(0) : T(0);
    return {first + (body - s) + 1, std::errc{}};
  }
  char* end = nullptr;
  errno = 0;
  const T v =
      sizeof(T) == 4 ? static_cast<T>(std::strtof(s, &end)) : static_cast<T>(std::strtod(s, &end));
  if (end == s) return {first, std::errc::invalid_argument};
  const std::from_chars_result r{first + (end - s), std::errc{}};
  if (errno == ERANGE && std::isinf(v)) return {r.ptr, std::errc::result_out_of_range};
  value = v;
  return r;
}

}  // namespace eng::compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
  return eng::compat::ShortestChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return eng::compat::ShortestChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return eng::compat::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return eng::compat::FloatFromChars(first, last, value);
}
}  // namespace std
#endif
