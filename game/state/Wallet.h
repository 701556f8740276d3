// The coin balance and the other currencies have one owner: every screen that reads, pays or
// charges goes through here, so overflow and atomicity are handled once. A payment or a reward
// that changes more than one key writes them in one store batch: they reach the save file
// together or not at all.
#pragma once

#include <string>
#include <vector>

namespace game {

class Wallet {
 public:
  struct Charge {
    std::string currency;  // a stored key, e.g. GameConfiguration::CoinsKey
    int amount = 0;
  };
  struct Grant {
    std::string key;  // an ownership or progress key
    int value = 1;
  };

  // The balance under a currency key ("Coins" unless named); 0 when absent.
  static int Balance(const std::string& currency = CoinsCurrency());
  // Adds with saturation at the int range (a negative amount subtracts, never below INT_MIN).
  static void Add(int amount, const std::string& currency = CoinsCurrency());
  // Replaces the balance (the first-launch grant sets, it does not add).
  static void Set(int value, const std::string& currency = CoinsCurrency());
  // Replaces the coin balance and writes the grants with it, together.
  static void Set(int value, const std::vector<Grant>& grants);
  // Charges every currency and writes every grant together, or nothing at all when any balance
  // is short or any amount negative. Returns whether it paid.
  static bool Spend(const std::vector<Charge>& charges, const std::vector<Grant>& grants);
  // The common case: a coin price and one key set to a value.
  static bool Spend(int coins, const std::string& key, int value = 1);
  // Adds coins (saturating) and writes the grants with them, together.
  static void Earn(int coins, const std::vector<Grant>& grants);

 private:
  static const std::string& CoinsCurrency();
};

}  // namespace game
