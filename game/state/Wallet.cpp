/*
 * Does the balance arithmetic on top of GameConfiguration's integer accessors. Spend checks the
 * whole price before its first write, then writes inside a Together batch, as Earn and the Set
 * that takes grants do. With no store bound, balances read 0 and writes vanish.
 */
#include "game/state/Wallet.h"

#include <climits>
#include <cstdint>
#include <map>

#include "engine/store/KeyValueStore.h"
#include "game/state/GameConfiguration.h"

namespace game {

namespace {

int Saturate(std::int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// A batch on the bound store, when there is one: what is written while it lives lands together.
class Together {
 public:
  // The pointer is kept, so Commit goes to the store that got Begin even if the binding changes
  // meanwhile.
  Together() : store_(GameConfiguration::BoundStore()) {
    if (store_) store_->Begin();
  }
  ~Together() {
    if (store_) store_->Commit();
  }
  // A copy would commit the same batch a second time.
  Together(const Together&) = delete;
  Together& operator=(const Together&) = delete;

 private:
  eng::KeyValueStore* store_;
};

}  // namespace

const std::string& Wallet::CoinsCurrency() {
  return GameConfiguration::CoinsKey;
}

int Wallet::Balance(const std::string& currency) {
  return GameConfiguration::GetIntegerKeyValue(currency);
}

void Wallet::Add(int amount, const std::string& currency) {
  // The sum is made in 64 bits: 2147483647 + 5 would overflow an int, but here it clamps to
  // INT_MAX.
  Set(Saturate(std::int64_t{Balance(currency)} + amount), currency);
}

void Wallet::Set(int value, const std::string& currency) {
  GameConfiguration::SetIntegerKeyValue(currency, value);
}

bool Wallet::Spend(const std::vector<Charge>& charges, const std::vector<Grant>& grants) {
  // Two charges in one currency must be covered together.
  std::map<std::string, std::int64_t> totals;
  for (const Charge& c : charges) {
    // A negative charge would raise the balance.
    if (c.amount < 0) return false;
    // Charges of 60 and 50 coins total 110, so a balance of 100 is refused although it covers
    // either one.
    totals[c.currency] += c.amount;
  }
  for (const auto& [currency, total] : totals)
    if (Balance(currency) < total) return false;
  Together batch;
  // The cast cannot overflow: each total lies between 0 and its balance.
  for (const auto& [currency, total] : totals)
    Set(static_cast<int>(Balance(currency) - total), currency);
  for (const Grant& g : grants) GameConfiguration::SetIntegerKeyValue(g.key, g.value);
  return true;
}

void Wallet::Set(int value, const std::vector<Grant>& grants) {
  Together batch;
  Set(value);
  for (const Grant& g : grants) GameConfiguration::SetIntegerKeyValue(g.key, g.value);
}

bool Wallet::Spend(int coins, const std::string& key, int value) {
  return Spend({{CoinsCurrency(), coins}}, {{key, value}});
}

void Wallet::Earn(int coins, const std::vector<Grant>& grants) {
  Together batch;
  Add(coins);
  for (const Grant& g : grants) GameConfiguration::SetIntegerKeyValue(g.key, g.value);
}

}  // namespace game
