// The stand-ins for what an older standard library lacks must write and read floating point
// exactly as the library's own do: dumps and scripts read the same on every build.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Compat.h"

namespace {

template <class T>
std::string Library(T v) {
  // to_chars writes no terminating zero, so the text must be cut at the returned pointer. The
  // shortest form of a float or double fits easily in 64 characters.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

template <class T>
std::string Ours(T v) {
  char buf[64];
  auto r = eng::compat::ShortestChars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

TEST(Compat, ShortestCharsMatchTheLibrary) {
  // The values sit around the switch between plain and exponent notation, where the shorter text
  // wins and a tie stays plain: 0.001 ties with 1e-03 at five characters, while 1e6 becomes 1e+06.
  // Negative zero must keep its sign.
  const float floats[] = {0.2f,        100.0f,      1e6f,
                          1234567.0f,  0.001f,      1e-5f,
                          3.14159265f, -2.5f,       -0.0f,
                          0.0f,        1e38f,       1.5e-45f,
                          65536.0f,    0.1f + 0.2f, 123.456f,
                          1e7f,        12345678.0f, std::numeric_limits<float>::max()};
  for (float v : floats) EXPECT_EQ(Ours(v), Library(v)) << v;
  const double doubles[] = {
      0.2, 100.0, 1e21, 1e22, 0.1 + 0.2, 1.0 / 3.0, -1e-300, 5e-324, 123456789012345680.0,
      0.5, 2.0};
  for (double v : doubles) EXPECT_EQ(Ours(v), Library(v)) << v;
  for (float v : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
    EXPECT_EQ(Ours(v), Library(v));
}

TEST(Compat, TooSmallBufferIsRefused) {
  char buf[3];
  // "1234.5" needs six characters and the buffer holds three, so the call must report the error
  // and point at the buffer's end.
  auto r = eng::compat::ShortestChars(buf, buf + sizeof buf, 1234.5f);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(Compat, FromCharsReadsWhatTheLibraryReads) {
  // Text, then whether it reads, and how far.
  const struct {
    // An exponent without digits is left unread, so "1e" stops after the 1, and "0x10" stops at
    // the x. "1e999" is well formed but out of range: it fails, yet all five characters count as
    // used.
    const char* text;
    bool ok;
    std::size_t used;
  } cases[] = {{"1.5", true, 3}, {"-0.25e2", true, 7}, {"7x", true, 1},    {"1e", true, 1},
               {" 1", false, 0}, {"+1", false, 0},     {"", false, 0},     {"0x10", true, 1},
               {".5", true, 2},  {"abc", false, 0},    {"1e999", false, 5}};
  for (const auto& c : cases) {
    const std::string s = c.text;
    // Both start from the same odd value because a failed read leaves its target alone; the last
    // check then expects -7 on both sides for refused text.
    double ours = -7, library = -7;
    auto a = eng::compat::FloatFromChars(s.data(), s.data() + s.size(), ours);
    auto b = std::from_chars(s.data(), s.data() + s.size(), library);
    EXPECT_EQ(a.ec == std::errc{}, c.ok) << s;
    EXPECT_EQ(a.ec, b.ec) << s;
    EXPECT_EQ(static_cast<std::size_t>(a.ptr - s.data()), c.used) << s;
    EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data()) << s;
    EXPECT_EQ(ours, library) << s;
  }
}

}  // namespace
