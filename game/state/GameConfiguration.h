// The names of the preference keys and class-level accessors of the key-value store. The
// accessors need no object: they use the store the running world binds at start-up.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace eng {
class KeyValueStore;
}

namespace game {

class GameConfiguration : public eng::Component {
 public:
  static const std::string CoinsKey;
  static const std::string FirstTimePlayedKey;
  static const std::string ReviewedKey;
  static const std::string SoundKey;
  static const std::string MusicKey;
  static const std::string SelectedLevelKey;
  static const std::string CompletedLevelsKey;
  static const std::string GiveRewardKey;
  static const std::string CashKey;
  static const std::string GoldKey;
  static const std::string GemsKey;
  static const std::string SelectedItemKey;

  static void SetIntegerKeyValue(const std::string& key, int value);
  static int GetIntegerKeyValue(const std::string& key);
  static void SetStringKeyValue(const std::string& key, const std::string& value);
  static std::string GetStringKeyValue(const std::string& key);  // " " when absent
  static void SetFloatKeyValue(const std::string& key, float value);
  static float GetFloatKeyValue(const std::string& key);

  // The store behind the accessors: each world binds its own when it is made (see the
  // registration) and unbinds it before it goes, unless another world has bound its own since.
  static void BindStore(eng::KeyValueStore* store);
  static void UnbindStore(const eng::KeyValueStore* store);
  static eng::KeyValueStore* BoundStore() { return store_; }

  void OnWake() override;  // survives scene loads

 private:
  static eng::KeyValueStore* store_;
};

}  // namespace game
