// The share-sheet stand-in: an intent of the class "android.content.Intent" with its action,
// extras and type, started from the current activity. Headless runs record each started intent.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {

class SdkRuntime;

class AndroidIntent {
 public:
  static constexpr const char* kClassName = "android.content.Intent";
  static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
  static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";

  void setAction(std::string action) { action_ = std::move(action); }
  void putExtra(std::string name, std::string value) {
    extras_.emplace_back(std::move(name), std::move(value));
  }
  void setType(std::string type) { type_ = std::move(type); }

  const std::string& action() const { return action_; }
  const std::string& type() const { return type_; }
  // The last value put under the name, empty when none.
  std::string extra(const std::string& name) const;

 private:
  std::string action_;
  std::string type_;
  std::vector<std::pair<std::string, std::string>> extras_;
};

class ShareSheet {
 public:
  explicit ShareSheet(SdkRuntime& runtime) : runtime_(runtime) {}

  void StartActivity(const AndroidIntent& intent);
  const std::vector<AndroidIntent>& started() const { return started_; }

 private:
  SdkRuntime& runtime_;
  std::vector<AndroidIntent> started_;
};

}  // namespace eng
