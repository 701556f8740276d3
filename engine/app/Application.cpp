#include "engine/app/Application.h"

#include <cstdlib>

#include "engine/app/Settings.h"
#include "engine/core/Log.h"

namespace eng {

void Application::Quit() {
  quit_ = true;
  log_.Info("Application quit");
}

bool Application::IsSafeURL(const std::string& url) {
  static const char* kSchemes[] = {"http://", "https://", "market://"};
  bool scheme = false;
  for (const char* s : kSchemes)
    if (url.rfind(s, 0) == 0 && url.size() > std::char_traits<char>::length(s)) scheme = true;
  if (!scheme) return false;
  for (unsigned char ch : url)
    if (ch < 0x21 || ch == 0x7f || ch == '"' || ch == '\'' || ch == '`' || ch == '\\') return false;
  return true;
}

bool Application::OpenURL(const std::string& url) {
  if (!IsSafeURL(url)) {
    log_.Info("Refused to open address: " + url);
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
