#include "engine/core/Registry.h"
#include "engine/world/World.h"
#include "game/state/GameConfiguration.h"

namespace game {

void RegisterStateClasses(eng::Registry& reg) {
  // The key names are readable from scripts ("GameConfiguration.CoinsKey"), not writable; the
  // accessors are callable ("invoke GameConfiguration.SetIntegerKeyValue coins 5").
  using G = GameConfiguration;
  reg.Class<G>("GameConfiguration")
      .Static("CoinsKey", &G::CoinsKey)
      .Static("FirstTimePlayedKey", &G::FirstTimePlayedKey)
      .Static("ReviewedKey", &G::ReviewedKey)
      .Static("SoundKey", &G::SoundKey)
      .Static("MusicKey", &G::MusicKey)
      .Static("SelectedLevelKey", &G::SelectedLevelKey)
      .Static("CompletedLevelsKey", &G::CompletedLevelsKey)
      .Static("GiveRewardKey", &G::GiveRewardKey)
      .Static("CashKey", &G::CashKey)
      .Static("GoldKey", &G::GoldKey)
      .Static("GemsKey", &G::GemsKey)
      .Static("SelectedItemKey", &G::SelectedItemKey)
      .ClassOp("SetIntegerKeyValue", &G::SetIntegerKeyValue)
      .ClassOp("GetIntegerKeyValue", &G::GetIntegerKeyValue)
      .ClassOp("SetStringKeyValue", &G::SetStringKeyValue)
      .ClassOp("GetStringKeyValue", &G::GetStringKeyValue)
      .ClassOp("SetFloatKeyValue", &G::SetFloatKeyValue)
      .ClassOp("GetFloatKeyValue", &G::GetFloatKeyValue);
  // The accessors use the store of the world being run.
  reg.OnWorld([](eng::World& world) { G::BindStore(&world.store()); },
              [](eng::World& world) { G::UnbindStore(&world.store()); });
}

}  // namespace game
