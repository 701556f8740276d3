/*
 * Forwards typed reads and writes of stored preferences to one class-wide store pointer, which is
 * bound and unbound from outside. With no store bound, writes are dropped and reads give the same
 * defaults as a missing key. The component part of the class just keeps its object alive across
 * scene loads.
 */
#include "game/state/GameConfiguration.h"

#include "engine/store/KeyValueStore.h"
#include "engine/world/World.h"

namespace game {

// Each text is the name its value is stored under, so changing one makes values stored earlier
// read as absent.
const std::string GameConfiguration::CoinsKey = "Coins";
const std::string GameConfiguration::FirstTimePlayedKey = "FirstTimePlayed";
const std::string GameConfiguration::ReviewedKey = "Reviewed";
const std::string GameConfiguration::SoundKey = "Sound";
const std::string GameConfiguration::MusicKey = "Music";
const std::string GameConfiguration::SelectedLevelKey = "SelectedLevel";
const std::string GameConfiguration::CompletedLevelsKey = "CompletedLevels";
const std::string GameConfiguration::GiveRewardKey = "Rewarded";
const std::string GameConfiguration::CashKey = "Cash";
const std::string GameConfiguration::GoldKey = "Gold";
const std::string GameConfiguration::GemsKey = "Gems";
const std::string GameConfiguration::SelectedItemKey = "SelectedItem";

eng::KeyValueStore* GameConfiguration::store_ = nullptr;

void GameConfiguration::BindStore(eng::KeyValueStore* store) {
  store_ = store;
}

void GameConfiguration::UnbindStore(const eng::KeyValueStore* store) {
  // If world A binds, then B binds, then A unbinds, the pointers differ and B's store stays bound.
  if (store_ == store) store_ = nullptr;
}

void GameConfiguration::SetIntegerKeyValue(const std::string& key, int value) {
  if (store_) store_->SetInt(key, value);
}
int GameConfiguration::GetIntegerKeyValue(const std::string& key) {
  return store_ ? store_->GetInt(key, 0) : 0;
}
void GameConfiguration::SetStringKeyValue(const std::string& key, const std::string& value) {
  if (store_) store_->SetString(key, value);
}
std::string GameConfiguration::GetStringKeyValue(const std::string& key) {
  // The default is one space, so empty() does not detect an absent string.
  return store_ ? store_->GetString(key, " ") : " ";
}
void GameConfiguration::SetFloatKeyValue(const std::string& key, float value) {
  if (store_) store_->SetFloat(key, value);
}
float GameConfiguration::GetFloatKeyValue(const std::string& key) {
  return store_ ? store_->GetFloat(key, 0.0f) : 0.0f;
}

void GameConfiguration::OnWake() {
  world().MarkSurvivesSceneLoads(object());
}

}  // namespace game
