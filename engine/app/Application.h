// Application services: quit, opening addresses through a safe opener, product name and package
// identifier, the data folder, internet reachability and quality levels.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Log;
class Settings;

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

class Application {
 public:
  Application(Log& log, Settings& settings) : log_(log), settings_(settings) {}

  void Quit();
  bool quitRequested() const { return quit_; }

  // Only http, https and store-page ("market") addresses of valid UTF-8 without a control,
  // format or blank code point are handed on; anything else is refused with a log line. Headless
  // runs record what was opened.
  bool OpenURL(const std::string& url);
  static bool IsSafeURL(const std::string& url);
  const std::vector<std::string>& openedURLs() const { return opened_; }
  // The windowed player hands addresses to the desktop here (argument vector, no shell).
  void SetOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

  std::string productName() const;
  std::string packageId() const;
  std::string dataFolder() const;
  // The folder that model paths ("assets/...") of the scenes are read from.
  const std::string& assetsFolder() const { return assets_; }
  void SetAssetsFolder(std::string folder) { assets_ = std::move(folder); }

  Reachability reachability() const { return reachability_; }
  void SetReachability(Reachability r) { reachability_ = r; }

  // The local date and time: the system's, unless fixed (headless runs fix it so names built
  // from the date repeat from run to run).
  std::tm LocalTime() const;
  void SetLocalClock(std::optional<std::tm> fixed) { clock_ = fixed; }

  int qualityLevel() const { return quality_; }
  // Levels 1 to 3; anything else is ignored.
  bool SetQualityLevel(int level);

 private:
  Log& log_;
  Settings& settings_;
  bool quit_ = false;
  std::vector<std::string> opened_;
  std::function<void(const std::string&)> opener_;
  Reachability reachability_ = Reachability::ViaLocalArea;
  int quality_ = 2;
  std::string assets_ = "assets";
  std::optional<std::tm> clock_;
};

}  // namespace eng
