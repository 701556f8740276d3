#include "game/state/Wallet.h"

#include <climits>
#include <cstdint>

#include "game/state/GameConfiguration.h"

namespace game {

const std::string& Wallet::CoinsCurrency() {
  return GameConfiguration::CoinsKey;
}

int Wallet::Balance(const std::string& currency) {
  return GameConfiguration::GetIntegerKeyValue(currency);
}

void Wallet::Add(int amount, const std::string& currency) {
  std::int64_t sum = std::int64_t{Balance(currency)} + amount;
  if (sum > INT_MAX) sum = INT_MAX;
  if (sum < INT_MIN) sum = INT_MIN;
  GameConfiguration::SetIntegerKeyValue(currency, static_cast<int>(sum));
}

void Wallet::Set(int value, const std::string& currency) {
  GameConfiguration::SetIntegerKeyValue(currency, value);
}

bool Wallet::Spend(const std::vector<Charge>& charges, const std::vector<Grant>& grants) {
  for (const Charge& c : charges)
    if (c.amount < 0 || Balance(c.currency) < c.amount) return false;
  // TODO(store batch): charge and grant land in one transaction.
  for (const Charge& c : charges) Set(Balance(c.currency) - c.amount, c.currency);
  for (const Grant& g : grants) GameConfiguration::SetIntegerKeyValue(g.key, g.value);
  return true;
}

bool Wallet::Spend(int coins, const std::string& key, int value) {
  return Spend({{CoinsCurrency(), coins}}, {{key, value}});
}

}  // namespace game
