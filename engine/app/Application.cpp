#include "engine/app/Application.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/app/Settings.h"
#include "engine/core/Codec.h"
#include "engine/core/Log.h"

namespace eng {

// Only raises the flag that quitRequested() reports and logs it; nothing here ends the process.
void Application::Quit() {
  quit_ = true;
  log_.Info("Application quit");
}

namespace {

// Controls, format characters (invisible marks, direction overrides) and every kind of blank:
// none belongs in an address, and each can make one read as another.
bool IsHidden(char32_t c) {
  static const std::pair<char32_t, char32_t> kRanges[] = {
      {0x0000, 0x0020},   {0x007F, 0x00A0},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
      {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
      {0x08E2, 0x08E2},   {0x1680, 0x1680},   {0x180E, 0x180E},   {0x2000, 0x200F},
      {0x2028, 0x202F},   {0x205F, 0x2064},   {0x2066, 0x206F},   {0x3000, 0x3000},
      {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
      {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
      {0xE0020, 0xE007F}};
  // Both ends are inclusive: U+200B lies within 0x2000 to 0x200F, so it counts as hidden.
  for (auto [lo, hi] : kRanges)
    if (c >= lo && c <= hi) return true;
  return false;
}

// The address as a log line may show it: hidden code points and bytes that are not UTF-8 as
// escapes, so a refused address cannot drive the terminal (C1 controls included) or pass for
// another. Backslashes are doubled so an escape is never ambiguous.
std::string Printable(const std::string& url) {
  std::string out;
  char buf[16];
  for (std::size_t i = 0; i < url.size();) {
    const std::size_t at = i;
    char32_t c = 0;
    if (!NextCodePoint(url, i, c)) {
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(url[at]));
      out += buf;
      i = at + 1;
    } else if (c == '\\') {
      out += "\\\\";
    } else if (IsHidden(c)) {
      std::snprintf(buf, sizeof buf, "\\u{%X}", static_cast<unsigned>(c));
      out += buf;
    } else {
      out.append(url, at, i - at);
    }
  }
  return out;
}

}  // namespace

bool Application::IsSafeURL(const std::string& url) {
  static const char* kSchemes[] = {"http://", "https://", "market://"};
  bool scheme = false;
  for (const char* s : kSchemes)
    if (url.rfind(s, 0) == 0 && url.size() > std::char_traits<char>::length(s)) scheme = true;
  if (!scheme) return false;
  for (std::size_t i = 0; i < url.size();) {
    // NextCodePoint moves i past the code point it decodes, which is why the loop header has no
    // increment.
    char32_t c = 0;
    if (!NextCodePoint(url, i, c) || IsHidden(c)) return false;
    if (c == '"' || c == '\'' || c == '`' || c == '\\') return false;
  }
  return true;
}

bool Application::OpenURL(const std::string& url) {
  if (!IsSafeURL(url)) {
    log_.Info("Refused to open address: " + Printable(url));
    return false;
  }
  opened_.push_back(url);
  log_.Info("Open URL: " + url);
  if (opener_) opener_(url);
  return true;
}

std::string Application::productName() const {
  return settings_.Get("app.productName");
}
std::string Application::packageId() const {
  return settings_.Get("app.packageId");
}

std::string Application::dataFolder() const {
  if (settings_.Has("app.dataFolder")) return settings_.Get("app.dataFolder");
  std::string base;
  // An empty variable counts as unset. With only HOME=/home/u, the default package gives
  // /home/u/.local/share/org.familydays.game.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    base = x;
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    base = std::string(h) + "/.local/share";
  } else {
    base = ".";
  }
  return base + "/" + packageId();
}

bool Application::SetQualityLevel(int level) {
  // A refused level leaves the current one in place.
  if (level < 1 || level > 3) return false;
  quality_ = level;
  return true;
}

std::tm Application::LocalTime() const {
  if (clock_) return *clock_;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace eng
