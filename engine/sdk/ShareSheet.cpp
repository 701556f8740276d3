/*
 * Starting an activity here only stores a copy of the intent and logs it.
 */
#include "engine/sdk/ShareSheet.h"

#include "engine/sdk/Sdk.h"
#include "engine/world/World.h"

namespace eng {

std::string AndroidIntent::extra(const std::string& name) const {
  // putExtra appends duplicates, so the backward scan meets the newest first.
  for (auto it = extras_.rbegin(); it != extras_.rend(); ++it)
    if (it->first == name) return it->second;
  return {};
}

void ShareSheet::StartActivity(const AndroidIntent& intent) {
  started_.push_back(intent);
  runtime_.log().Info("Started activity: " + intent.action() + " (" + intent.type() + ")");
}

}  // namespace eng
